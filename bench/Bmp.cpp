/*
 * Reads the whole file into memory, then unpacks it row by row into one vector once the layout has
 * been accepted.
 */
#include "Bmp.h"

#include "platform/bmp/BmpFormat.h"

#include <fstream>
#include <iterator>

BmpPicture ReadBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::optional<BmpLayout> layout = ReadBmpLayout(bytes.data(), bytes.size());
    if (!layout)
        return {};
    BmpPicture p{layout->width, layout->height, std::vector<uint32_t>(size_t(layout->width) * layout->height)};
    for (int y = 0; y < p.height; ++y)
        UnpackBmpRow(bytes.data(), *layout, y, &p.pixels[size_t(y) * p.width]);
    // The top byte is cleared so that these values compare equal to XSession::Pixels, which masks
    // its own the same way.
    for (uint32_t& pixel : p.pixels)
        pixel &= 0xffffff;
    return p;
}
