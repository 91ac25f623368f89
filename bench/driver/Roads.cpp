/*
 * Times what follows a file chosen in our open dialog against peers started by command. The
 * constructor fills a table of roads, each with its ways; Learn and then Round take every way
 * through the same steps: Open starts it and notes the zero time, Await looks for its window, End
 * closes what it brought. Learn has to come first, because Await compares drawn windows with the
 * picture Learn stored and without one times the mere mapping. The ways run one after another, as
 * Await knows a way's window by its class and by when it was mapped.
 */
#include "Roads.h"

#include "Clock.h"
#include "Keyboard.h"

#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr double kKeyGapMs = 50;
constexpr double kSettleMs = 500;  // for the dialog to list its folder before the name is typed
// Time for the completions to pop up after the last key, before they are looked for.
constexpr double kTypedMs = 300;
constexpr double kShownMs = 10000;
constexpr double kEndMs = 5000;
constexpr const char* kTerminalRoad = "clipsdocs-terminal";
constexpr const char* kXterm = "XTerm";

// Ended, or a zombie its parent has not reaped yet.
bool Gone(pid_t pid)
{
    // Signal 0 only tests whether the pid exists, and a zombie still passes, so its state is read
    // below.
    if (kill(pid, 0) != 0)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t paren = line.rfind(')');
    // For "812 (xterm) Z 1 ..." the three characters after the parenthesis are " Z "; an empty
    // line means the process went in between.
    return paren == std::string::npos || line.compare(paren + 1, 3, " Z ") == 0;
}

std::vector<std::string> Xterm(std::vector<std::string> words)
{
    // xterm takes everything after -e as the command, so the words become arguments of clips.
    words.insert(words.begin(), {"/usr/bin/xterm", "-e", "clips"});
    return words;
}

}  // namespace

Roads::Roads(XSession& x, Scenarios& scenarios, const Candidate& ours, const std::string& work,
             const std::string& build)
    : x_(x), scenarios_(scenarios), ours_(ours), files_(MakeRoadFiles(work, build))
{
    // A library that is not there stands for a system without CLIPS's.
    const std::vector<std::string> noLibrary = {"CLIPSDOCS_CLIPS_LIBRARY=" + work + "/no-such/libclips.so.6"};
    // An empty argv marks a way of ours, which goes through the dialog. The row's text is also the
    // report's key, and its part before the colon names the road in the summary.
    roads_.push_back({"clips: Enter to CLIPS> drawn, ms",
                      "/usr/bin/clips",
                      files_.folder,
                      true,
                      {{"clipsdocs", kXterm, {}, {}, {}},
                       {"xterm", kXterm, Xterm({}), {}, {}},
                       {"gio", kXterm, {"/usr/bin/gio", "launch", "/usr/share/applications/clips.desktop"}, {}, {}}}});
    for (const auto& [row, base] : {std::pair{"UTF-8 doc.CLP: to question drawn, ms", files_.utf8Base},
                                    {"1251 doc.CLP: to question drawn, ms", files_.cp1251Base}})
        roads_.push_back({row,
                          "doc.CLP",
                          fs::path(base).parent_path(),
                          true,
                          {{"clipsdocs", "clipsdocs-kb", {}, {}, {}},
                           {kTerminalRoad, kXterm, {}, noLibrary, {}},
                           {"xterm", kXterm, Xterm({"-l", "doc.CLP"}), {}, {}}}});
    for (const auto& [row, file, viewer] : {std::tuple{"doc.txt: to viewer mapped, ms", files_.text, "Mousepad"},
                                            {"doc.pdf: to viewer mapped, ms", files_.pdf, "MuPDF"}})
        roads_.push_back(
            {row,
             fs::path(file).filename(),
             files_.folder,
             false,
             {{"clipsdocs", viewer, {}, {}, {}}, {"gio", viewer, {"/usr/bin/gio", "open", file}, {}, {}}}});
}

// Has to name each column used by the ways above, as Round files the samples under them.
std::vector<std::string> Roads::Columns() { return {"clipsdocs", kTerminalRoad, "xterm", "gio"}; }

std::vector<std::string> Roads::Environment(const Way& way) const
{
    std::vector<std::string> all = files_.environment;
    all.insert(all.end(), way.environment.begin(), way.environment.end());
    return all;
}

// Types the name into the dialog's name line (which has the focus) and
// closes the completions it may have brought up, which would take the
// Enter for themselves.
void Roads::ChooseInDialog(const Running& r, const Candidate& c, const std::string& file)
{
    const Window dialog = scenarios_.ShowFileDialog(r, c).window;
    x_.ParkPointer();
    x_.PumpUntil(NowMs() + kSettleMs, [] { return false; });
    x_.WaitIdle(dialog);
    TypeText(x_, file, kKeyGapMs);
    x_.PumpUntil(NowMs() + kTypedMs, [] { return false; });
    x_.WaitIdle(dialog);
    const pid_t pid = r.started.pid;
    // The completions are override-redirect windows of our program. Without one up, Esc would go
    // to the dialog itself, so it is sent only then.
    if (!x_.ViewableOf(pid, true).empty()) {
        x_.Key(XK_Escape);
        if (!x_.PumpUntil(NowMs() + kShownMs, [&] { return x_.ViewableOf(pid, true).empty(); }))
            throw std::runtime_error("the open dialog's completions did not close on Esc");
        x_.WaitIdle(dialog);
    }
}

Roads::Opened Roads::Open(const Road& road, const Way& way)
{
    Opened opened;
    if (!way.argv.empty()) {
        const Started s = Launch(way.argv, road.folder, Environment(way));
        opened.from = s.execAt;
        opened.peer = s.pid;
        return opened;
    }
    // A copy, so the settings added for this way do not pile up in ours_; a name set twice takes
    // its last value, the way's.
    Candidate c = ours_;
    c.environment.insert(c.environment.end(), files_.environment.begin(), files_.environment.end());
    c.environment.insert(c.environment.end(), way.environment.begin(), way.environment.end());
    opened.ours = scenarios_.Start(c, road.folder);
    ChooseInDialog(opened.ours, c, road.file);
    // The clock starts at Enter, leaving our start-up and the typing out of the sample.
    opened.from = x_.Key(XK_Return);
    return opened;
}

// A client window that came with the way: not our main window's program
// and mapped since the way began.
bool Roads::Foreign(const TopLevel& top, const Opened& opened) const
{
    // Our program's pid is left out because its main window and dialog carry it; the time test
    // drops windows mapped before the way began.
    return !top.overrideRedirect && !top.wmClass.empty() && top.viewable && top.viewableAt >= opened.from &&
           top.pid != opened.ours.started.pid && top.pid != getpid();
}

Roads::Shown Roads::Await(const Road& road, const Way& way, const Opened& opened)
{
    Shown shown;
    const auto first = [&]() -> const TopLevel* {
        for (const TopLevel* top : x_.ViewableClients())
            if (Foreign(*top, opened) && top->wmClass == way.windowClass)
                return top;
        return nullptr;
    };
    // With no picture learnt yet, or on a road timed to mapping, the first window of the right
    // class is enough.
    if (!way.learnt || !road.drawn) {
        x_.PumpUntil(opened.from + kShownMs, [&] { return (shown.window = first()) != nullptr; });
        shown.at = shown.window ? shown.window->viewableAt : 0;
        return shown;
    }
    // Each change drawn into such a window is looked at, timed when it
    // reached us.
    x_.onDrawn = [&](const TopLevel& top) {
        // Read before the pixels are compared, so that the comparison's own time stays out of the
        // sample.
        const double at = NowMs();
        if (!shown.window && Foreign(top, opened) && top.wmClass == way.windowClass &&
            ShowsSettled(x_, top.window, *way.learnt)) {
            shown.window = &top;
            shown.at = at;
        }
    };
    x_.PumpUntil(opened.from + kShownMs, [&] { return shown.window != nullptr; });
    // The callback holds references to locals of this call and must not outlive it.
    x_.onDrawn = nullptr;
    return shown;
}

// The class and pid of each window that came with the way, to tell what
// opened in place of the one expected.
std::string Roads::ForeignWindows(const Opened& opened) const
{
    std::string all;
    for (const TopLevel* top : x_.ViewableClients())
        if (Foreign(*top, opened))
            all += (all.empty() ? "" : ", ") + top->wmClass + " (pid " + std::to_string(top->pid) + ")";
    return all.empty() ? "nothing" : all;
}

// Ends what the way started: the windows that came with it (their programs
// were started through the desktop, so not by us: found by their windows'
// pids), the peer the driver started, and our program.
void Roads::End(const Opened& opened)
{
    std::vector<pid_t> started;
    // A pid of 0 or -1 would make kill signal many processes at once, and the peer is left to
    // Stop, which also reaps it.
    for (const TopLevel* top : x_.ViewableClients())
        if (Foreign(*top, opened) && top->pid > 1 && top->pid != opened.peer)
            started.push_back(top->pid);
    for (const pid_t pid : started)
        kill(pid, SIGTERM);
    const auto allGone = [&] {
        // Windows are waited for as well as processes, so that none is still on the screen when
        // the next way starts.
        for (const pid_t pid : started)
            if (!Gone(pid) || x_.HasWindowsOf(pid))
                return false;
        return true;
    };
    if (!x_.PumpUntil(NowMs() + kEndMs, allGone))
        for (const pid_t pid : started)
            kill(pid, SIGKILL);
    // Where the peer is gio, it is only the launcher: the terminal or viewer it brought was ended
    // above, by its window's pid.
    if (opened.peer > 0) {
        Stop(opened.peer);
        x_.PumpUntil(NowMs() + kEndMs, [&] { return !x_.HasWindowsOf(opened.peer); });
    }
    if (opened.ours.started.pid > 0)
        scenarios_.End(opened.ours);
}

void Roads::Learn()
{
    for (Road& road : roads_)
        for (Way& way : road.ways) {
            const Opened opened = Open(road, way);
            const Shown shown = Await(road, way, opened);
            if (!shown.window) {
                // Listed before End, which takes those windows away.
                const std::string came = ForeignWindows(opened);
                End(opened);
                throw std::runtime_error(road.row + ", " + way.column + ": no " + way.windowClass +
                                         " window came within 10 s; came instead: " + came);
            }
            if (road.drawn) {
                way.learnt = LearnSettledPicture(x_, shown.window->window, opened.from, kShownMs, false);
                // Numbered by the road's place in the table: the UTF-8 base comes second, so its
                // xterm picture is road-1-xterm.ppm.
                if (!picturesFolder.empty())
                    SavePpm(*way.learnt, picturesFolder + "/road-" + std::to_string(&road - roads_.data()) + "-" +
                                             way.column + ".ppm");
            }
            End(opened);
        }
}

void Roads::Round(Report& report)
{
    for (Road& road : roads_)
        for (Way& way : road.ways) {
            const Opened opened = Open(road, way);
            const Shown shown = Await(road, way, opened);
            if (shown.window)
                report.Add(road.row, way.column, shown.at - opened.from);
            else {
                // A miss adds no sample, so the medians cover only windows that showed, and the
                // round goes on.
                ++misses;
                std::fprintf(stderr, "\n%s, %s: the %s window learnt never showed again within 10 s; came: %s\n",
                             road.row.c_str(), way.column.c_str(), way.windowClass.c_str(),
                             ForeignWindows(opened).c_str());
            }
            End(opened);
        }
}

void Roads::PrintSummary(const Report& report) const
{
    for (const Road& road : roads_) {
        // "doc.txt: to viewer mapped, ms" is cut to "doc.txt".
        std::printf("road %s", road.row.substr(0, road.row.find(':')).c_str());
        const char* gap = ": ";
        for (const Way& way : road.ways) {
            std::printf("%s%s %.1f ms", gap, way.column.c_str(), Median(report.Samples(road.row, way.column)));
            gap = ", ";
        }
        gap = "; ";
        // Each way of ours is set against each peer: medians of 250 and 200 ms print as 1.25.
        for (const Way& mine : road.ways)
            for (const Way& peer : road.ways)
                if (mine.argv.empty() && !peer.argv.empty()) {
                    std::printf("%s%s/%s %.2f", gap, mine.column.c_str(), peer.column.c_str(),
                                report.Ratio(road.row, mine.column, peer.column));
                    gap = ", ";
                }
        std::printf("\n");
    }
    if (misses)
        std::printf("%d road samples never showed their window as learnt within 10 s\n", misses);
}
