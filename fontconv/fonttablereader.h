#pragma once
// Reading a Korvex font table back from its bytes, as the conversion writes
// it (fontconversion.h):
//
//   header       type (81 fixed-width, 82 variable-width; 89 and 8A when the
//                first character is not the space), character count, width
//                (0 for a variable-width font), height, and for 89 and 8A
//                the pair 06 and the first character's code
//   offsets      variable-width only: one 16-bit entry per character, low
//                byte first, the distance from the first offset byte to the
//                character's record
//   records      fixed-width: width x bytesPerColumn bytes a character;
//                variable-width: the character's width w, then
//                w x bytesPerColumn bytes
//
// A character's bytes run column by column from the left; each column takes
// bytesPerColumn = (height + 7) / 8 bytes from the top down, bit 0 of a byte
// its top row.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvex {

struct FontGlyph {
    int code = 0;  // the character's code
    int width = 0; // its pixel columns
    std::vector<std::uint8_t> bytes; // width x bytesPerColumn, column by column

    // Pixel (x, y) of the character; outside it, background.
    bool isInk(int x, int y, int bytesPerColumn) const;
};

struct KorvexFontTable {
    bool fixedWidth = true;
    int firstCode = 32;
    int width = 0; // from the header: 0 for a variable-width font
    int height = 0;
    int bytesPerColumn = 0;
    std::vector<FontGlyph> glyphs; // in table order, codes from firstCode on

    // The widest character's width (the header's width for a fixed-width font).
    int maxWidth() const;
};

struct FontTableReading {
    std::optional<KorvexFontTable> table;
    bool isFontTable = false; // the first item is a table type, whatever came after
    std::string message;      // why the table was refused, one line
};

// Reads the items of a converted font table. Every byte must belong to the
// header, the offsets or a record, and every offset must point at its record.
FontTableReading readFontTable(std::span<const std::uint8_t> items);

// "96 characters from 32 (20 hex), variable-width, up to 3 x 5", for messages.
std::string describe(const KorvexFontTable& table);

} // namespace korvex
