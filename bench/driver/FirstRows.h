// A folder of many names in a file dialog: how soon the dialog shows its
// first rows as they are once sorted and settled, and the program's resident
// memory before, while and after the dialog is shown. For the programs with
// a menu the dialog is opened from it; a chooser that is a program of its
// own (GTK's, through zenity) is timed from its start.
#pragma once

#include "Scenarios.h"
#include "SettledPicture.h"

#include <map>
#include <optional>
#include <string>

class FirstRows {
public:
    FirstRows(XSession& x, Scenarios& scenarios) : x_(x), scenarios_(scenarios) {}

    struct Sample {
        std::optional<double> firstRowsMs;  // the click to the settled rows drawn; none when they never were
        double shownMiB = 0;  // resident with them shown
        double afterCloseMiB = 0;  // and once the dialog has closed
    };

    // Leaves the candidate's dialog in the folder (see
    // Scenarios::LeaveDialogIn) and keeps the settings that leaves, under
    // `key`; Start() puts them back before it starts the candidate, so that
    // each round opens the dialog alike: the ordinary Qt dialog writes where
    // it was and the folders it went through each time it closes.
    void Prepare(Candidate& c, const std::string& folder, const std::string& key);
    Running Start(Candidate& c, const std::string& folder, const std::string& key);

    // Learns what the dialog of the running candidate shows of the folder it
    // started in once it has settled, under `key`.
    void Learn(const Running& r, const Candidate& c, const std::string& key);
    // The same dialog opened again, timed.
    Sample Measure(const Running& r, const Candidate& c, const std::string& key);

    // A chooser started as `argv` in `folder`, learnt and timed the same way.
    void LearnChooser(const std::vector<std::string>& argv, const std::string& folder, const std::string& key);
    std::optional<double> MeasureChooser(const std::vector<std::string>& argv, const std::string& folder,
                                         const std::string& key);

    // Where each picture learnt is saved, and beside it the closest frame
    // to one never seen again (told on stderr too); nowhere when empty.
    std::string picturesFolder;

private:
    // ms from `start`'s return value to a window of `pid` (but `besides`)
    // showing the picture learnt under `key`; `start` may set `pid` itself.
    std::optional<double> TimeShown(const pid_t& pid, Window besides, const std::string& key,
                                    const std::function<double()>& start);
    // Until the process has used no CPU time for a while: a dialog whose
    // folder is listed and sorted on a thread can look steady before it is.
    void WaitStopped(pid_t pid, double deadline);
    // Keeps what was learnt under `key`, saved among the pictures too.
    void Keep(const std::string& key, SettledPicture learnt);
    void TellMiss(const std::string& key, size_t fewest, const SettledPicture& closest);

    XSession& x_;
    Scenarios& scenarios_;
    std::map<std::string, SettledPicture> settled_;
    std::map<std::string, std::optional<std::string>> settings_;  // none when there was no file
};
