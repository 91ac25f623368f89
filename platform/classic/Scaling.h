// The form's scaling rule: a form laid out for one screen resolution and
// font adapts its controls to the text height it meets at run time.
#pragma once

#include "platform/types/Types.h"

// The form font's pixel height on a screen of `screenPixelsPerInch`, for a
// font designed `designFontHeight` pixels high at `designPixelsPerInch`.
int ScaledFontHeight(int designFontHeight, int screenPixelsPerInch, int designPixelsPerInch);

// A control's size after scaling by measured/stored text height, rounded to
// the nearest pixel. Equal heights leave it as it is.
TSize ScaledControlSize(TSize size, int measuredTextHeight, int storedTextHeight);

// Windows' MulDiv: a * b / c rounded half away from zero, in 64 bits.
int MulDiv(int a, int b, int c);
