// What the user is told when a terminal window does not run the program.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/terminal/TerminalSpawn.h"

#include <string>

// The message for `verdict` on running `path` in `terminal`, or an empty
// string when the program started.
std::string TerminalMessage(const std::string& path, const std::string& terminal, const TerminalVerdict& verdict);

// The message for a screen-reader user whose one terminal, `terminal`, the
// screen reader cannot read, on running `path`: which package to install.
std::string UnreadableTerminalMessage(const std::string& path, const std::string& terminal, const std::string& package);
