// A message box for a program of ours that has no window of its own: the
// knowledge-base launcher, which the desktop starts apart from any window,
// its standard error going where nobody reads it. The box is the one the
// program shows, with the program's look, colours and screen-reader support.
#pragma once

#include <string>

// Sets the application up as the program does, shows `text` under `caption`
// as the shell's message box, with no owner, and returns once it is closed;
// false when there is no display to show it on.
bool ShowStandaloneMessage(int& argc, char** argv, const std::string& caption, const std::string& text);
