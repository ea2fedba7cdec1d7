#pragma once
// A picture of W x H pixels, each ink (black, a set bit in the display bytes)
// or background (white), addressed by column and row from the top-left corner.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvex {

class OneBitPicture {
public:
    // An empty picture, 0 by 0.
    OneBitPicture() = default;
    // A picture of width x height pixels, all background. Negative sizes
    // count as 0.
    OneBitPicture(int width, int height);
    // A picture of width x height pixels from one entry per pixel, row by row
    // from the top; an entry other than 0 is ink. Throws
    // std::invalid_argument when the entries are not width x height.
    OneBitPicture(int width, int height, std::vector<std::uint8_t> ink);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Pixel (x, y): column x from the left (0 to width - 1), row y from the
    // top (0 to height - 1). A pixel outside the picture reads as background
    // and cannot be set.
    bool isInk(int x, int y) const { return inside(x, y) && ink_[index(x, y)] != 0; }
    void setInk(int x, int y, bool ink)
    {
        if (inside(x, y))
            ink_[index(x, y)] = ink ? 1 : 0;
    }

    // Row y's pixels from the left, 1 for ink and 0 for background; y must be
    // inside the picture.
    std::span<const std::uint8_t> row(int y) const
    {
        return {ink_.data() + index(0, y), static_cast<std::size_t>(width_)};
    }

    // Flips every pixel between ink and background; inverting twice gives the
    // same picture.
    void invert();

    friend bool operator==(const OneBitPicture&, const OneBitPicture&) = default;

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> ink_; // one entry per pixel, row by row from the top, 1 = ink
};

} // namespace korvex
