// What one installed desktop entry says about the programs it names.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/desktop/Gio.h"

#include <string>
#include <utility>

// The TryExec and Exec programs of an application that is a desktop entry,
// as real paths (a bare name looked up in PATH); empty where there is none.
std::pair<std::string, std::string> EntryPrograms(const Gio& gio, gpointer app);

// Of an application that is a desktop entry: its Terminal key.
bool EntryWantsTerminal(const Gio& gio, gpointer app);

// `path` with every link and dot resolved; empty when there is no such file.
std::string ResolvedPath(const char* path);
