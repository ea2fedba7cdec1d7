/*
 * Draws small hexadecimal digits for font-sheet labels from a 16-entry table holding five 3-bit
 * rows for each digit. tinyDigitInk answers for one pixel, and drawTinyHex uses it to draw a
 * number digit by digit, most significant digit first, adding ink only and never clearing pixels.
 */
#include "show/tinydigits.h"

#include <array>
#include <cstdint>

namespace korvex {
namespace {

// Five rows a digit, top first; bit 2 of a row is its left column.
constexpr std::array<std::array<std::uint8_t, 5>, 16> kDigits = {{
    {0b111, 0b101, 0b101, 0b101, 0b111}, // 0
    {0b010, 0b110, 0b010, 0b010, 0b111}, // 1
    {0b111, 0b001, 0b111, 0b100, 0b111}, // 2
    {0b111, 0b001, 0b011, 0b001, 0b111}, // 3
    {0b101, 0b101, 0b111, 0b001, 0b001}, // 4
    {0b111, 0b100, 0b111, 0b001, 0b111}, // 5
    {0b111, 0b100, 0b111, 0b101, 0b111}, // 6
    {0b111, 0b001, 0b010, 0b010, 0b010}, // 7
    {0b111, 0b101, 0b111, 0b101, 0b111}, // 8
    {0b111, 0b101, 0b111, 0b001, 0b111}, // 9
    {0b010, 0b101, 0b111, 0b101, 0b101}, // A
    {0b110, 0b101, 0b110, 0b101, 0b110}, // B
    {0b011, 0b100, 0b100, 0b100, 0b011}, // C
    {0b110, 0b101, 0b101, 0b101, 0b110}, // D
    {0b111, 0b100, 0b111, 0b100, 0b111}, // E
    {0b111, 0b100, 0b110, 0b100, 0b100}, // F
}};

} // namespace

bool tinyDigitInk(int value, int x, int y)
{
    // Any value or coordinate outside the table reads as background, so callers need no range
    // checks of their own.
    if (value < 0 || value > 15 || x < 0 || x >= kTinyDigitWidth || y < 0 || y >= kTinyDigitHeight)
        return false;
    // The left column is bit 2, so for digit 1, row 0 (0b010): x 1 shifts by 1 and gives ink,
    // while x 0 shifts by 2 and gives none.
    return ((kDigits[static_cast<std::size_t>(value)][static_cast<std::size_t>(y)] >> (kTinyDigitWidth - 1 - x)) & 1U) != 0;
}

void drawTinyHex(OneBitPicture& picture, int left, int top, unsigned value, int digits)
{
    for (int d = 0; d < digits; ++d) {
        const int shift = 4 * (digits - 1 - d);
        // Positions whose shift would reach 32 or more draw 0, so more digits than the value has
        // gives leading zeros; 0x1F with 3 digits draws 0, 1 and F.
        const int digit = shift < 32 ? static_cast<int>((value >> shift) & 0xFU) : 0;
        // Each digit starts 4 columns after the previous one: 3 wide plus 1 blank column.
        const int x0 = left + d * (kTinyDigitWidth + kTinyDigitSpacing);
        for (int y = 0; y < kTinyDigitHeight; ++y)
            for (int x = 0; x < kTinyDigitWidth; ++x)
                if (tinyDigitInk(digit, x, y))
                    picture.setInk(x0 + x, top + y, true);
    }
}

} // namespace korvex
