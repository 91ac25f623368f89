// The standard dialogs: the message dialog and the file-open dialog.
#pragma once

#include "platform/classic/Classes.h"

#include <memory>
#include <string>

enum TOpenOption : unsigned {
    ofHideReadOnly = 1u << 0,  // the dialog has no read-only box to hide
    ofEnableSizing = 1u << 1,
    ofAllowMultiSelect = 1u << 2,  // recorded, not acted on: the dialog picks one file
    ofFileMustExist = 1u << 3,
    ofPathMustExist = 1u << 4,
    ofNoChangeDir = 1u << 5,
};

// Null strings mean "none of its own": the system's default title, every
// file listed, the folder the system picks, no extension added.
struct TOpenDialogSettings {
    const char* Title;
    const char* Filter;  // recorded, not acted on: the dialog lists every file, as the program's asks
    const char* InitialDir;
    const char* DefaultExt;
    unsigned Options;
};

// One reusable open dialog. FileName keeps the last confirmed choice, and
// is all it keeps: each Execute starts from it alone, its folder shown with
// its name filled in, or, while it is empty, from the folder the dialog
// starts in (InitialDir, else our current one) with no name.
class TOpenDialog : public TComponent {
public:
    TOpenDialog(TComponent* owner, std::string name, const TOpenDialogSettings& settings);
    ~TOpenDialog() override;

    // Runs the dialog modally over the owner's window; true when the user
    // confirmed a file. Our current folder stays where it is, whatever the
    // options say (ofNoChangeDir or not): moved to the chosen file's folder,
    // it would keep that volume busy, a USB stick could not be unmounted.
    bool Execute();

    // The full path of the file chosen last, exactly as the file system has
    // it; empty until the first confirmed choice.
    std::string FileName;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Shows `text` (UTF-8, lines separated by CR LF) in the standard message
// dialog, captioned with the application's title, with one "OK" button.
// Returns when the user has closed it by the button, Enter, Esc or the close
// box. While it is up, Ctrl+C copies the whole dialog as text.
void ShowMessage(const std::string& text);
