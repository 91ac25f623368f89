// A console program started in a terminal window, watched until it runs.
// Inside the platform library only.
#pragma once

#include "platform/types/Types.h"

#include <string>
#include <vector>

// Opens a terminal window running `argv` in `folder`. Returns 0 once the
// terminal runs, the errno that kept it from starting, -1 when no
// terminal is found, or none the user can use (`refused` then says why), or
// kWatcherLost when its watcher ended unheard. Should the terminal then
// fail, or the program never start in it, a message owned by `owner` tells
// why, a moment later. `screenReader`: whether one runs (ScreenReader.h),
// asked beforehand off the window's thread.
constexpr int kWatcherLost = -2;
int StartInTerminal(HWND owner, const std::vector<std::string>& argv, const std::string& folder, bool screenReader,
                    std::string& refused);
