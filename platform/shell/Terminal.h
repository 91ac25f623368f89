// Terminal windows for console programs.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The command that opens a terminal window running `argv` (the program's
// absolute path and its arguments), or nullopt when no terminal is installed. The
// terminals looked for, in order: Debian's x-terminal-emulator, then
// gnome-terminal, konsole, xfce4-terminal and xterm.
//
// Inside the terminal the program is started by a fixed
// `sh -c 'exec "$0" "$@"'` with the path and arguments as its arguments:
// they are data to that shell, never code, and the terminal sees more than one word after its command option,
// so none of them falls back to reading it as a command line.
std::optional<std::vector<std::string>> TerminalCommand(const std::vector<std::string>& argv);
