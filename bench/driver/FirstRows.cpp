/*
 * Times how soon a file dialog shows its folder as it looks once settled, and reads the program's
 * memory around that. Learn and LearnChooser store a settled picture under a key; Measure and
 * MeasureChooser open the dialog again and let TimeShown compare drawn frames with that picture,
 * so learning must come first under the same key. Prepare and Start share the saved Qt settings in
 * the same way, so that a round begins from the same file.
 */
#include "FirstRows.h"

#include "Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kSettleLimitMs = 120000;  // a million names sorted by the slowest candidate
constexpr double kMissMs = 10000;
constexpr double kAfterCloseMs = 1500;  // for memory given back on a thread of the program's
constexpr double kStoppedMs = 1000;  // without CPU time used, for a program to have stopped working
constexpr double kStoppedSlackMs = 10;  // a clock tick: a cursor blinking may be charged one now and then
constexpr double kCpuLookMs = 50;

// Where Qt keeps its file dialog's settings, in the environment bench/run.sh
// and the smoke test give every candidate.
std::string QtSettingsFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset, and the path then falls back to .config under
    // HOME.
    return (config && *config ? std::string(config) : std::string(home ? home : "") + "/.config") + "/QtProject.conf";
}

}  // namespace

std::optional<double> FirstRows::TimeShown(const pid_t& pid, Window besides, const std::string& key,
                                           const std::function<double()>& start)
{
    const SettledPicture& s = settled_.at(key);
    double shownAt = 0;
    // One more than the number of pixels, so even a frame that differs in all of them counts as
    // closer. TellMiss prints this starting value when no frame was compared.
    size_t fewest = s.pixels.size() + 1;
    SettledPicture closest;
    // Set before start() runs, so that frames drawn while the dialog is still being opened are
    // seen too. The pid is read through the reference at each frame, because start() may fill it
    // in only then.
    x_.onDrawn = [&](const TopLevel& top) {
        const double at = NowMs();
        if (shownAt || top.pid != pid || top.window == besides || top.overrideRedirect)
            return;
        const size_t differ = Mismatches(x_, top.window, s);
        if (differ == 0)
            shownAt = at;
        else if (differ < fewest && !picturesFolder.empty()) {
            fewest = differ;
            closest = Snapshot(x_, top.window);
        }
        fewest = std::min(fewest, differ);
    };
    const double from = start();
    // Well past the time it took to settle when learnt; a picture never
    // seen again is not waited for as long as a million names may take.
    const double limit = std::min(kSettleLimitMs, kMissMs + 3 * s.tookMs);
    // A picture that took 2000 ms to settle is waited for 16000 ms; one that took 50000 ms would
    // get 160000 and is cut to 120000.
    x_.PumpUntil(from + limit, [&] { return shownAt != 0; });
    x_.onDrawn = nullptr;
    if (!shownAt) {
        TellMiss(key, fewest, closest);
        return std::nullopt;
    }
    return shownAt - from;
}

void FirstRows::TellMiss(const std::string& key, size_t fewest, const SettledPicture& closest)
{
    const SettledPicture& s = settled_.at(key);
    std::fprintf(stderr,
                 "\n%s: the settled rows learnt never showed again; the closest frame differed in %zu of %zu "
                 "steady pixels\n",
                 key.c_str(), fewest, size_t(std::count(s.steady.begin(), s.steady.end(), true)));
    if (picturesFolder.empty())
        return;
    SavePpm(closest, picturesFolder + "/" + key + "-closest.ppm");
}

void FirstRows::Prepare(Candidate& c, const std::string& folder, const std::string& key)
{
    scenarios_.LeaveDialogIn(c, folder);
    std::optional<std::string>& kept = settings_[key];
    // Clears what an earlier Prepare kept under this key; if the file cannot be opened now, the
    // entry stays without a value and Start removes the file.
    kept.reset();
    if (std::ifstream in{QtSettingsFile(), std::ios::binary}) {
        std::ostringstream text;
        text << in.rdbuf();
        kept = text.str();
    }
}

Running FirstRows::Start(Candidate& c, const std::string& folder, const std::string& key)
{
    const auto kept = settings_.find(key);
    // Without a Prepare under this key the settings file is left as it is. An empty file was kept
    // as an empty string and is written back, not removed.
    if (kept != settings_.end()) {
        const std::string path = QtSettingsFile();
        if (kept->second)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << *kept->second;
        else
            std::filesystem::remove(path);
    }
    return scenarios_.Start(c, folder);
}

void FirstRows::WaitStopped(pid_t pid, double deadline)
{
    double since = NowMs(), cpuSince = CpuMsOf(pid), lookedAt = since;
    x_.PumpUntil(deadline, [&] {
        const double now = NowMs();
        if (now - lookedAt < kCpuLookMs)
            return false;
        lookedAt = now;
        const double cpu = CpuMsOf(pid);
        // cpuSince moves only when the quiet period restarts, so small uses add up: 4 ms and then
        // 8 ms more make 12, over the slack of 10, and the second of quiet begins anew. At the
        // deadline the wait ends without telling the caller.
        if (cpu - cpuSince > kStoppedSlackMs) {
            since = now;
            cpuSince = cpu;
        }
        return now - since >= kStoppedMs;
    });
}

void FirstRows::Keep(const std::string& key, SettledPicture learnt)
{
    // Saved before the move below, which leaves nothing dependable in learnt.
    if (!picturesFolder.empty())
        SavePpm(learnt, picturesFolder + "/" + key + "-learnt.ppm");
    settled_[key] = std::move(learnt);
}

void FirstRows::Learn(const Running& r, const Candidate& c, const std::string& key)
{
    const Scenarios::ShownDialog shown = scenarios_.ShowFileDialog(r, c);
    x_.ParkPointer();
    WaitStopped(r.started.pid, shown.clickedAt + kSettleLimitMs);
    Keep(key, LearnSettledPicture(x_, shown.window, shown.clickedAt, kSettleLimitMs));
    scenarios_.CloseDialog(r, shown.window);
}

FirstRows::Sample FirstRows::Measure(const Running& r, const Candidate& c, const std::string& key)
{
    Window dialog = 0;
    const std::optional<double> ms = TimeShown(r.started.pid, r.main, key, [&] {
        const Scenarios::ShownDialog shown = scenarios_.ShowFileDialog(r, c);
        dialog = shown.window;
        x_.ParkPointer();
        return shown.clickedAt;
    });
    Sample sample;
    sample.firstRowsMs = ms;
    x_.WaitIdle(dialog);
    // Read while the dialog is still open, and also when the settled rows were never seen, so a
    // miss still yields both memory figures.
    sample.shownMiB = MemoryOf(r.started.pid).residentMiB;
    scenarios_.CloseDialog(r, dialog);
    x_.PumpUntil(NowMs() + kAfterCloseMs, [] { return false; });
    x_.WaitIdle(r.main);
    sample.afterCloseMiB = MemoryOf(r.started.pid).residentMiB;
    return sample;
}

void FirstRows::LearnChooser(const std::vector<std::string>& argv, const std::string& folder, const std::string& key)
{
    const Started started = Launch(argv, folder);
    const TopLevel* found = nullptr;
    x_.PumpUntil(NowMs() + kSettleLimitMs, [&] {
        const std::vector<const TopLevel*> shown = x_.ViewableOf(started.pid, false);
        found = shown.empty() ? nullptr : shown.front();
        return found != nullptr;
    });
    if (!found) {
        // The chooser is stopped before the throw, so that it does not outlive the failed run.
        Stop(started.pid);
        throw std::runtime_error(argv.front() + " showed no window");
    }
    WaitStopped(started.pid, started.execAt + kSettleLimitMs);
    Keep(key, LearnSettledPicture(x_, found->window, started.execAt, kSettleLimitMs));
    Stop(started.pid);
    x_.PumpUntil(NowMs() + 10000, [&] { return !x_.HasWindowsOf(started.pid); });
}

std::optional<double> FirstRows::MeasureChooser(const std::vector<std::string>& argv, const std::string& folder,
                                                const std::string& key)
{
    // Stays -1 until the chooser is launched; TimeShown holds a reference to it and so sees the
    // real pid afterwards. The 0 passed as the window to pass over is no window in X, so none of
    // the chooser's is excluded by it.
    pid_t pid = -1;
    const std::optional<double> ms = TimeShown(pid, 0, key, [&] {
        const Started started = Launch(argv, folder);
        pid = started.pid;
        return started.execAt;
    });
    Stop(pid);
    // Waits up to 10 s for the stopped chooser's windows to go, so that they do not linger into
    // the next run.
    x_.PumpUntil(NowMs() + 10000, [&] { return !x_.HasWindowsOf(pid); });
    return ms;
}
