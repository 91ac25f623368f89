// Qt's bridge to screen readers first connects to the session bus, on the
// window's thread, and waits for the bus's answer without a limit: a bus
// that takes the connection and never answers (a hung daemon, or one starved
// on a loaded machine) would keep the window from ever appearing. So the
// bus is asked once, before any thread starts; one silent that long is kept
// off (PrepareEnvironment), and that run has no screen reader.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <chrono>

// Says hello to the session bus, as Qt will; true when it took the
// connection and did not answer within `patience`. False when there is no
// bus to ask, and for one that refuses: Qt is refused at once too.
bool SessionBusSilent(std::chrono::milliseconds patience);

// Makes Qt's connection to a bus that answered, on a worker, so that the
// bridge made when the window is shown finds it ready.
void ConnectToSessionBusAway();
