// The layout of an uncompressed 24-bit BMP, the format of our pictures, read
// straight from its bytes. The general image decoders can read it too, but
// they are many times slower and ask every installed image plugin first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct BmpLayout {
    int width = 0;
    int height = 0;  // rows are stored bottom row first
    size_t pixelOffset = 0;
    size_t stride = 0;  // bytes a stored row takes, padded to four
};

// The layout, when the bytes are a complete uncompressed 24-bit BMP.
std::optional<BmpLayout> ReadBmpLayout(const unsigned char* data, size_t size);

// Row y, counted from the top, as 0xffRRGGBB words.
void UnpackBmpRow(const unsigned char* data, const BmpLayout& layout, int y, uint32_t* out);
