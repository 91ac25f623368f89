// The program's environment, decided once while it has one thread, and the
// one every program it starts gets: the user's, as it was. Nothing of ours
// writes the environment afterwards.
//  - With no session bus (no address, and no bus in the runtime folder), or
//    one that takes the connection and never answers, ours names an address
//    where nothing answers: the D-Bus library under Qt's accessibility bridge,
//    and GIO, would otherwise start a bus through `dbus-launch --autolaunch`
//    (a daemon that outlives us and writes under the home folder), or wait
//    for the silent one without a limit.
//  - With no XDG_RUNTIME_DIR, ours names /proc, where nothing can be made,
//    as the temporary folder: Qt would otherwise make a runtime folder of its
//    own there and leave it behind (NoRuntimeFolder.h).
//  - With QT_SCALE_FACTOR set, ours holds the font resolution at 96 dpi
//    (QT_FONT_DPI), so that Qt does not magnify by both.
//  - DESKTOP_STARTUP_ID is taken out of ours and kept (StartupId) for our
//    first window to end the start-up notice with; no program of ours gets
//    it. Left in, Qt would take it out as it connects to the display, while
//    the font thread reads the environment.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>
#include <utility>
#include <vector>

// Before any thread starts. `busSilent`: the session bus took the
// connection and did not answer (SessionBusCheck.h).
void PrepareEnvironment(bool busSilent = false);

// The DESKTOP_STARTUP_ID PrepareEnvironment took out, or empty.
const std::string& StartupId();

// Whether PrepareEnvironment kept the program off the session bus.
bool SessionBusKeptOff();

// The environment every program we start gets, ending in a null: the one
// PrepareEnvironment took (in a process that never called it, the one it
// started with), the same for the whole run.
char* const* ChildEnvironment();

// What ours has that a program we start must not: each such variable's
// name, and its value there, or null where it has none.
const std::vector<std::pair<std::string, const char*>>& ChildDifferences();
