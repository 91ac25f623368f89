#include "platform/bmp/BmpFormat.h"

#include <bit>
#include <cstring>

namespace {

uint32_t Le32(const unsigned char* b) { return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24; }
uint16_t Le16(const unsigned char* b) { return uint16_t(b[0] | b[1] << 8); }

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(const unsigned char* data, size_t size)
{
    // File header (14 bytes), then an info header of at least 40.
    constexpr size_t kHeaders = 14 + 40;
    constexpr int kLargest = 1 << 14;
    if (size < kHeaders || data[0] != 'B' || data[1] != 'M' || Le32(data + 14) < 40)
        return std::nullopt;
    const auto width = int32_t(Le32(data + 18));
    const auto height = int32_t(Le32(data + 22));
    // One plane, 24 bits, BI_RGB; a negative height (top row first) is not ours.
    if (Le16(data + 26) != 1 || Le16(data + 28) != 24 || Le32(data + 30) != 0)
        return std::nullopt;
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest)
        return std::nullopt;
    BmpLayout layout{width, height, Le32(data + 10), (size_t(width) * 3 + 3) & ~size_t(3)};
    if (layout.pixelOffset < kHeaders || layout.pixelOffset > size ||
        (size - layout.pixelOffset) / layout.stride < size_t(height))
        return std::nullopt;
    return layout;
}

void UnpackBmpRow(const unsigned char* data, const BmpLayout& layout, int y, uint32_t* out)
{
    const unsigned char* p = data + layout.pixelOffset + layout.stride * size_t(layout.height - 1 - y);
    const int width = layout.width;  // held apart: `out` could alias an int
    int x = 0;
    // A stored pixel is blue, green, red: read little-endian, those bytes are
    // 0xRRGGBB. Four pixels are three whole words, taken apart with shifts.
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4, p += 12) {
            uint32_t w[3];
            std::memcpy(w, p, sizeof w);
            out[x] = 0xff000000u | (w[0] & 0xffffffu);
            out[x + 1] = 0xff000000u | w[0] >> 24 | (w[1] & 0xffffu) << 8;
            out[x + 2] = 0xff000000u | w[1] >> 16 | (w[2] & 0xffu) << 16;
            out[x + 3] = 0xff000000u | w[2] >> 8;
        }
    }
    for (; x < width; ++x, p += 3)
        out[x] = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
