// Terminal windows for console programs.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The terminals looked for on PATH when the desktop chose none we know
// (DesktopTerminal.h), in order: xdg-terminal-exec, Debian's
// x-terminal-emulator (whatever terminal its alternative leads to), then
// the others we know.
std::vector<std::string> TerminalNames();

struct TerminalCommandLine {
    std::string terminal;  // the terminal's file, to name it to the user
    std::vector<std::string> argv;  // what to run
    std::string refused = {};  // when set, argv is empty: what to tell the user instead of starting it
};

// The terminal a screen reader reads that the package recommends, and a
// screen-reader user with none is told to install.
constexpr const char* kReadableTerminalPackage = "lxterminal";

// The command that opens a terminal window running `argv` (the program's
// absolute path and its arguments) in `folder`, titled after the program,
// or nullopt when no terminal is found on PATH. The terminal is the one the
// desktop chose (DesktopTerminals()) when it is there and we know it, else
// the first of TerminalNames(). Each terminal is given the
// title and the command the way it takes them (its own options, attached
// where it has the form, one word where its command option takes a string),
// and the command is our runner (clipsdocs-run) with the program, its
// arguments, the folder and `report` (the abstract socket it tells whether
// the program started) as TerminalWord()s, which no terminal can misread.
// `title`, when given, is the file name the window is titled after instead.
// With `speaking` (a screen reader runs), a terminal with an accessibility
// bridge (VTE's) is taken over one without (the xterm family, urxvt, st,
// kitty, alacritty), in which the screen reader would say nothing; with
// none such installed, nothing is to start, and `refused` tells the user
// which package to install.
std::optional<TerminalCommandLine> TerminalCommand(const std::vector<std::string>& argv, const std::string& folder,
                                                   const std::string& report, const std::string& title = {},
                                                   bool speaking = false);

// Our helper program `name` (the runner, the knowledge-base launcher):
// beside our program in the build tree, in libexec once installed.
std::string HelperPath(const std::string& name);
std::string RunnerPath();
