// What a user waits for after choosing a file in our main window's open
// dialog, beside what the user could type instead: Enter on the CLIPS
// interpreter to its prompt drawn in the terminal, Enter on a knowledge
// base to its first question drawn (in our knowledge-base window, and in
// the terminal when CLIPS's library is missing), Enter on a text or a PDF
// to the viewer's window mapped. Ours are timed from the Enter, the peers
// from their exec, every way once a round, interleaved.
#pragma once

#include "Report.h"
#include "RoadFiles.h"
#include "Scenarios.h"
#include "SettledPicture.h"

#include <optional>
#include <string>
#include <vector>

class Roads {
public:
    // `ours` is our program's candidate, its window learnt already; the
    // build folder holds its desktop entries and the programs it opens a
    // knowledge base with.
    Roads(XSession& x, Scenarios& scenarios, const Candidate& ours, const std::string& work, const std::string& build);

    // Each way once, unmeasured: the settled window learnt where it is
    // timed to its picture, the programs read into the page cache elsewhere.
    void Learn();
    // One sample of every way, added to `report`.
    void Round(Report& report);
    // The table's columns, and a line a road: its medians and ratios.
    static std::vector<std::string> Columns();
    void PrintSummary(const Report& report) const;

    int misses = 0;  // samples whose window never showed as learnt within 10 s
    std::string picturesFolder;  // where the learnt pictures are saved, when set

private:
    struct Way {
        std::string column;
        std::string windowClass;  // WM_CLASS's class of the window it opens: another is not it
        std::vector<std::string> argv;  // a peer's command; empty for ours, through the dialog
        std::vector<std::string> environment;  // besides the roads'
        std::optional<SettledPicture> learnt;
    };
    struct Road {
        std::string row;
        std::string file;  // typed into our dialog's name line
        std::string folder;  // where ours and the peers start
        bool drawn = true;  // timed to the learnt picture; else to the window mapped
        std::vector<Way> ways;
    };
    // What a way started: the time it is timed from, and what to end after.
    struct Opened {
        double from = 0;
        Running ours;  // when it went through our dialog
        pid_t peer = -1;  // when the driver started it
    };
    Opened Open(const Road& road, const Way& way);
    void ChooseInDialog(const Running& r, const Candidate& c, const std::string& file);
    // The window the way opened, and when it was seen as timed; none when it
    // never was within 10 s.
    struct Shown {
        const TopLevel* window = nullptr;
        double at = 0;
    };
    Shown Await(const Road& road, const Way& way, const Opened& opened);
    bool Foreign(const TopLevel& top, const Opened& opened) const;
    std::string ForeignWindows(const Opened& opened) const;
    void End(const Opened& opened);
    std::vector<std::string> Environment(const Way& way) const;

    XSession& x_;
    Scenarios& scenarios_;
    Candidate ours_;
    RoadFiles files_;
    std::vector<Road> roads_;
};
