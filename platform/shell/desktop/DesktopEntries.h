// What the installed desktop entries say about a program.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/desktop/Gio.h"

#include <optional>
#include <string>

// The Terminal key of the first installed application entry whose TryExec
// or Exec program is the file at `path`, or nullopt when none names it.
std::optional<bool> DesktopEntryWantsTerminal(const std::string& path);

// Of one application: its Terminal key when it is a desktop entry whose
// TryExec or Exec program is the file `target` (a real path), else nullopt.
std::optional<bool> EntryWantsTerminal(const Gio& gio, gpointer app, const std::string& target);
