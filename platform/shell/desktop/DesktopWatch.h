// What the desktop says that may change while the program runs (whether a
// screen reader runs, which desktop entries are installed) is learnt once,
// on a thread of its own with a GLib main loop of its own, and kept current
// there by the desktop's own change signals: a file chosen is then opened
// from what is known already, and the window's thread never waits for any
// of it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <functional>

// platform/shell/desktop/Gio.h: not included, so that Qt code may call
// LearnTheDesktop (GIO's headers and Qt's do not mix).
struct Gio;

// Runs `work` on the watch's thread, inside its loop (its GMainContext the
// thread's default, for GIO's callbacks and signals), starting the thread
// the first time; GIO is loaded there, not by the caller. False when no
// thread could be had; `work` never runs then, nor when GIO cannot be
// loaded (LoadGio tells). What `work` touches must outlive the program's
// end (platform/workers/Workers.h, RunResident).
bool OnDesktopWatch(std::function<void(const Gio&)> work);

// Starts learning all of it, without waiting: once the first window is
// drawn, so that none of it is on the way to that window.
void LearnTheDesktop();
