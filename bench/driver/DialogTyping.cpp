/*
 * Drives an open file dialog with typed keys and takes two figures: the program's longest stall
 * while a name is typed, and the time from Enter to a folder's rows being drawn. For the second,
 * LearnFolder enters the path once and keeps the pixels that the Enter changed and that then held
 * still; EnterFolder enters it again and compares drawn frames with them. LearnFolder must come
 * first for the same candidate name, or the lookup in settled_ throws.
 */
#include "DialogTyping.h"

#include "Clock.h"
#include "Keyboard.h"
#include "Stall.h"

#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double kKeyGapMs = 50;
constexpr double kSettleMs = 3000;  // for the dialog to list a folder of 20,000 names
constexpr double kAfterTypingMs = 1000;
constexpr double kTimeoutMs = 10000;
constexpr int kBlinkLooks = 4;  // looks at the settled dialog, 600 ms apart
constexpr double kBlinkGapMs = 600;

}  // namespace

void DialogTyping::Wait(double ms, const std::function<void()>& tick)
{
    // The condition is never true, so only the deadline ends the wait; events are still handled
    // meanwhile, as they would not be in a plain sleep.
    x_.PumpUntil(
        NowMs() + ms, [] { return false; }, tick);
}

void DialogTyping::Type(const std::string& text, const std::function<void()>& tick)
{
    TypeText(x_, text, kKeyGapMs, tick);
}

// The dialog up, away from the pointer, its folder listed and its events
// handled; its name line has the focus, as every candidate's does.
Window DialogTyping::OpenSettled(const Running& r, const Candidate& c)
{
    const Window dialog = scenarios_.ShowFileDialog(r, c).window;
    x_.ParkPointer();
    Wait(kSettleMs);
    x_.WaitIdle(dialog);
    return dialog;
}

double DialogTyping::TypingStall(const Running& r, const Candidate& c, const std::string& name)
{
    const Window dialog = OpenSettled(r, c);
    StallWatch stalls(x_, r.main);
    // std::function copies its callable, so both calls pass a reference: the one object that
    // longestMs() reads is the one that is ticked.
    Type(name, std::ref(stalls));
    Wait(kAfterTypingMs, std::ref(stalls));
    scenarios_.CloseDialog(r, dialog);
    return stalls.longestMs();
}

// All of the dialog, in its own coordinates.
Rect DialogTyping::Whole(Window dialog)
{
    const Rect geometry = x_.RootGeometry(dialog);
    return {0, 0, geometry.width, geometry.height};
}

DialogTyping::Settled DialogTyping::Learn(Window dialog, const std::vector<uint32_t>& before)
{
    const Rect whole = Whole(dialog);
    const std::vector<uint32_t> settled = x_.Pixels(dialog, whole);
    std::vector<bool> changed(settled.size(), false);
    for (size_t i = 0; i < settled.size() && i < before.size(); ++i)
        changed[i] = settled[i] != before[i];
    // A text cursor blinks, on whichever line has it.
    for (int look = 1; look < kBlinkLooks; ++look) {
        Wait(kBlinkGapMs);
        const std::vector<uint32_t> again = x_.Pixels(dialog, whole);
        // A pixel once dropped never comes back: one that is black when settled and white at a
        // later look belongs to something blinking.
        for (size_t i = 0; i < settled.size() && i < again.size(); ++i)
            changed[i] = changed[i] && again[i] == settled[i];
    }
    // The bounds start inside out, so the first changed pixel sets all four, and right stays -1
    // when there is none. Changes at (10, 5) and (12, 9) give the area {10, 5, 3, 5}.
    int left = whole.width, top = whole.height, right = -1, bottom = -1;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x)
            if (changed[size_t(y) * whole.width + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        throw std::runtime_error("entering a folder's path changed nothing in the dialog");
    Settled s;
    s.area = {left, top, right - left + 1, bottom - top + 1};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            s.pixels.push_back(settled[size_t(y) * whole.width + x]);
            s.changed.push_back(changed[size_t(y) * whole.width + x]);
        }
    return s;
}

bool DialogTyping::Shows(Window dialog, const Settled& s)
{
    const std::vector<uint32_t> now = x_.Pixels(dialog, s.area);
    if (now.size() != s.pixels.size())
        return false;
    // Learn keeps at least one changed pixel or throws, so the dialog as it looked before the
    // learning Enter cannot match.
    for (size_t i = 0; i < now.size(); ++i)
        if (s.changed[i] && now[i] != s.pixels[i])
            return false;
    return true;
}

Window DialogTyping::TypeFolder(const Running& r, const Candidate& c, const std::string& folder)
{
    const Window dialog = OpenSettled(r, c);
    Type(folder);
    Wait(kAfterTypingMs);
    x_.WaitIdle(dialog);
    return dialog;
}

void DialogTyping::LearnFolder(const Running& r, const Candidate& c, const std::string& folder)
{
    const Window dialog = TypeFolder(r, c, folder);
    // Taken with the path already typed, so that the typing itself does not count as a change.
    const std::vector<uint32_t> before = x_.Pixels(dialog, Whole(dialog));
    x_.Key(XK_Return);
    Wait(kSettleMs);
    x_.WaitIdle(dialog);
    settled_[c.name] = Learn(dialog, before);
    scenarios_.CloseDialog(r, dialog);
}

std::optional<double> DialogTyping::EnterFolder(const Running& r, const Candidate& c, const std::string& folder)
{
    const Settled& settled = settled_.at(c.name);
    const Window dialog = TypeFolder(r, c, folder);
    // Each change drawn into the dialog is looked at, timed when it reached
    // us.
    double shownAt = 0;
    x_.onDrawn = [&](const TopLevel& top) {
        // Read before Shows fetches the pixels, so that the comparison's own time stays out of the
        // figure.
        const double at = NowMs();
        if (!shownAt && top.window == dialog && Shows(dialog, settled))
            shownAt = at;
    };
    const double enteredAt = x_.Key(XK_Return);
    x_.PumpUntil(enteredAt + kTimeoutMs, [&] { return shownAt != 0; });
    // The handler refers to this call's locals and must be gone before they are.
    x_.onDrawn = nullptr;
    scenarios_.CloseDialog(r, dialog);
    if (!shownAt)
        return std::nullopt;
    return shownAt - enteredAt;
}
