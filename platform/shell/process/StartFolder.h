// Where a program chosen by the user starts.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>

// The folder the program `path` (absolute) starts in: the user's home
// folder for one in a system folder (/usr/bin and the like, which the user
// does not write and where none of their files are), as the desktop's own
// menu starts programs; its own folder for any other, where its files are.
std::string StartFolder(const std::string& path);

// The user's home folder: $HOME, else the password database's, else "/".
std::string HomeFolder();
