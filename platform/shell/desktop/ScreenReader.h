// Whether a screen reader is running.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

// The accessibility bus's ScreenReaderEnabled, as Orca sets it; false when
// that bus is not running (it is not started for the asking), and when the
// session bus does not answer within a couple of seconds, the longest the
// caller waits: never ask on the window's thread. The question is asked on a
// worker (platform/workers/Workers.h), so that the program's end need not
// wait for a bus that keeps it. When the bus is too slow to answer in time,
// what it said last.
bool ScreenReaderRunning();

// Asks the question ahead, without waiting: where a console program may be
// chosen next, its terminal then goes by an answer even on a bus slowed
// down by a loaded machine.
void LearnScreenReader();
