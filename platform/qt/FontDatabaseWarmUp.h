// Qt fills its font database the first time a text is measured, listing
// every font installed: on the way to the first window that is the next
// largest piece after the font configuration itself. Qt guards the database
// with a lock of its own, so it is filled here on a thread while the first
// window's widgets and picture are made, and whoever measures first waits for
// it to be done.
#pragma once

#include <thread>

class FontDatabaseWarmUp {
public:
    FontDatabaseWarmUp() = default;
    ~FontDatabaseWarmUp() { Wait(); }
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

    // Once the application object exists and the font configuration is read.
    void Start();
    void Wait();

private:
    std::thread thread_;
};
