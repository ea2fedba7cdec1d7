/*
 * Turns page- or column-layout bytes back into a one-bit picture, refusing bytes whose count does
 * not match the given size and reading each pixel's bit by that layout's rule.
 */
#include "bitmapconv/pixelunpacking.h"

#include "common/columnlayout.h"

#include <stdexcept>

namespace korvex {
namespace {

// A negative side counts as 0, so byte counts never wrap.
std::size_t size(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

} // namespace

std::size_t pageByteCount(int width, int height) { return size(width) * (size(height) / 8); }

std::size_t columnByteCount(int width, int height) { return size(width) * columnBytesPerColumn(height); }

OneBitPicture unpackPages(std::span<const std::uint8_t> bytes, int width, int height)
{
    if (height % 8 != 0 || bytes.size() != pageByteCount(width, height))
        throw std::invalid_argument("page bytes that do not fit the picture's size");
    OneBitPicture picture(width, height);
    const std::size_t w = size(width);
    for (int y = 0; y < height; ++y) {
        // Row y reads band y / 8 at bit y % 8: pixel (5, 10) is bit 2 of byte W + 5.
        const std::uint8_t* band = bytes.data() + w * static_cast<std::size_t>(y / 8);
        const unsigned bit = static_cast<unsigned>(y % 8);
        for (int x = 0; x < width; ++x)
            picture.setInk(x, y, ((band[x] >> bit) & 1U) != 0);
    }
    return picture;
}

OneBitPicture unpackColumns(std::span<const std::uint8_t> bytes, int width, int height)
{
    if (bytes.size() != columnByteCount(width, height))
        throw std::invalid_argument("column bytes that do not fit the picture's size");
    OneBitPicture picture(width, height);
    const std::size_t perColumn = columnBytesPerColumn(height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            picture.setInk(x, y, columnLayoutInk(bytes, perColumn, x, y));
    return picture;
}

} // namespace korvex
