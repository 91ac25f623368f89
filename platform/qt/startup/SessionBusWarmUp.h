// Qt's accessibility bridge connects to the session bus while the first
// window is shown, and waits for the connection there. Connected on a thread
// of its own right after the application object is made, the bus is ready by
// then; not at all when there is no session bus to connect to.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <thread>

class SessionBusWarmUp {
public:
    // Once the application object exists and the environment stays as it is.
    explicit SessionBusWarmUp(bool busThere);
    ~SessionBusWarmUp();
    SessionBusWarmUp(const SessionBusWarmUp&) = delete;
    SessionBusWarmUp& operator=(const SessionBusWarmUp&) = delete;

private:
    std::thread thread_;
};
