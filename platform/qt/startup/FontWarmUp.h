// Fonts are the largest piece of a Qt program's way to its first window, in
// two steps that need little of the rest:
//  - fontconfig parses some thirty XML files before the first text is
//    measured. That needs nothing of Qt, so it runs while Qt loads its
//    platform plugin and connects to the display.
//  - Qt then fills its font database, listing every font installed. That
//    needs the application object, and runs while the first window's widgets
//    and picture are made. Qt guards the database with a lock of its own, and
//    whoever measures a text first waits for it.
// On a machine with one processor either costs only its thread.
//  - Dialogs show their text in the application's font, which the main
//    window itself does not use. LookUpDialogGlyphs asks that font for a
//    Latin and a Cyrillic letter once the window is drawn: finding them loads
//    the font files behind it, and spares the first dialog that wait.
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
