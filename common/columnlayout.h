#pragma once
// The layouts in which a monochrome graphic LCD takes one-bit pixels, 8 rows
// to a byte, bit 0 the band's top row. Column layout (icons and the
// characters of a Korvex font table): each column takes P = height / 8
// rounded up bytes, from the top band down, and the columns follow from left
// to right, so pixel (x, y) is bit y mod 8 of byte x * P + y div 8; the bits
// below the picture in a column's last byte are 0. Packing and reading this
// layout happen here only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvex {

// Bytes a column of that many rows takes: P.
constexpr std::size_t columnBytesPerColumn(int height)
{
    return height > 0 ? (static_cast<std::size_t>(height) + 7) / 8 : 0;
}

// One row of pixels, one byte each from the left: nonzero is ink.
using InkRow = const std::uint8_t*;

// The bytes of one band of 8 rows, one for each of width columns from the
// left: row k of the band gives bit k. The bytes go step apart from out on.
// Inline, so that the compiler turns a call with step 1 (page packing) into
// vector code.
inline void gatherBand(const std::array<InkRow, 8>& rows, std::size_t width, std::uint8_t* out, std::size_t step)
{
    for (std::size_t x = 0; x < width; ++x) {
        unsigned byte = 0;
        for (unsigned k = 0; k < 8; ++k)
            byte |= (rows[k][x] != 0 ? 1U : 0U) << k;
        out[x * step] = static_cast<std::uint8_t>(byte);
    }
}

// Packs the rows (their count is the height) of width pixels each in column
// layout into out, which must hold width x P bytes.
void packColumnLayout(std::span<const InkRow> rows, std::size_t width, std::uint8_t* out);

// Whether pixel (x, y) is set in bytes of column layout of bytesPerColumn
// bytes a column; a pixel that the bytes do not reach is background.
bool columnLayoutInk(std::span<const std::uint8_t> bytes, std::size_t bytesPerColumn, int x, int y);

} // namespace korvex
