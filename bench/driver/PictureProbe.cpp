/*
 * Works in two stages: Locate compares a long stretch of one picture row at many offsets, and
 * Shows then checks only the few samples the constructor chose, at the offset found.
 */
#include "PictureProbe.h"

#include <algorithm>

namespace {

// A colour no window shows before it is drawn: far from grey, black and white.
bool Distinctive(uint32_t c)
{
    const int r = int(c >> 16), g = int(c >> 8 & 0xff), b = int(c & 0xff);
    // Greys have equal channels and a spread of 0. 0xc04020 has 192 - 32 = 160 and passes.
    return std::max({r, g, b}) - std::min({r, g, b}) >= 40;
}

}  // namespace

PictureProbe::PictureProbe(BmpPicture picture) : picture_(std::move(picture))
{
    // Spread over the part every candidate shows, 300 x 250 pixels at most.
    for (const auto& [x, y] : {std::pair{30, 40}, {170, 120}, {290, 60}, {60, 230}, {250, 200}, {140, 20}}) {
        // Searches up to 20 pixels to the right of each point; a point with no distinctive colour
        // there adds no sample.
        for (int dx = 0; dx < 20 && x + dx < picture_.width && y < picture_.height; ++dx)
            if (Distinctive(picture_.At(x + dx, y))) {
                samples_.push_back({x + dx, y, picture_.At(x + dx, y)});
                break;
            }
    }
}

std::optional<Offset> PictureProbe::Locate(XSession& x, Window w) const
{
    // The capture is 208 by 121, enough for picture row 40 at the largest offset, 8 and 80. The
    // picture itself must be at least 200 wide and 41 high.
    constexpr int kMaxX = 8, kMaxY = 80, kRow = 40, kWidth = 200;
    const std::vector<uint32_t> shown = x.Pixels(w, {0, 0, kWidth + kMaxX, kRow + kMaxY + 1});
    if (shown.empty())
        return std::nullopt;
    const int stride = kWidth + kMaxX;
    for (int oy = 0; oy <= kMaxY; ++oy)
        for (int ox = 0; ox <= kMaxX; ++ox) {
            bool same = true;
            for (int i = 0; i < kWidth && same; ++i)
                same = shown[size_t(oy + kRow) * stride + ox + i] == picture_.At(i, kRow);
            if (same)
                return Offset{ox, oy};
        }
    return std::nullopt;
}

bool PictureProbe::Shows(XSession& x, Window w, Offset at) const
{
    for (const Sample& s : samples_) {
        const std::optional<uint32_t> c = x.Pixel(w, at.x + s.x, at.y + s.y);
        if (!c || *c != s.colour)
            return false;
    }
    // Without samples nothing can be proved, so the answer is no.
    return !samples_.empty();
}
