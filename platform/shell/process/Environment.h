// The program's own environment, set up once while it has one thread, and the
// one the programs it starts get: the user's, as it was.
//  - With no session bus (no address in the environment and no bus in the
//    session's runtime folder), the D-Bus library under Qt's accessibility
//    bridge, and GIO when a document opens, would each start one through
//    `dbus-launch --autolaunch`: a daemon that outlives us and writes under
//    the home folder. An address where nothing answers makes them do without.
//  - Qt takes DESKTOP_STARTUP_ID out of the environment while it connects to
//    the display, as the font thread reads the environment. Taking out an
//    entry shifts every later one down a place, so a reader can step over
//    one; moved to the end, taking it out only clears the last slot.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <vector>

// Before any thread starts.
void PrepareEnvironment();

// Whether PrepareEnvironment found no session bus and kept the program off one.
bool SessionBusKeptOff();

// The variable PrepareEnvironment added, or null.
const char* AddedVariable();

// The environment for a program we start, ending in a null: ours, less what
// PrepareEnvironment added.
std::vector<char*> ChildEnvironment();

// Moves `name`'s entry, if any, to the end of the environment.
void MoveToEndOfEnvironment(const char* name);
