/*
 * Reads a window's pixels several times over, marks those that never changed as steady, and counts
 * how many steady ones a later reading shows differently. Pixels and marks share one index, row by
 * row. Learning comes first; the comparison and the saved image rest on its result.
 */
#include "SettledPicture.h"

#include "Clock.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kFirstDrawMs = 500;  // a window just mapped has drawn nothing yet, and looks quiet
constexpr size_t kBlinkingPixels = 400;  // a text cursor's; more changing means still drawing
constexpr int kSteadyLooks = 4;
constexpr int kMostRounds = 5;
constexpr double kLookGapMs = 600;
constexpr double kQuietMs = 300;

void Wait(XSession& x, double ms)
{
    // The condition never holds, so the whole time is waited out while events go on being handled.
    x.PumpUntil(NowMs() + ms, [] { return false; });
}

}  // namespace

SettledPicture Snapshot(XSession& x, Window w)
{
    const Rect geometry = x.RootGeometry(w);
    SettledPicture s;
    s.width = geometry.width;
    s.height = geometry.height;
    s.pixels = x.Pixels(w, {0, 0, s.width, s.height});
    s.steady.assign(s.pixels.size(), true);
    return s;
}

// A blinking cursor keeps a window from ever being quiet, so what stays
// over a few looks is taken, not a quiet moment.
SettledPicture LearnSettledPicture(XSession& x, Window w, double startedAt, double limitMs, bool pingable)
{
    const double deadline = NowMs() + limitMs;
    for (int rounds = 0;;) {
        Wait(x, kFirstDrawMs);
        if (pingable)
            x.WaitIdle(w);
        else
            x.WaitQuiet(w, kQuietMs, deadline);
        SettledPicture s = Snapshot(x, w);
        s.tookMs = NowMs() - startedAt;
        const Rect whole{0, 0, s.width, s.height};
        for (int look = 1; look < kSteadyLooks; ++look) {
            Wait(x, kLookGapMs);
            const std::vector<uint32_t> again = x.Pixels(w, whole);
            // A pixel once seen to change stays out for the round; a reading cut short, such as
            // the empty one of a failed read, counts as a change.
            for (size_t i = 0; i < s.pixels.size(); ++i)
                s.steady[i] = s.steady[i] && i < again.size() && again[i] == s.pixels[i];
        }
        // The deadline is looked at only after a whole round, which waits at least 500 + 3 * 600 =
        // 2300 ms, so learning can end that much after it. A round not accepted is thrown away and
        // learnt afresh.
        if (size_t(std::count(s.steady.begin(), s.steady.end(), false)) <= kBlinkingPixels || NowMs() > deadline ||
            ++rounds == kMostRounds)
            return s;
    }
}

size_t Mismatches(XSession& x, Window w, const SettledPicture& s)
{
    // Held from the geometry to the pixels, so that no resize or drawing falls between the two.
    const XSession::Still still(x);
    const Rect geometry = x.RootGeometry(w);
    if (geometry.width != s.width || geometry.height != s.height)
        return s.pixels.size();
    const std::vector<uint32_t> now = x.Pixels(w, {0, 0, s.width, s.height});
    if (now.size() != s.pixels.size())
        return s.pixels.size();
    size_t differ = 0;
    for (size_t i = 0; i < now.size(); ++i)
        differ += s.steady[i] && now[i] != s.pixels[i];
    return differ;
}

void SavePpm(const SettledPicture& s, const std::string& path)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fprintf(out, "P6\n%d %d\n255\n", s.width, s.height);
    for (size_t i = 0; i < s.pixels.size(); ++i) {
        const uint32_t c = s.steady[i] ? s.pixels[i] : 0xff00ff;
        const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}
