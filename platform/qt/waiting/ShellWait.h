// Waiting for the desktop shell without the windows waiting: what opening a
// file asks its file system (is it there, what is it, the first kilobytes of
// a program, the desktop's look-ups of its type) may take any time on a
// share that stopped answering or a dying USB stick.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/types/Types.h"

#include <functional>
#include <string>

// Runs `work` on a thread of its own and returns once it is done, the
// windows answering meanwhile; after a moment a note owned by `owner`,
// captioned `name`, says what is waited for, with a button to stop waiting, which Esc
// presses too. False when the user stopped waiting, or the program is
// ending: `work` is then left to finish on its own, unwaited for.
bool WaitForShell(HWND owner, const std::string& name, std::function<void()> work);
