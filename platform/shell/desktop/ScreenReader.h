// Whether a screen reader is running.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

// The accessibility bus's ScreenReaderEnabled, as Orca sets it; false when
// that bus is not running (it is not started for the asking), and when the
// session bus does not answer within a couple of seconds: a caller on the
// window's thread waits no longer than that.
bool ScreenReaderRunning();
