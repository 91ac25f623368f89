#include "FirstRows.h"

#include "Clock.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double kSettleLimitMs = 120000;  // a million names sorted by the slowest candidate
constexpr double kFirstDrawMs = 500;  // a window just mapped has drawn nothing yet, and looks quiet
constexpr size_t kBlinkingPixels = 400;  // a text cursor's; more changing means still listing
constexpr int kSteadyLooks = 4;
constexpr int kMostLooks = 5;
constexpr double kMissMs = 10000;
constexpr double kLookGapMs = 600;
constexpr double kAfterCloseMs = 1500;  // for memory given back on a thread of the program's

}  // namespace

// Looked at until no more than a cursor changes over a few looks (a blinking
// cursor keeps a window from ever being quiet).
FirstRows::Settled FirstRows::LearnWindow(Window dialog, double openedAt)
{
    const double deadline = NowMs() + kSettleLimitMs;
    for (int looks = 0;;) {
        x_.PumpUntil(NowMs() + kFirstDrawMs, [] { return false; });
        x_.WaitIdle(dialog);
        const Rect geometry = x_.RootGeometry(dialog);
        Settled s;
        s.tookMs = NowMs() - openedAt;
        s.width = geometry.width;
        s.height = geometry.height;
        const Rect whole{0, 0, s.width, s.height};
        s.pixels = x_.Pixels(dialog, whole);
        s.steady.assign(s.pixels.size(), true);
        for (int look = 1; look < kSteadyLooks; ++look) {
            x_.PumpUntil(NowMs() + kLookGapMs, [] { return false; });
            const std::vector<uint32_t> again = x_.Pixels(dialog, whole);
            for (size_t i = 0; i < s.pixels.size(); ++i)
                s.steady[i] = s.steady[i] && i < again.size() && again[i] == s.pixels[i];
        }
        // A window that never stops changing (an animation) is taken as it is.
        if (size_t(std::count(s.steady.begin(), s.steady.end(), false)) <= kBlinkingPixels || NowMs() > deadline ||
            ++looks == kMostLooks)
            return s;
    }
}

bool FirstRows::Shows(Window dialog, const Settled& s)
{
    const XSession::Still still(x_);
    const Rect geometry = x_.RootGeometry(dialog);
    if (geometry.width != s.width || geometry.height != s.height)
        return false;
    const std::vector<uint32_t> now = x_.Pixels(dialog, {0, 0, s.width, s.height});
    if (now.size() != s.pixels.size())
        return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (s.steady[i] && now[i] != s.pixels[i])
            return false;
    return true;
}

std::optional<double> FirstRows::TimeShown(const pid_t& pid, Window besides, const Settled& s,
                                           const std::function<double()>& start)
{
    double shownAt = 0;
    x_.onDrawn = [&](const TopLevel& top) {
        const double at = NowMs();
        if (!shownAt && top.pid == pid && top.window != besides && !top.overrideRedirect && Shows(top.window, s))
            shownAt = at;
    };
    const double from = start();
    // Well past the time it took to settle when learnt; a picture never
    // seen again is not waited for as long as a million names may take.
    const double limit = std::min(kSettleLimitMs, kMissMs + 3 * s.tookMs);
    x_.PumpUntil(from + limit, [&] { return shownAt != 0; });
    x_.onDrawn = nullptr;
    if (!shownAt)
        return std::nullopt;
    return shownAt - from;
}

void FirstRows::Learn(const Running& r, const Candidate& c, const std::string& key)
{
    const Scenarios::ShownDialog shown = scenarios_.ShowFileDialog(r, c);
    x_.ParkPointer();
    settled_[key] = LearnWindow(shown.window, shown.clickedAt);
    scenarios_.CloseDialog(r, shown.window);
}

FirstRows::Sample FirstRows::Measure(const Running& r, const Candidate& c, const std::string& key)
{
    Window dialog = 0;
    const std::optional<double> ms = TimeShown(r.started.pid, r.main, settled_.at(key), [&] {
        const Scenarios::ShownDialog shown = scenarios_.ShowFileDialog(r, c);
        dialog = shown.window;
        x_.ParkPointer();
        return shown.clickedAt;
    });
    Sample sample;
    sample.firstRowsMs = ms;
    x_.WaitIdle(dialog);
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
        Stop(started.pid);
        throw std::runtime_error(argv.front() + " showed no window");
    }
    settled_[key] = LearnWindow(found->window, started.execAt);
    Stop(started.pid);
    x_.PumpUntil(NowMs() + 10000, [&] { return !x_.HasWindowsOf(started.pid); });
}

std::optional<double> FirstRows::MeasureChooser(const std::vector<std::string>& argv, const std::string& folder,
                                                const std::string& key)
{
    pid_t pid = -1;
    const std::optional<double> ms = TimeShown(pid, 0, settled_.at(key), [&] {
        const Started started = Launch(argv, folder);
        pid = started.pid;
        return started.execAt;
    });
    Stop(pid);
    x_.PumpUntil(NowMs() + 10000, [&] { return !x_.HasWindowsOf(pid); });
    return ms;
}
