// Terminal windows for console programs.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The terminals looked for on PATH, in order: Debian's x-terminal-emulator,
// then gnome-terminal, konsole, xfce4-terminal and xterm.
std::vector<std::string> TerminalNames();

// The command that opens a terminal window titled `title` running `argv`
// (the program's absolute path and its arguments), or nullopt when no
// terminal is found on PATH.
//
// Inside the terminal the program is started by a fixed `sh -c` script with
// the path and arguments as its arguments: they are data to that shell, never
// code, and the terminal sees more than one word after its command option, so
// none of them falls back to reading it as a command line. Should the program
// end with a failure (it could not start, or it stopped with an error), the
// script says so and keeps the window open until Enter is pressed, so that
// what the program said can be read.
std::optional<std::vector<std::string>> TerminalCommand(const std::vector<std::string>& argv, const std::string& title);

// That script.
extern const char* const kTerminalScript;
