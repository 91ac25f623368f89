/*
 * Runs the dialog, then hands the FileName that Execute stored to ShellExecuteA.
 */
#include "launch/OpenChosenFile.h"

#include "platform/classic/ShellApi.h"

void OpenChosenFile(TOpenDialog& dialog, HWND owner)
{
    if (!dialog.Execute())
        return;
    ShellExecuteA(owner, "open", dialog.FileName.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
