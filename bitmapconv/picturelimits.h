#pragma once
// The largest picture that any load accepts, declared once: every other limit
// (the byte buffer of a converted picture, the readers' decoding limits, the
// fuzz targets' input lengths) is derived from it.

#include <cstddef>

namespace korvex {

constexpr int kMaxPictureWidth = 240;
constexpr int kMaxPictureHeight = 128;

// The bytes of the largest picture at one bit per pixel (8 rows or 8 columns
// a byte, whichever layout).
constexpr std::size_t kMaxPictureBytes = std::size_t{kMaxPictureWidth} * kMaxPictureHeight / 8;

} // namespace korvex
