/*
 * Makes pictures whose negative sizes count as 0 and whose ink is held one byte per pixel, always
 * 0 or 1, and flips every pixel for invert.
 */
#include "bitmapconv/onebitpicture.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

namespace korvex {

OneBitPicture::OneBitPicture(int width, int height)
    : width_(width > 0 ? width : 0)
    , height_(height > 0 ? height : 0)
    , ink_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0)
{
}

OneBitPicture::OneBitPicture(int width, int height, std::vector<std::uint8_t> ink)
    : width_(width > 0 ? width : 0)
    , height_(height > 0 ? height : 0)
    , ink_(std::move(ink))
{
    if (ink_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        throw std::invalid_argument("one entry per pixel needed");
    // Keeping each entry 0 or 1 makes invert's XOR a true flip and lets == compare ink alone.
    for (auto& pixel : ink_)
        pixel = pixel != 0;
}

void OneBitPicture::invert()
{
    for (auto& pixel : ink_)
        pixel ^= 1;
}

} // namespace korvex
