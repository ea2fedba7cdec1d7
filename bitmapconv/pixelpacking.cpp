#include "bitmapconv/pixelpacking.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace korvex {
namespace {

// The bytes of one band of 8 rows, one for each column from the left: row k
// of the band gives bit k. The bytes go step apart from out on.
void gatherBand(const std::array<const std::uint8_t*, 8>& rows, std::size_t width, std::uint8_t* out,
                std::size_t step)
{
    for (std::size_t x = 0; x < width; ++x) {
        unsigned byte = 0;
        for (unsigned k = 0; k < 8; ++k)
            byte |= unsigned{rows[k][x]} << k;
        out[x * step] = static_cast<std::uint8_t>(byte);
    }
}

} // namespace

std::size_t packPages(const OneBitPicture& picture, ByteBuffer& bytes)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    if (height % 8 != 0)
        throw std::invalid_argument("page layout needs a height that is a multiple of 8");
    const std::size_t count = width * height / 8;
    if (count > bytes.size())
        throw std::length_error("picture larger than the byte buffer");
    // Each byte is gathered from the same column of its band's 8 rows.
    for (std::size_t band = 0; band < height / 8; ++band) {
        std::array<const std::uint8_t*, 8> rows{};
        for (std::size_t k = 0; k < 8; ++k)
            rows[k] = picture.row(static_cast<int>(band * 8 + k)).data();
        gatherBand(rows, width, bytes.data() + width * band, 1);
    }
    return count;
}

std::size_t packColumns(const OneBitPicture& picture, ByteBuffer& bytes)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::size_t perColumn = (height + 7) / 8;
    const std::size_t count = width * perColumn;
    if (count > bytes.size())
        throw std::length_error("picture larger than the byte buffer");
    // Rows below the picture read as background, so the last byte of a
    // column gets 0 bits there.
    const std::vector<std::uint8_t> background(width, 0);
    for (std::size_t band = 0; band < perColumn; ++band) {
        std::array<const std::uint8_t*, 8> rows{};
        for (std::size_t k = 0; k < 8; ++k) {
            const std::size_t y = band * 8 + k;
            rows[k] = y < height ? picture.row(static_cast<int>(y)).data() : background.data();
        }
        gatherBand(rows, width, bytes.data() + band, perColumn);
    }
    return count;
}

} // namespace korvex
