// Reading the font configuration is the largest single piece of a Qt
// program's start: fontconfig parses some thirty XML files before the first
// text is measured. It needs nothing of Qt, so it runs on a thread of its own
// while Qt loads its platform plugin and connects to the display, and Qt
// finds it done. On a machine with one processor it costs only the thread.
#pragma once

#include <thread>

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    // Waits for the configuration to be read.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread thread_;
};
