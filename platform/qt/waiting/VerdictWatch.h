// Waits, on the window's thread and without holding it up, for the word on
// a terminal window started for a console program.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <functional>

// Calls `ready` once, when `fd` (where the terminal's watcher gives its
// verdict) can be read; `ready` reads and closes it.
void AwaitVerdict(int fd, std::function<void()> ready);
