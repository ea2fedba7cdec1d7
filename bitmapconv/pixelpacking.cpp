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
    // Each pixel's bit is or-ed in without a branch: noise would defeat the
    // branch predictor on every other pixel.
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            bytes[width * (y / 8) + x] |= static_cast<std::uint8_t>(
                unsigned{picture.isInk(static_cast<int>(x), static_cast<int>(y))} << (y % 8));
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
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            bytes[x * perColumn + y / 8] |= static_cast<std::uint8_t>(
                unsigned{picture.isInk(static_cast<int>(x), static_cast<int>(y))} << (y % 8));
    return count;
}

} // namespace korvex
