// Plain value types shared by the window library and the program.
#pragma once

#include <cstdint>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clGray{128, 128, 128};

// A window handle. It stands for a top-level window of the library and is
// opaque to the program, which only passes it on.
struct HWND__;
using HWND = HWND__*;

// The show command of the shell's open call.
inline constexpr int SW_SHOWNORMAL = 1;
