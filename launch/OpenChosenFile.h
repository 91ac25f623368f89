#pragma once

#include "platform/classic/Dialogs.h"
#include "platform/types/Types.h"

// Lets the user choose a file in `dialog` and asks the desktop shell to
// open it, with `owner` as the window of any message the shell shows. A
// cancelled dialog does nothing; what the shell makes of the file is the
// shell's business.
void OpenChosenFile(TOpenDialog& dialog, HWND owner);
