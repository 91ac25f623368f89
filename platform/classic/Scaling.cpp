/*
 * Scales font heights and control sizes through one rounding division, returning the input
 * untouched when both measures agree.
 */
#include "platform/classic/Scaling.h"

#include <cstdint>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t n = product < 0 ? -product : product;
    const std::int64_t d = c < 0 ? -static_cast<std::int64_t>(c) : c;
    // Working on magnitudes makes halves round away from zero: for -5 * 1 / 2, n is 5, d is 2, q
    // is 3 and the result -3.
    const std::int64_t q = (n + d / 2) / d;
    return static_cast<int>(negative ? -q : q);
}

int ScaledFontHeight(int designFontHeight, int screenPixelsPerInch, int designPixelsPerInch)
{
    if (screenPixelsPerInch == designPixelsPerInch)
        return designFontHeight;
    return MulDiv(designFontHeight, screenPixelsPerInch, designPixelsPerInch);
}

TSize ScaledControlSize(TSize size, int measuredTextHeight, int storedTextHeight)
{
    // A stored height of zero or less cannot serve as a divisor, so the size stays.
    if (measuredTextHeight == storedTextHeight || storedTextHeight <= 0)
        return size;
    return {MulDiv(size.Width, measuredTextHeight, storedTextHeight),
            MulDiv(size.Height, measuredTextHeight, storedTextHeight)};
}
