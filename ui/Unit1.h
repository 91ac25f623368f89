// The main window: a picture under a menu bar. Every command of the program
// is one of this form's menu handlers.
#pragma once

#include "platform/classic/Dialogs.h"
#include "platform/classic/ExtCtrls.h"
#include "platform/classic/Forms.h"
#include "platform/classic/Menus.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    TMainMenu* MainMenu1;
    TMenuItem* File1;
    TMenuItem* Load;
    TMenuItem* OpenFiles;
    TMenuItem* Exit;
    TOpenDialog* OpenDialog1;
    TMenuItem* Spisok;
    TMenuItem* Otdel;
    TMenuItem* Help;
    TImage* Image1;

    void OpenFilesClick(TObject* Sender);
    void ExitClick(TObject* Sender);
    void LoadClick(TObject* Sender);
    void SpisokClick(TObject* Sender);
    void OtdelClick(TObject* Sender);
    void HelpClick(TObject* Sender);

private:
    void CreateMenu();
};

extern TForm1* Form1;
