// The open dialog under the keyboard: how long the program stops answering
// while a name is typed into the dialog's name line in a large folder, and
// how soon a folder's path typed there and entered shows that folder's rows.
#pragma once

#include "Scenarios.h"

#include <map>
#include <optional>
#include <string>

class DialogTyping {
public:
    DialogTyping(XSession& x, Scenarios& scenarios) : x_(x), scenarios_(scenarios) {}

    // Opens the file dialog of the running candidate, which lists the folder
    // it was started in, lets it settle and types `name`, a key every 50 ms.
    // The slowest answer to a ping from the first key until a second after
    // the last, in ms.
    double TypingStall(const Running& r, const Candidate& c, const std::string& name);

    // Opens the file dialog, types the folder's path and Enter, lets the
    // dialog settle and learns what it shows of that folder.
    void LearnFolder(const Running& r, const Candidate& c, const std::string& folder);
    // The same, timed: ms from the Enter to the dialog showing the folder
    // as learnt; nullopt when it did not within 10 s.
    std::optional<double> EnterFolder(const Running& r, const Candidate& c, const std::string& folder);

private:
    // What the dialog shows of the entered folder once settled: the
    // rectangle in which it differs from the dialog before the Enter, its
    // pixels there, and which of them changed before (true) or blink.
    struct Settled {
        Rect area;
        std::vector<uint32_t> pixels;
        std::vector<bool> changed;
    };
    Window OpenSettled(const Running& r, const Candidate& c);
    Window TypeFolder(const Running& r, const Candidate& c, const std::string& folder);
    void Type(const std::string& text, const std::function<void()>& tick = {});
    void Wait(double ms, const std::function<void()>& tick = {});
    Rect Whole(Window dialog);
    Settled Learn(Window dialog, const std::vector<uint32_t>& before);
    bool Shows(Window dialog, const Settled& s);

    XSession& x_;
    Scenarios& scenarios_;
    std::map<std::string, Settled> settled_;  // by candidate
};
