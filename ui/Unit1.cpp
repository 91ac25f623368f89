/*
 * Builds the main window from the layout tables and routes its menu commands. The constructor
 * creates the picture, the menu and the file dialog before it calls Loaded. Clicks then reach the
 * handlers, which close the form, pass on the shared dialog or show a fixed text.
 */
#include "ui/Unit1.h"

#include "launch/OpenChosenFile.h"
#include "reference/ReferenceTexts.h"
#include "reference/ShowReferenceText.h"
#include "ui/Unit1Layout.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner, "Form1", Form1Settings)
{
    Image1 = Create<TImage>("Image1", this, Image1Settings);
    CreateMenu();
    OpenDialog1 = Create<TOpenDialog>("OpenDialog1", OpenDialog1Settings);
    Loaded();
}

void TForm1::CreateMenu()
{
    MainMenu1 = Create<TMainMenu>("MainMenu1");
    for (const MenuRow& row : MainMenu1Tree) {
        TMenuItem* item = Create<TMenuItem>(row.name, row.caption);
        this->*row.field = item;
        if (row.handler)
            item->OnClick = [this, handler = row.handler](TObject* Sender) { (this->*handler)(Sender); };
        if (!row.parent) {
            MainMenu1->Add(item);
            continue;
        }
        // The search covers just the items already on the bar, so File1 must be added before Load;
        // with no match the item exists but hangs nowhere.
        for (TMenuItem* top : MainMenu1->Items())
            if (top->Name() == row.parent)
                top->Add(item);
    }
    SetMenu(MainMenu1);
}

void TForm1::ExitClick(TObject*) { Close(); }

void TForm1::LoadClick(TObject*) { OpenChosenFile(*OpenDialog1, Handle()); }
void TForm1::OpenFilesClick(TObject*) { OpenChosenFile(*OpenDialog1, Handle()); }

void TForm1::SpisokClick(TObject*) { ShowReferenceText(SpisokText); }
void TForm1::OtdelClick(TObject*) { ShowReferenceText(OtdelText); }
void TForm1::HelpClick(TObject*) { ShowReferenceText(HelpText); }
