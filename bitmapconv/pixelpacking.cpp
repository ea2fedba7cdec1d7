#include "pixelpacking.h"

#include <algorithm>
#include <stdexcept>

namespace korvex {

std::size_t packPages(const OneBitPicture& picture, BMarray& bytes)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    if (height % 8 != 0)
        throw std::invalid_argument("page layout needs a height that is a multiple of 8");
    const std::size_t count = width * height / 8;
    if (count > bytes.size())
        throw std::length_error("picture larger than the byte buffer");
    std::fill_n(bytes.begin(), count, std::uint8_t{0});
    // Each byte is gathered from its 8 rows in a register and stored once;
    // the bits are or-ed in without a branch, which noise would defeat.
    for (std::size_t band = 0; band < height / 8; ++band) {
        for (std::size_t x = 0; x < width; ++x) {
            unsigned byte = 0;
            for (unsigned k = 0; k < 8; ++k)
                byte |= unsigned{picture.isInk(static_cast<int>(x), static_cast<int>(band * 8 + k))} << k;
            bytes[width * band + x] = static_cast<std::uint8_t>(byte);
        }
    }
    return count;
}

std::size_t packColumns(const OneBitPicture& picture, BMarray& bytes)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::size_t perColumn = (height + 7) / 8;
    const std::size_t count = width * perColumn;
    if (count > bytes.size())
        throw std::length_error("picture larger than the byte buffer");
    std::fill_n(bytes.begin(), count, std::uint8_t{0});
    // Rows below the picture read as background, so the last byte of a
    // column gets 0 bits there.
    for (std::size_t x = 0; x < width; ++x) {
        for (std::size_t band = 0; band < perColumn; ++band) {
            unsigned byte = 0;
            for (unsigned k = 0; k < 8; ++k)
                byte |= unsigned{picture.isInk(static_cast<int>(x), static_cast<int>(band * 8 + k))} << k;
            bytes[x * perColumn + band] = static_cast<std::uint8_t>(byte);
        }
    }
    return count;
}

} // namespace korvex
