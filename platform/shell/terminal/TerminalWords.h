// The words a terminal window gets from us: written so that no terminal can
// misread them, however it reads its command line.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>

// `bytes` in ASCII letters, digits and "/." only: every other byte, "_"
// included, becomes "_" and two lower-case hex digits, and the empty word a
// lone "_". Such a word reads the same whether a terminal execs it, splits
// its command again at blanks or hands it to a shell, and it never begins
// with "-". The runner inside the terminal (app/clipsdocs-run/RunInTerminal.c) decodes it.
std::string TerminalWord(const std::string& bytes);

// A window title for the program file `name`: valid UTF-8 (a byte that is
// not is written as "\xE9"), control characters written as escapes, and
// never beginning with "-", so that no terminal takes it for an option.
std::string TerminalTitle(const std::string& name);
