// What a window shows once it has settled, learnt once, and whether a later
// frame shows the same. Pixels that change while it is settled (a text
// cursor blinking) are left out of the comparison.
#pragma once

#include "XSession.h"

#include <string>
#include <vector>

struct SettledPicture {
    int width = 0, height = 0;
    double tookMs = 0;  // from the window's start to the settled picture, at most
    std::vector<uint32_t> pixels;
    std::vector<bool> steady;
};

// Looks at the window until no more than a cursor's worth of pixels change
// over a few looks, or until `limitMs` has passed (a window that never
// stops changing is taken as it is then). `startedAt` is a NowMs() time.
// A window whose program does not answer _NET_WM_PING (xterm takes any
// WM_PROTOCOLS message for its close box) is not pinged but let go quiet.
SettledPicture LearnSettledPicture(XSession& x, Window w, double startedAt, double limitMs, bool pingable = true);

// How many of the picture's steady pixels the window shows otherwise now,
// all read at one moment; the whole picture's count when its size differs.
size_t Mismatches(XSession& x, Window w, const SettledPicture& s);
inline bool ShowsSettled(XSession& x, Window w, const SettledPicture& s) { return Mismatches(x, w, s) == 0; }

// The window's pixels now, as a picture of their own (all steady).
SettledPicture Snapshot(XSession& x, Window w);
// Written as a binary PPM, to be looked at when a picture is never seen
// again; the pixels that blink are painted magenta.
void SavePpm(const SettledPicture& s, const std::string& path);
