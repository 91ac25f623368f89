// Reads an uncompressed 24-bit BMP, the format of our picture, into plain
// pixels. Enough for the benchmark's own programs; not a general decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first

    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool Empty() const { return pixels.empty(); }
};

// An empty picture when the file is missing or not such a BMP.
BmpPicture ReadBmp(const std::string& path);
