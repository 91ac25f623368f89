// Whether a screen reader is running.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

// The accessibility bus's ScreenReaderEnabled, as Orca sets it; false when
// that bus is not running (it is not started for the asking). Learnt once
// and then kept current by the bus's own signals, on the desktop watch's
// thread (DesktopWatch.h): once known, the answer is from memory, at once.
// Before that, the first caller waits for the first answer, but no longer
// than a couple of seconds after the watch began: a session bus that never
// answers (a hung daemon, one starved on a loaded machine) is no screen
// reader, and holds up neither the caller nor the program's end, since GIO
// connects on a thread of its own and the watch only waits on its loop.
// In a program that never called LearnScreenReader (one that asks once and
// ends) the bus is asked once instead, on a worker (platform/workers/Workers.h),
// for as long.
bool ScreenReaderRunning();

// Starts learning it and following it, without waiting, and without loading
// anything on the caller's thread.
void LearnScreenReader();

// How many times the bus was asked so far: while watched, once at first,
// again only when the accessibility bus comes anew (a change of state comes
// as a signal).
int ScreenReaderQuestions();
