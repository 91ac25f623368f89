// The message box in which the desktop shell tells the user why a file could
// not be opened.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/types/Types.h"

#include <string>

// Shows `text` under `caption`, with a stop sign and one OK button, modal
// and owned by the window `owner`; returns once it is closed.
void ShowShellMessage(HWND owner, const std::string& caption, const std::string& text);
