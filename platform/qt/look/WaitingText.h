// What a window says while a file system keeps it waiting, in one place for
// the open dialog's line and the shell's note: in the user's language, as
// the dialogs' own texts are, Russian under a Russian locale.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QString>

// The waiting line for the file or folder shown as `shownName`.
QString WaitingText(const QString& shownName);

// The caption of the button that stops waiting.
QString StopWaitingText();
