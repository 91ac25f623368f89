// A message box for a program of ours that has no window of its own: the
// knowledge-base launcher, which the desktop starts apart from any window,
// its standard error going where nobody reads it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>

// Shows `text` under `caption` as ShowShellMessage does, with no owner, and
// returns once it is closed; false when there is no display to show it on.
bool ShowStandaloneMessage(int& argc, char** argv, const std::string& caption, const std::string& text);
