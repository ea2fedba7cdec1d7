#pragma once
// The way back from display bytes to a one-bit picture: page layout for
// screens and areas, column layout for icons (see pixelpacking.h for both
// layouts). Unpacking what packing made gives the picture packed.

#include "bitmapconv/onebitpicture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvex {

// The bytes a picture of width x height takes in page layout (height a
// multiple of 8) and in column layout.
std::size_t pageByteCount(int width, int height);
std::size_t columnByteCount(int width, int height);

// Pixel (x, y) is ink when bit y mod 8 of byte W * (y div 8) + x is set.
// Throws std::invalid_argument when height is not a multiple of 8 or bytes
// is not pageByteCount(width, height) long.
OneBitPicture unpackPages(std::span<const std::uint8_t> bytes, int width, int height);

// Pixel (x, y) is ink when bit y mod 8 of byte x * P + (y div 8) is set, P =
// height / 8 rounded up; the bits below the picture are not read. Throws
// std::invalid_argument when bytes is not columnByteCount(width, height) long.
OneBitPicture unpackColumns(std::span<const std::uint8_t> bytes, int width, int height);

} // namespace korvex
