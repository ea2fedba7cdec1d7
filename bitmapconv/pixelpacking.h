#pragma once
// Packing a one-bit picture into the bytes that a monochrome graphic LCD
// takes: page layout for screens and areas, column layout for icons. Ink is a
// set bit, background a clear one.

#include "bitmapconv/onebitpicture.h"
#include "bitmapconv/picturelimits.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvex {

// The byte count of the largest picture that loading accepts.
constexpr std::size_t kByteBufferSize = kMaxPictureBytes;

// The converter's byte buffer. A packing clears the part that it fills and
// then fills it; the bytes after that part are left as they are.
using ByteBuffer = std::array<std::uint8_t, kByteBufferSize>;

// Page layout (screens and areas): the picture is cut into bands of 8 rows
// from the top; each band takes one byte per column from left to right.
// Pixel (x, y) is bit y mod 8 (bit 0 the band's top row) of byte
// W * (y div 8) + x. Fills bytes 0 to N - 1 and returns N = W * H / 8.
// Throws std::invalid_argument when H is not a multiple of 8 and
// std::length_error when N exceeds the buffer.
std::size_t packPages(const OneBitPicture& picture, ByteBuffer& bytes);

// Column layout (icons): each column takes P = H / 8 rounded up bytes, from
// the top band down; the columns follow from left to right. Pixel (x, y) is
// bit y mod 8 of byte x * P + y div 8; the bits below the picture in a
// column's last byte are 0. Fills bytes 0 to S - 1 and returns S = W * P.
// Throws std::length_error when S exceeds the buffer.
std::size_t packColumns(const OneBitPicture& picture, ByteBuffer& bytes);

} // namespace korvex
