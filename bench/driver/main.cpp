// bench_driver PICTURE CLIPSDOCS REFERENCE FLTK BARE [--runs N] [--cycles N] [--huge N] [--huge-runs N]
// [--start-up-only | --roads-only | --first-rows-only]: measures the start-up, the dialogs and the memory of our
// program beside an ordinary Qt program of the same shape, the same window on
// FLTK (start-up and memory only) and a bare Xlib window, interleaved
// round by round so that the machine's drift touches all alike; our file
// dialog alone in a folder of --huge names (1,000,000); and, in folders of
// 200,000 and --huge names, the first sorted rows and the memory shown and
// after closing, ours beside the ordinary Qt program's and GTK's chooser
// (through zenity, where installed). Needs a display with a window manager;
// bench/run.sh provides one.
#include "Clock.h"
#include "DialogTyping.h"
#include "FirstRows.h"
#include "Report.h"
#include "Roads.h"
#include "Scenarios.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string picture, clipsdocs, reference, fltk, bare;
    int runs = 15;
    int cycles = 1000;
    int huge = 1000000;  // names in the largest folder
    int hugeRuns = 3;  // rounds of the first rows in folders of many names
    int laterOpens = 3;
    bool startUpOnly = false;  // no file dialogs and no long run of dialogs
    int roadsRuns = -1;  // rounds of the roads a chosen file opens; --runs when not given
    bool roadsOnly = false;  // the start-ups' warm-up and the roads alone
    bool firstRowsOnly = false;  // the start-ups' warm-up and the first rows in folders of many names alone
    std::string pictures = {};  // where the pictures learnt are saved, when given
};

Options Parse(int argc, char** argv)
{
    if (argc < 6)
        throw std::runtime_error(
            "usage: bench_driver PICTURE CLIPSDOCS REFERENCE FLTK BARE [--runs N] [--cycles N] "
            "[--huge N] [--huge-runs N] [--roads-runs N] [--start-up-only | --roads-only | --first-rows-only] "
            "[--pictures DIR]");
    // Absolute, as the candidates start in folders of their own.
    Options o{fs::absolute(argv[1]), fs::absolute(argv[2]), fs::absolute(argv[3]), fs::absolute(argv[4]),
              fs::absolute(argv[5])};
    for (int i = 6; i < argc; i += 2) {
        bool* flag = !std::strcmp(argv[i], "--start-up-only")     ? &o.startUpOnly
                     : !std::strcmp(argv[i], "--roads-only")      ? &o.roadsOnly
                     : !std::strcmp(argv[i], "--first-rows-only") ? &o.firstRowsOnly
                                                                  : nullptr;
        if (flag) {
            *flag = true;
            --i;
        } else if (i + 1 == argc)
            throw std::runtime_error(std::string("no value for ") + argv[i]);
        else if (!std::strcmp(argv[i], "--runs"))
            o.runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--cycles"))
            o.cycles = std::max(2, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--huge"))
            o.huge = std::max(10, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--huge-runs"))
            o.hugeRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--roads-runs"))
            o.roadsRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--pictures"))
            o.pictures = fs::absolute(argv[i + 1]);
        else
            throw std::runtime_error(std::string("unknown option ") + argv[i]);
    }
    if (o.roadsRuns < 0)
        o.roadsRuns = o.runs;
    return o;
}

// Makes a folder of that many empty files, for the file dialog to list.
std::string MakeFolderOfFiles(const fs::path& parent, int files)
{
    const fs::path folder = parent / ("files-" + std::to_string(files));
    fs::create_directories(folder);
    // Numbers are padded to five digits and simply grow beyond that: file 7 is document-00007.txt,
    // file 123456 is document-123456.txt.
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "document-%05d.txt", i);
        // The unnamed stream creates the file and closes it within this statement, so open
        // descriptors do not pile up over a large folder.
        std::ofstream(folder / name);
    }
    return folder;
}

// On a terminal only, where it is overwritten as it goes.
void Progress(const char* what, int i, int n)
{
    // Descriptor 2 is standard error, which keeps these lines out of a report redirected from
    // standard output.
    if (isatty(2))
        std::fprintf(stderr, "\r%-24s %d/%d", what, i, n);
}

struct Bench {
    Options o;
    XSession x;
    PictureProbe probe;
    Scenarios scenarios{x, probe};
    std::vector<Candidate> candidates;
    std::string small, large, huge;
    // The folders of many names the first rows are timed in, by their count:
    // 200,000 and --huge.
    std::vector<std::pair<int, std::string>> many;
    Report report{Names()};

    // The desktops measured: none (the bare X session), GNOME's environment
    // (where Qt would load its GTK theme plugin), and an input method set.
    struct Desktop {
        // Ends the candidate's name. When not empty it starts with one '@', which main and Summary
        // cut off for printing.
        const char* suffix;
        // NAME=value entries. An empty list marks the bare session, the only one FileDialogs and
        // Cycles measure.
        std::vector<std::string> environment;
    };
    static const std::vector<Desktop>& Desktops()
    {
        static const std::vector<Desktop> desktops = {
            {"", {}},
            {"@gnome", {"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_DESKTOP=gnome", "DESKTOP_SESSION=gnome"}},
            {"@ibus", {"QT_IM_MODULE=ibus"}},
        };
        return desktops;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const Desktop& d : Desktops())
            for (const char* c : {"clipsdocs", "reference", "fltk", "bare-xlib"})
                names.push_back(c + std::string(d.suffix));
        names.push_back("gtk-chooser");
        return names;
    }

    explicit Bench(Options options) : o(std::move(options)), probe(ReadBmp(o.picture))
    {
        for (const Desktop& d : Desktops()) {
            const std::string s = d.suffix;
            candidates.push_back({"clipsdocs" + s, {o.clipsdocs}, true, {}, d.environment, {}, {}});
            candidates.push_back({"reference" + s, {o.reference, o.picture}, true, {}, d.environment, {}, {}});
            candidates.push_back({"fltk" + s, {o.fltk, o.picture}, false, {}, d.environment, {}, {}});
            candidates.push_back({"bare-xlib" + s, {o.bare, o.picture}, false, {}, d.environment, {}, {}});
        }
        const fs::path work = fs::temp_directory_path() / ("clipsdocs-bench-" + std::to_string(getpid()));
        small = MakeFolderOfFiles(work, 10);
        firstRows.picturesFolder = o.pictures;
        if (!o.startUpOnly && !o.roadsOnly) {
            large = MakeFolderOfFiles(work, 20000);
            huge = MakeFolderOfFiles(work, o.huge);
            if (o.huge > 200000)
                many.emplace_back(200000, MakeFolderOfFiles(work, 200000));
            many.emplace_back(o.huge, huge);
        }
    }
    ~Bench() { fs::remove_all(fs::path(small).parent_path()); }

    // Takes every candidate once through start-up, and through a message dialog where it is
    // measured, without reporting anything. The first recorded round then does not pay for files
    // the system had not yet read.
    void WarmUp()
    {
        for (Candidate& c : candidates) {
            const Running r = scenarios.Start(c, small);
            if (c.hasMenus)
                scenarios.OpenMessageDialog(r, c);
            scenarios.End(r);
        }
    }

    int outlivedWindow = 0;  // start-ups whose process had not ended seconds after its window closed
    void StartUps()
    {
        for (int i = 0; i < o.runs; ++i) {
            Progress("start-up", i + 1, o.runs);
            for (Candidate& c : candidates) {
                const Running r = scenarios.Start(c, small);
                report.Add("start-up to mapped, ms", c.name, r.mappedMs);
                report.Add("start-up to painted, ms", c.name, r.paintedMs);
                report.Add("half-built frames before it", c.name, r.halfBuiltFrames);
                report.Add("resident after start-up, MiB", c.name, r.memory.residentMiB);
                report.Add("anonymous after start-up, MiB", c.name, r.memory.anonymousMiB);
                if (c.hasMenus) {
                    report.Add("message dialog, first open, ms", c.name, scenarios.OpenMessageDialog(r, c));
                    for (int j = 0; j < o.laterOpens; ++j)
                        report.Add("message dialog, later opens, ms", c.name, scenarios.OpenMessageDialog(r, c));
                    // Ended as the user ends it, its window closed; one that
                    // outlives its window is ended by force and counted.
                    const double ms = scenarios.CloseToReaped(r);
                    if (ms >= 0)
                        report.Add("Alt+F4 to the process reaped, ms", c.name, ms);
                    else
                        ++outlivedWindow;
                    continue;
                }
                scenarios.End(r);
            }
        }
    }

    void FileDialogs()
    {
        for (int i = 0; i < o.runs; ++i) {
            Progress("file dialog", i + 1, o.runs);
            for (Candidate& c : candidates) {
                // Leaves only "clipsdocs" and "reference" in the bare session.
                if (!c.hasMenus || !c.environment.empty())
                    continue;
                // A new process for each folder makes every sample a first open. The labels must
                // agree with the sizes the constructor made, and Summary looks up the 20000 rows
                // by their exact text.
                for (const auto& [folder, files] : {std::pair{small, "10"}, {large, "20000"}}) {
                    const Running r = scenarios.Start(c, folder);
                    const FileDialogSample s = scenarios.OpenFileDialog(r, c);
                    report.Add(std::string("file dialog, ") + files + " files, ms", c.name, s.mappedMs);
                    report.Add(std::string("longest stall, ") + files + " files, ms", c.name, s.longestStallMs);
                    scenarios.End(r);
                }
                // Ours alone in the largest folder, watched until it is listed.
                if (c.name == "clipsdocs" && i < 5) {
                    // At most five samples, however many runs were asked for.
                    const std::string files = std::to_string(o.huge);
                    const Running r = scenarios.Start(c, huge);
                    const FileDialogSample s = scenarios.OpenFileDialog(r, c, 8000);
                    report.Add("file dialog, " + files + " files, ms", c.name, s.mappedMs);
                    report.Add("longest stall, " + files + " files, ms", c.name, s.longestStallMs);
                    scenarios.End(r);
                }
            }
        }
    }

    // The first sorted rows in folders of many names, and the memory they
    // take and give back: ours, the ordinary Qt program and, where zenity
    // is installed, GTK's chooser (timed from its start, as it is a program
    // of its own).
    FirstRows firstRows{x, scenarios};
    int firstRowsMisses = 0;
    static std::vector<std::string> Chooser(const std::string& folder)
    {
        return {"/usr/bin/zenity", "--file-selection", "--filename=" + folder + "/"};
    }
    static bool HasZenity() { return fs::exists("/usr/bin/zenity"); }
    void FirstRowsOfMany()
    {
        std::vector<Candidate*> shown;
        for (Candidate& c : candidates)
            if (c.hasMenus && c.environment.empty())
                shown.push_back(&c);
        for (const auto& [count, folder] : many) {
            const std::string key = std::to_string(count);
            for (Candidate* c : shown) {
                Progress(("learning " + c->name + ", " + key).c_str(), 0, o.hugeRuns);
                firstRows.Prepare(*c, folder, c->name + key);
                const Running r = firstRows.Start(*c, folder, c->name + key);
                firstRows.Learn(r, *c, c->name + key);
                scenarios.End(r);
            }
            if (HasZenity())
                firstRows.LearnChooser(Chooser(folder), folder, "gtk" + key);
            for (int i = 0; i < o.hugeRuns; ++i) {
                Progress(("first rows, " + key).c_str(), i + 1, o.hugeRuns);
                for (Candidate* c : shown) {
                    const Running r = firstRows.Start(*c, folder, c->name + key);
                    const FirstRows::Sample s = firstRows.Measure(r, *c, c->name + key);
                    report.Add("resident before the dialog, " + key + ", MiB", c->name, r.memory.residentMiB);
                    if (s.firstRowsMs)
                        report.Add("first sorted rows, " + key + " files, ms", c->name, *s.firstRowsMs);
                    else
                        ++firstRowsMisses;
                    report.Add("resident, dialog shown, " + key + ", MiB", c->name, s.shownMiB);
                    report.Add("resident, dialog closed, " + key + ", MiB", c->name, s.afterCloseMiB);
                    report.Add("kept after close, " + key + ", MiB", c->name, s.afterCloseMiB - r.memory.residentMiB);
                    scenarios.End(r);
                }
                if (HasZenity()) {
                    if (const std::optional<double> ms = firstRows.MeasureChooser(Chooser(folder), folder, "gtk" + key))
                        report.Add("first sorted rows, " + key + " files, ms", "gtk-chooser", *ms);
                    else
                        ++firstRowsMisses;
                }
            }
        }
    }
    void FirstRowsSummary() const
    {
        for (const auto& [count, folder] : many) {
            const std::string row = "first sorted rows, " + std::to_string(count) + " files, ms";
            const std::string kept = "kept after close, " + std::to_string(count) + ", MiB";
            std::printf("first sorted rows, %d names: clipsdocs %.0f ms, clipsdocs/reference %.2f, clipsdocs/gtk %.2f; "
                        "kept after close clipsdocs %.1f MiB, reference %.1f MiB\n",
                        count, Median(report.Samples(row, "clipsdocs")), report.Ratio(row, "clipsdocs", "reference"),
                        report.Ratio(row, "clipsdocs", "gtk-chooser"), Median(report.Samples(kept, "clipsdocs")),
                        Median(report.Samples(kept, "reference")));
        }
        if (firstRowsMisses)
            std::printf("%d dialogs never showed their settled rows within 120 s\n", firstRowsMisses);
    }

    // The roads a file chosen in our dialog opens, beside the peers; our
    // program's window is learnt by then.
    Report roadsReport{Roads::Columns()};
    std::optional<Roads> roads;
    void RunRoads()
    {
        const Candidate& ours = candidates.front();
        roads.emplace(x, scenarios, ours, fs::path(small).parent_path(), fs::path(o.clipsdocs).parent_path());
        roads->picturesFolder = o.pictures;
        Progress("learning the roads", 0, o.roadsRuns);
        roads->Learn();
        for (int i = 0; i < o.roadsRuns; ++i) {
            Progress("roads", i + 1, o.roadsRuns);
            roads->Round(roadsReport);
        }
    }

    // Typing a name into the open dialog's name line in the folder of
    // 20,000 names, and a folder's path and Enter there: ours and the
    // ordinary Qt program, in the bare session.
    DialogTyping typing{x, scenarios};
    int typedFolderMisses = 0;
    void Typing()
    {
        const std::string name = "document-19999";
        std::vector<Candidate*> typed;  // those with an open dialog, in the bare session
        for (Candidate& c : candidates)
            if (c.hasMenus && c.environment.empty())
                typed.push_back(&c);
        for (Candidate* c : typed) {
            // Every timed round follows one whose dialogs closed in the
            // large folder.
            scenarios.LeaveDialogIn(*c, large);
            const Running r = scenarios.Start(*c, small);
            typing.LearnFolder(r, *c, large);
            scenarios.End(r);
        }
        for (int i = 0; i < o.runs; ++i) {
            Progress("typing in the dialog", i + 1, o.runs);
            for (Candidate* candidate : typed) {
                Candidate& c = *candidate;
                Running r = scenarios.Start(c, large);
                report.Add("typing stall, 20000 files, ms", c.name, typing.TypingStall(r, c, name));
                scenarios.End(r);
                r = scenarios.Start(c, small);
                if (const std::optional<double> ms = typing.EnterFolder(r, c, large))
                    report.Add("typed folder to its rows, ms", c.name, *ms);
                else
                    ++typedFolderMisses;
                scenarios.End(r);
            }
        }
    }
    void TypingSummary() const
    {
        std::printf("open dialog, 20000 files: typing stall clipsdocs %.1f ms, reference %.1f ms; typed folder to "
                    "its rows clipsdocs/reference %.2f (clipsdocs %.1f ms)",
                    Median(report.Samples("typing stall, 20000 files, ms", "clipsdocs")),
                    Median(report.Samples("typing stall, 20000 files, ms", "reference")),
                    report.Ratio("typed folder to its rows, ms", "clipsdocs", "reference"),
                    Median(report.Samples("typed folder to its rows, ms", "clipsdocs")));
        if (typedFolderMisses)
            std::printf("; %d typed folders never showed as learnt within 10 s", typedFolderMisses);
        std::printf("\n");
    }

    // Opens o.cycles message dialogs in one process and compares its memory after the first and
    // after the last. Each candidate is run once, so these rows hold a single sample each.
    void Cycles()
    {
        const std::string after = "resident after " + std::to_string(o.cycles) + " dialogs, MiB";
        for (Candidate& c : candidates) {
            if (!c.hasMenus || !c.environment.empty())
                continue;
            const Running r = scenarios.Start(c, small);
            scenarios.OpenMessageDialog(r, c);
            // The baseline comes after one dialog, so what the first open loads for good does not
            // count as growth.
            const double once = MemoryOf(r.started.pid).residentMiB;
            // Starts at 1 because one dialog is already done: 1000 cycles mean 999 more here.
            for (int i = 1; i < o.cycles; ++i) {
                if (i % 50 == 0)
                    Progress(("dialogs, " + c.name).c_str(), i, o.cycles);
                scenarios.OpenMessageDialog(r, c);
            }
            const double last = MemoryOf(r.started.pid).residentMiB;
            report.Add("resident after one dialog, MiB", c.name, once);
            report.Add(after, c.name, last);
            report.Add("growth over those dialogs, MiB", c.name, last - once);
            scenarios.End(r);
        }
    }

    // Condenses the report into a few lines. Rows are found by their text, so a label changed
    // where samples are added must be changed here as well.
    void Summary() const
    {
        const auto median = [&](const std::string& row) { return Median(report.Samples(row, "clipsdocs")); };
        std::printf("\nstartup clipsdocs/reference %.2f (mapped) %.2f (painted), clipsdocs/fltk %.2f (mapped) %.2f "
                    "(painted), fltk/reference %.2f (painted), dialog first-open %.1f ms, "
                    "file dialog 20000 files %.1f ms (stall %.1f ms), rss clipsdocs/reference %.2f, "
                    "growth after %d dialogs %.2f MiB\n",
                    report.Ratio("start-up to mapped, ms", "clipsdocs", "reference"),
                    report.Ratio("start-up to painted, ms", "clipsdocs", "reference"),
                    report.Ratio("start-up to mapped, ms", "clipsdocs", "fltk"),
                    report.Ratio("start-up to painted, ms", "clipsdocs", "fltk"),
                    report.Ratio("start-up to painted, ms", "fltk", "reference"),
                    median("message dialog, first open, ms"), median("file dialog, 20000 files, ms"),
                    median("longest stall, 20000 files, ms"),
                    report.Ratio("resident after start-up, MiB", "clipsdocs", "reference"), o.cycles,
                    median("growth over those dialogs, MiB"));
        // A sum, not a median, so that a rare frame still shows: one in 15 start-ups has a median
        // of 0 but a total of 1.
        const auto total = [&](const std::string& candidate) {
            double sum = 0;
            for (double v : report.Samples("half-built frames before it", candidate))
                sum += v;
            return int(sum);
        };
        std::printf("half-built frames over every start-up: clipsdocs %d, @gnome %d, @ibus %d; reference %d, fltk %d\n",
                    total("clipsdocs"), total("clipsdocs@gnome"), total("clipsdocs@ibus"), total("reference"),
                    total("fltk"));
        // The first two ratios compare both programs on the same desktop; the last two compare
        // ours there with ours in the bare session, showing what the desktop's settings add.
        for (const char* desktop : {"@gnome", "@ibus"}) {
            const std::string ours = std::string("clipsdocs") + desktop, theirs = std::string("reference") + desktop;
            std::printf(
                "%s: startup clipsdocs/reference %.2f (mapped), rss clipsdocs/reference %.2f; against ours in the "
                "bare session: startup %.2f, rss %.2f\n",
                desktop + 1, report.Ratio("start-up to mapped, ms", ours, theirs),
                report.Ratio("resident after start-up, MiB", ours, theirs),
                report.Ratio("start-up to mapped, ms", ours, "clipsdocs"),
                report.Ratio("resident after start-up, MiB", ours, "clipsdocs"));
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    try {
        Bench bench(Parse(argc, argv));
        bench.WarmUp();
        const Options& o = bench.o;
        if (!o.roadsOnly && !o.firstRowsOnly)
            bench.StartUps();
        const bool all = !o.startUpOnly && !o.roadsOnly && !o.firstRowsOnly;
        if (all) {
            bench.FileDialogs();
            bench.Typing();
        }
        if (!o.startUpOnly && !o.firstRowsOnly)
            bench.RunRoads();
        if (all || o.firstRowsOnly)
            bench.FirstRowsOfMany();
        if (all)
            bench.Cycles();
        if (isatty(2))
            std::fprintf(stderr, "\r%40s\r", "");
        std::printf("%d runs of each candidate after a warm-up, interleaved; min / median / max\n\n",
                    o.roadsOnly       ? o.roadsRuns
                    : o.firstRowsOnly ? o.hugeRuns
                                      : o.runs);
        // The first rows are timed in the bare session alone.
        const std::vector<Bench::Desktop> desktops = o.roadsOnly       ? std::vector<Bench::Desktop>{}
                                                     : o.firstRowsOnly ? std::vector{Bench::Desktops().front()}
                                                                       : Bench::Desktops();
        for (const auto& desktop : desktops) {
            const std::string s = desktop.suffix;
            std::printf("%s\n", s.empty() ? "In the bare X session:" : ("In the session " + s.substr(1) + ":").c_str());
            std::vector<std::string> columns{"clipsdocs" + s, "reference" + s, "fltk" + s, "bare-xlib" + s};
            if (s.empty())
                columns.push_back("gtk-chooser");
            bench.report.Print(columns);
            std::printf("\n");
        }
        if (bench.outlivedWindow)
            std::printf("\n%d processes had not ended seconds after their window closed, and were killed\n",
                        bench.outlivedWindow);
        if (bench.scenarios.lostClicks)
            std::printf("\n%d clicks on the bar were lost and made again\n", bench.scenarios.lostClicks);
        if (bench.roads) {
            std::printf("The roads a file chosen in our dialog opens, %d rounds, from the Enter (ours) or the exec "
                        "(peers):\n",
                        bench.o.roadsRuns);
            bench.roadsReport.Print(Roads::Columns());
        }
        if (all) {
            bench.Summary();
            bench.TypingSummary();
        }
        if (all || o.firstRowsOnly)
            bench.FirstRowsSummary();
        if (bench.roads)
            bench.roads->PrintSummary(bench.roadsReport);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nbench_driver: %s\n", e.what());
        return 1;
    }
    return 0;
}
