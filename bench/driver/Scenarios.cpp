#include "Scenarios.h"

#include "Clock.h"
#include "Stall.h"

#include <stdexcept>

namespace {

// Where the commands are, from the top left of the client area: the bar is
// as tall as the picture's offset, "Файл" comes first and the first command
// right after it, whatever the font; a drop-down's first item is its top row.
constexpr int kFileMenuX = 15;
constexpr int kFirstCommandX = 80;
constexpr int kFirstItemX = 30, kFirstItemY = 12;
constexpr double kTimeoutMs = 10000;
constexpr int kClickAttempts = 3;
constexpr double kLostClickMs = 3000;
// How long a window must have drawn nothing to count as settled.
constexpr double kQuietMs = 300;

}  // namespace

const TopLevel* Scenarios::FindWindow(pid_t pid, bool overrideRedirect, Window besides, double timeoutMs,
                                      const std::function<void()>& tick)
{
    const TopLevel* found = nullptr;
    x_.PumpUntil(
        NowMs() + timeoutMs,
        [&] {
            for (const TopLevel* top : x_.ViewableOf(pid, overrideRedirect))
                if (top->window != besides) {
                    found = top;
                    return true;
                }
            return false;
        },
        tick);
    return found;
}

const TopLevel& Scenarios::WaitForWindow(pid_t pid, bool overrideRedirect, Window besides, const char* what)
{
    const TopLevel* found = FindWindow(pid, overrideRedirect, besides, kTimeoutMs);
    if (!found)
        throw std::runtime_error(std::string("no ") + what + " appeared");
    return *found;
}

void Scenarios::WaitClosed(pid_t pid, Window w)
{
    const bool ok = x_.PumpUntil(NowMs() + kTimeoutMs, [&] {
        for (const TopLevel* top : x_.ViewableOf(pid, false))
            if (top->window == w)
                return false;
        return true;
    });
    if (!ok)
        throw std::runtime_error("a dialog did not close");
}

Offset Scenarios::LearnPicture(Window w)
{
    std::optional<Offset> at;
    x_.PumpUntil(NowMs() + kTimeoutMs, [&] { return bool(at = probe_.Locate(x_, w)); });
    if (!at)
        throw std::runtime_error("the window never showed the picture");
    return *at;
}

// What a settled window shows, learnt once: where its picture is, its bar
// and its bottom rows. Read only once the window has drawn nothing for a
// while, and taken when two such readings agree: read any earlier (a window
// not yet fitted to its frame, its bottom rows not drawn yet) and every
// frame of the later start-ups would be judged against a passing one.
void Scenarios::LearnSettled(Window w, Candidate& c)
{
    const double deadline = NowMs() + kTimeoutMs;
    c.picture = LearnPicture(w);
    std::optional<Rect> geometry;
    std::vector<uint32_t> bar, bottom;
    for (;;) {
        x_.WaitIdle(w);
        x_.WaitQuiet(w, kQuietMs, deadline);
        const XSession::Still still(x_);
        const Rect now = x_.RootGeometry(w);
        const std::optional<Offset> at = probe_.Locate(x_, w);
        if (at && geometry && now.width == geometry->width && now.height == geometry->height && at->x == c.picture->x &&
            at->y == c.picture->y && Bar(w, c) == bar && Bottom(w) == bottom) {
            c.bar = std::move(bar);
            c.bottom = std::move(bottom);
            return;
        }
        if (NowMs() > deadline)
            throw std::runtime_error(c.name + "'s window never settled");
        if (at)
            c.picture = at;
        geometry = now;
        bar = Bar(w, c);
        bottom = Bottom(w);
    }
}

// The strip above the picture, as wide as every candidate's window: the
// menu bar, where there is one.
std::vector<uint32_t> Scenarios::Bar(Window w, const Candidate& c)
{
    constexpr int kWidth = 300;
    return c.picture->y > 0 ? x_.Pixels(w, {0, 0, kWidth, c.picture->y}) : std::vector<uint32_t>{};
}

// The window's bottom rows: drawn last of a frame, as a frame reaches the
// server in bands from the top down.
std::vector<uint32_t> Scenarios::Bottom(Window w)
{
    constexpr int kWidth = 300, kRows = 3;
    return x_.Pixels(w, {0, x_.RootGeometry(w).height - kRows, kWidth, kRows});
}

bool Scenarios::ShowsAll(Window w, const Candidate& c) { return probe_.Shows(x_, w, *c.picture) && Bar(w, c) == c.bar; }

Running Scenarios::Start(Candidate& c, const std::string& folder)
{
    Running r;
    double paintedAt = 0;
    // Each change drawn before the finished frame is looked at, all of it at
    // one moment of the screen: a frame drawn to its bottom rows without the
    // picture or the bar is counted; one still coming down in bands is not.
    // Frames drawn faster than the driver reads them are seen together.
    x_.onDrawn = [&](const TopLevel& top) {
        if (paintedAt || !c.picture || top.pid != r.started.pid)
            return;
        const XSession::Still still(x_);
        const bool drawnToTheBottom = Bottom(top.window) == c.bottom;
        if (ShowsAll(top.window, c))
            paintedAt = NowMs();
        else if (drawnToTheBottom)
            ++r.halfBuiltFrames;
    };
    r.started = Launch(c.argv, folder, c.environment);
    const TopLevel& main = WaitForWindow(r.started.pid, false, 0, "main window");
    r.main = main.window;
    r.mappedMs = main.viewableAt - r.started.execAt;
    if (c.picture && !paintedAt && ShowsAll(r.main, c))
        paintedAt = NowMs();
    if (!c.picture)
        LearnSettled(r.main, c);
    else if (!x_.PumpUntil(NowMs() + kTimeoutMs, [&] { return paintedAt != 0; }))
        throw std::runtime_error(c.name + " never showed its picture");
    x_.onDrawn = nullptr;
    r.paintedMs = paintedAt ? paintedAt - r.started.execAt : 0;
    x_.WaitIdle(r.main);
    r.memory = MemoryOf(r.started.pid);
    return r;
}

void Scenarios::End(const Running& r)
{
    Stop(r.started.pid);
    // The next window must not appear under the pointer: a program learns
    // where the pointer is only when it moves.
    x_.ParkPointer();
    x_.PumpUntil(NowMs() + kTimeoutMs, [&] { return !x_.HasWindowsOf(r.started.pid); });
}

double Scenarios::CloseToReaped(const Running& r)
{
    x_.WaitIdle(r.main);
    const double asked = NowMs();
    x_.Close(r.main);
    const double reaped = Reaped(r.started.pid, kTimeoutMs);
    if (reaped < 0) {
        End(r);
        return -1;
    }
    x_.ParkPointer();
    x_.PumpUntil(NowMs() + kTimeoutMs, [&] { return !x_.HasWindowsOf(r.started.pid); });
    return reaped - asked;
}

double Scenarios::OpenMessageDialog(const Running& r, const Candidate& c)
{
    const int barY = c.picture->y / 2;
    // Now and then, over a thousand rounds, a click lands while the window
    // manager still hands the focus back from the last dialog and is lost;
    // it is then made again, and timed from the click that worked.
    const TopLevel* dialog = nullptr;
    double clickedAt = 0;
    for (int attempt = 0; attempt < kClickAttempts && !dialog; ++attempt) {
        x_.MovePointer(r.main, kFirstCommandX + attempt, barY);
        x_.WaitIdle(r.main);
        clickedAt = x_.Click(r.main, kFirstCommandX + attempt, barY);
        dialog = FindWindow(r.started.pid, false, r.main, kLostClickMs);
        lostClicks += dialog ? 0 : 1;
    }
    if (!dialog)
        throw std::runtime_error(c.name + " opened no message dialog");
    const double ms = dialog->viewableAt - clickedAt;
    const Window w = dialog->window;
    x_.Close(w);
    WaitClosed(r.started.pid, w);
    x_.WaitIdle(r.main);
    return ms;
}

Scenarios::ShownDialog Scenarios::ShowFileDialog(const Running& r, const Candidate& c,
                                                 const std::function<void()>& tick)
{
    x_.Click(r.main, kFileMenuX, c.picture->y / 2);
    const Window menu = WaitForWindow(r.started.pid, true, 0, "drop-down menu").window;
    x_.MovePointer(menu, kFirstItemX, kFirstItemY);
    x_.WaitIdle(r.main);
    const double clickedAt = x_.Click(menu, kFirstItemX, kFirstItemY);
    const TopLevel* dialog = FindWindow(r.started.pid, false, r.main, kTimeoutMs, tick);
    if (!dialog)
        throw std::runtime_error(c.name + " showed no file dialog");
    return {dialog->window, dialog->viewableAt - clickedAt, clickedAt};
}

void Scenarios::CloseDialog(const Running& r, Window dialog)
{
    x_.Close(dialog);
    WaitClosed(r.started.pid, dialog);
}

FileDialogSample Scenarios::OpenFileDialog(const Running& r, const Candidate& c, double watchMs)
{
    // The main window is pinged over and over from the click on.
    StallWatch stalls(x_, r.main);
    const ShownDialog dialog = ShowFileDialog(r, c, std::ref(stalls));
    x_.PumpUntil(
        dialog.clickedAt + watchMs, [] { return false; }, std::ref(stalls));
    CloseDialog(r, dialog.window);
    return {dialog.mappedMs, stalls.longestMs()};
}

void Scenarios::LeaveDialogIn(Candidate& c, const std::string& folder)
{
    const Running r = Start(c, folder);
    OpenFileDialog(r, c, 0);
    End(r);
}
