/*
 * Packs a one-bit picture into the page or column byte layouts, checking that it fits the buffer
 * before any byte is written and leaving the bit gathering to the shared column-layout helpers.
 */
#include "bitmapconv/pixelpacking.h"

#include "common/columnlayout.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace korvex {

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
        std::array<InkRow, 8> rows{};
        for (std::size_t k = 0; k < 8; ++k)
            rows[k] = picture.row(static_cast<int>(band * 8 + k)).data();
        // Band b starts at byte W * b: a 128 x 64 picture fills 8 bands of 128 bytes, 1024 bytes
        // in all.
        gatherBand(rows, width, bytes.data() + width * band, 1);
    }
    return count;
}

std::size_t packColumns(const OneBitPicture& picture, ByteBuffer& bytes)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const std::size_t count = width * columnBytesPerColumn(picture.height());
    if (count > bytes.size())
        throw std::length_error("picture larger than the byte buffer");
    // Column layout takes every row pointer at once, one per picture row, in order from the top.
    std::vector<InkRow> rows;
    rows.reserve(static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        rows.push_back(picture.row(y).data());
    packColumnLayout(rows, width, bytes.data());
    return count;
}

} // namespace korvex
