#include "common/columnlayout.h"

#include <vector>

namespace korvex {

void packColumnLayout(std::span<const InkRow> rows, std::size_t width, std::uint8_t* out)
{
    if (width == 0)
        return; // no columns, no bytes: out may then be null
    const std::size_t height = rows.size();
    const std::size_t perColumn = (height + 7) / 8;
    // Rows below the picture read as background, so the last byte of a
    // column gets 0 bits there.
    const std::vector<std::uint8_t> background(width, 0);
    for (std::size_t band = 0; band < perColumn; ++band) {
        std::array<InkRow, 8> bandRows{};
        for (std::size_t k = 0; k < 8; ++k) {
            const std::size_t y = band * 8 + k;
            bandRows[k] = y < height ? rows[y] : background.data();
        }
        gatherBand(bandRows, width, out + band, perColumn);
    }
}

bool columnLayoutInk(std::span<const std::uint8_t> bytes, std::size_t bytesPerColumn, int x, int y)
{
    if (x < 0 || y < 0 || static_cast<std::size_t>(y) >= bytesPerColumn * 8)
        return false;
    const std::size_t at = static_cast<std::size_t>(x) * bytesPerColumn + static_cast<std::size_t>(y) / 8;
    return at < bytes.size() && ((bytes[at] >> (y % 8)) & 1U) != 0;
}

} // namespace korvex
