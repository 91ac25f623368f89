// What the installed desktop entries say about a program.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>

// The Terminal key of the first installed application entry whose TryExec
// or Exec program is the file at `path`, or nullopt when none names it.
// From an index of the entries made once on the desktop watch's thread
// (DesktopWatch.h) and made again whenever GIO sees an entry added, changed
// or removed; the first caller waits for the first index.
std::optional<bool> DesktopEntryWantsTerminal(const std::string& path);

// Starts making the index, without waiting.
void IndexDesktopEntries();

// How many times the entries were read so far: once at first, then once
// for each change GIO told.
int DesktopEntryReadings();
