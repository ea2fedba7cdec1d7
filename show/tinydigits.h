#pragma once
// A pixel font of the sixteen hexadecimal digits, 3 pixels wide and 5 high,
// for the labels of a font sheet.

#include "bitmapconv/onebitpicture.h"

namespace korvex {

constexpr int kTinyDigitWidth = 3;
constexpr int kTinyDigitHeight = 5;
constexpr int kTinyDigitSpacing = 1; // blank columns between two digits

// The width of a number of digits, spacing included.
constexpr int tinyTextWidth(int digits) { return digits <= 0 ? 0 : digits * (kTinyDigitWidth + kTinyDigitSpacing) - kTinyDigitSpacing; }

// Pixel (x, y) of digit value (0 to 15): x 0 to 2 from the left, y 0 to 4
// from the top; anything outside is background.
bool tinyDigitInk(int value, int x, int y);

// Draws value as digits upper-case hexadecimal digits (leading zeros
// included) with its top-left corner at (left, top), as ink.
void drawTinyHex(OneBitPicture& picture, int left, int top, unsigned value, int digits);

} // namespace korvex
