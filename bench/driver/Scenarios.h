// What the benchmark does to each candidate program: start it and watch its
// window appear and draw, click its menu bar and watch dialogs appear.
#pragma once

#include "Launch.h"
#include "PictureProbe.h"
#include "XSession.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Candidate {
    std::string name;
    std::vector<std::string> argv;
    bool hasMenus = true;
    std::optional<Offset> picture;  // where its window shows the picture, learnt in the warm-up
    std::vector<std::string> environment;  // NAME=value, added to the driver's
    std::vector<uint32_t> bar;  // the settled window's pixels above the picture, learnt with it
    std::vector<uint32_t> bottom;  // and its bottom rows
};

struct Running {
    Started started;
    Window main = 0;
    double mappedMs = 0;  // exec to the main window viewable
    double paintedMs = 0;  // exec to the picture showing in it
    int halfBuiltFrames = 0;  // drawn while it was viewable, before that, without the picture or the bar
    Memory memory;  // once it has settled
};

struct FileDialogSample {
    double mappedMs = 0;  // the menu item's click to the dialog viewable
    double longestStallMs = 0;  // the slowest answer to a ping over the two seconds after the click
};

class Scenarios {
public:
    Scenarios(XSession& x, const PictureProbe& probe) : x_(x), probe_(probe) {}

    // Starts the candidate in the folder and waits until its window shows
    // the picture and it has handled every event; learns the picture's
    // offset the first time.
    Running Start(Candidate& c, const std::string& folder);
    // Ends it and waits until its windows are gone.
    void End(const Running& r);
    // Asks its main window to close, as Alt+F4 does through the window
    // manager, and waits until the process is reaped. Milliseconds from the
    // request to the reaping; negative, and ended by force, when it did not
    // end by itself.
    double CloseToReaped(const Running& r);

    // Clicks the first bar-level command and closes the message dialog
    // again. Milliseconds from the click to the dialog being viewable.
    double OpenMessageDialog(const Running& r, const Candidate& c);
    // Opens "Файл", clicks its first item and closes the file dialog again.
    FileDialogSample OpenFileDialog(const Running& r, const Candidate& c, double watchMs = 2000);
    // Opens "Файл" and clicks its first item, and returns the file dialog
    // once it is viewable; tick() runs while it is awaited. CloseDialog()
    // closes it and waits until it is gone.
    struct ShownDialog {
        Window window = 0;
        double mappedMs = 0;  // the click to the dialog viewable
        double clickedAt = 0;
    };
    ShownDialog ShowFileDialog(const Running& r, const Candidate& c, const std::function<void()>& tick = {});
    void CloseDialog(const Running& r, Window dialog);
    // Starts the candidate in the folder, opens its file dialog there and
    // closes it again: the ordinary Qt dialog keeps the folder it was last
    // closed in (in its settings file), opens there next time and offers to
    // go back from there, so it is learnt as a timed round finds it only
    // after this.
    void LeaveDialogIn(Candidate& c, const std::string& folder);

    int lostClicks = 0;  // clicks that opened nothing and were made again

private:
    // The first viewable window of the process besides the one given, within
    // the time given; tick() runs while it waits.
    const TopLevel* FindWindow(pid_t pid, bool overrideRedirect, Window besides, double timeoutMs,
                               const std::function<void()>& tick = {});
    const TopLevel& WaitForWindow(pid_t pid, bool overrideRedirect, Window besides, const char* what);
    void WaitClosed(pid_t pid, Window w);
    Offset LearnPicture(Window w);
    void LearnSettled(Window w, Candidate& c);
    std::vector<uint32_t> Bar(Window w, const Candidate& c);
    std::vector<uint32_t> Bottom(Window w);
    bool ShowsAll(Window w, const Candidate& c);

    XSession& x_;
    const PictureProbe& probe_;
};
