#include "Bmp.h"

#include <fstream>
#include <iterator>

namespace {

uint32_t Le32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

BmpPicture ReadBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24 || Le32(b, 30) != 0)
        return {};
    BmpPicture p;
    p.width = int(Le32(b, 18));
    p.height = int(Le32(b, 22));
    if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384)
        return {};
    const size_t stride = (size_t(p.width) * 3 + 3) & ~size_t(3);
    const size_t offset = Le32(b, 10);
    if (b.size() < offset + stride * p.height)
        return {};
    p.pixels.resize(size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        const unsigned char* row = &b[offset + stride * (p.height - 1 - y)];
        for (int x = 0; x < p.width; ++x)
            p.pixels[size_t(y) * p.width + x] = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    }
    return p;
}
