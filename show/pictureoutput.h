#pragma once
// A one-bit picture as a file or as text for a terminal.

#include "bitmapconv/onebitpicture.h"

#include <string>

namespace korvex {

// The picture enlarged factor times (1 to kMaxScale) in both directions,
// each pixel becoming a square of factor x factor pixels. Throws
// std::invalid_argument for another factor.
constexpr int kMaxScale = 16;
OneBitPicture scaled(const OneBitPicture& picture, int factor);

// A raw PBM (P4): "P4", width, height, then the rows from the top, 8 pixels
// a byte from the left, bit 7 first, each row padded to a whole byte; a set
// bit is ink (black).
std::string toPbm(const OneBitPicture& picture);

// A PNG of 1-bit greyscale: ink black, background white. Throws
// std::runtime_error when the encoder fails (a picture without pixels).
std::string toPng(const OneBitPicture& picture);

// The picture in UTF-8 text for a terminal: each line of text holds two rows
// of pixels, each character one column of them, as a half block (U+2580
// upper, U+2584 lower), a full block (U+2588) or a space. Ink is the filled
// part; invert fills the background instead (for dark text on a light
// terminal). Below an odd last row nothing is filled. Each line ends in "\n".
std::string toHalfBlocks(const OneBitPicture& picture, bool invert);

} // namespace korvex
