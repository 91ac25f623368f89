// Fonts are the largest piece of the way to the first window, so they are
// readied beside the rest: fontconfig's configuration while Qt connects to
// the display, Qt's font database (under Qt's own lock) while the first
// window is built, and the dialogs' glyphs once it is drawn.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <thread>

// One step, on a thread of its own from construction on; destruction waits
// for it to be done.
class FontWarmUp {
public:
    enum Step {
        ReadConfiguration,  // any time
        FillDatabase,  // once the application object exists and the configuration is read
    };

    explicit FontWarmUp(Step step);
    ~FontWarmUp() { thread_.join(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

// The third step, on the user-interface thread.
void LookUpDialogGlyphs();
