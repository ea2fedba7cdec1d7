/*
 * Turns a Korvex font table's byte items into a KorvexFontTable, or refuses it with a one-line
 * reason. readFontTable first checks the type byte, then the header, then the character records.
 * Fixed-width records all have one size. Variable-width tables have a list of 16-bit offsets
 * followed by records that each start with their width. Every item must belong to the header or a
 * record. isFontTable is false only for an empty array or an unknown type byte, so a caller can
 * tell a damaged table from other data. describe sums up a read table in one line, and
 * FontGlyph::isInk reads pixels back out of the column-layout bytes.
 */
#include "fontconv/fonttablereader.h"

#include "common/columnlayout.h"

#include <algorithm>
#include <cstdio>

namespace korvex {
namespace {

// The accepted types are these two, with or without kOtherFirstCharacter added: 81, 82, 89 and 8A.
// Without that flag the first code is kSpace.
constexpr std::uint8_t kFixedFromSpace = 0x81;
constexpr std::uint8_t kVariableFromSpace = 0x82;
constexpr std::uint8_t kOtherFirstCharacter = 0x08; // added to the type when the pair 06, code follows
constexpr std::uint8_t kFirstCharacterTag = 0x06;
constexpr int kSpace = 32;

// Bytes in messages read as two uppercase hex digits with a leading zero: 6 gives "06".
std::string hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

FontTableReading refuse(bool isFontTable, std::string message)
{
    FontTableReading reading;
    reading.isFontTable = isFontTable;
    reading.message = std::move(message);
    return reading;
}

// The index is counted from 1 in messages: index 0 with code 32 gives "character 1 (code 32)".
std::string characterName(std::size_t index, int code)
{
    return "character " + std::to_string(index + 1) + " (code " + std::to_string(code) + ")";
}

} // namespace

bool FontGlyph::isInk(int x, int y, int bytesPerColumn) const
{
    // Columns at or past this glyph's own width read as background, so a caller can sweep the
    // table's maxWidth across narrower glyphs.
    if (x >= width || bytesPerColumn <= 0)
        return false;
    return columnLayoutInk(bytes, static_cast<std::size_t>(bytesPerColumn), x, y);
}

int KorvexFontTable::maxWidth() const
{
    // A fixed-width table keeps the header width even with no glyphs. A variable-width header
    // stores 0, so only the records count, and an empty one gives 0.
    int widest = fixedWidth ? width : 0;
    for (const FontGlyph& g : glyphs)
        widest = std::max(widest, g.width);
    return widest;
}

FontTableReading readFontTable(std::span<const std::uint8_t> items)
{
    if (items.empty())
        return refuse(false, "the array has no items");
    const std::uint8_t type = items[0];
    // Clearing the 08 flag lets 89 and 8A be checked as 81 and 82.
    const std::uint8_t plainType = static_cast<std::uint8_t>(type & ~kOtherFirstCharacter);
    if (plainType != kFixedFromSpace && plainType != kVariableFromSpace)
        return refuse(false, "its first item " + hex2(type) + " is no Korvex font table type (81, 82, 89 or 8A)");
    const bool otherFirst = (type & kOtherFirstCharacter) != 0;
    // The flag adds two header items, 06 and the first code.
    const std::size_t headerSize = otherFirst ? 6 : 4;
    if (items.size() < headerSize)
        return refuse(true, "the font table's header takes " + std::to_string(headerSize) + " items, the array has "
                                + std::to_string(items.size()));
    if (otherFirst && items[4] != kFirstCharacterTag)
        return refuse(true, "a font table of type " + hex2(type) + " has 06 as its fifth item, not " + hex2(items[4]));

    KorvexFontTable table;
    table.fixedWidth = plainType == kFixedFromSpace;
    table.firstCode = otherFirst ? items[5] : kSpace;
    // The count is a single byte, so a table holds at most 255 characters.
    const std::size_t charCount = items[1];
    table.width = items[2];
    table.height = items[3];
    // Height 14 gives 2 bytes per column, and height 8 gives 1.
    table.bytesPerColumn = (table.height + 7) / 8;
    const auto perColumn = static_cast<std::size_t>(table.bytesPerColumn);
    if (!table.fixedWidth && table.width != 0)
        return refuse(true, "a variable-width font table has 00 as its width, not " + hex2(items[2]));

    std::size_t at = headerSize;
    table.glyphs.reserve(charCount);
    if (table.fixedWidth) {
        const std::size_t recordSize = static_cast<std::size_t>(table.width) * perColumn;
        // For example, 95 characters of 8 x 14 take 16 items each, so 4 + 95 * 16 = 1524 items,
        // exactly.
        const std::size_t needed = headerSize + charCount * recordSize;
        if (items.size() != needed)
            return refuse(true, std::to_string(charCount) + " characters of " + std::to_string(table.width) + " x "
                                    + std::to_string(table.height) + " take " + std::to_string(needed)
                                    + " items with the header, the array has " + std::to_string(items.size()));
        for (std::size_t k = 0; k < charCount; ++k, at += recordSize)
            table.glyphs.push_back({table.firstCode + static_cast<int>(k), table.width,
                                    std::vector<std::uint8_t>(items.begin() + static_cast<std::ptrdiff_t>(at),
                                                              items.begin() + static_cast<std::ptrdiff_t>(at + recordSize))});
    } else {
        const std::size_t offsets = headerSize;
        // Each offset takes two items, low byte first, and the records begin right after the last
        // offset.
        at = offsets + 2 * charCount;
        if (items.size() < at)
            return refuse(true, "the offsets of " + std::to_string(charCount) + " characters end after item "
                                    + std::to_string(at) + ", the array has " + std::to_string(items.size()));
        for (std::size_t k = 0; k < charCount; ++k) {
            const int code = table.firstCode + static_cast<int>(k);
            // Only the low 16 bits of a distance are stored.
            const std::size_t entry = items[offsets + 2 * k] + 256U * items[offsets + 2 * k + 1];
            // Distances are counted from the first offset item. With 3 characters the first record
            // sits 6 items past it, so its offset reads 06 00.
            if (entry != ((at - offsets) & 0xFFFF))
                return refuse(true, "the offset of " + characterName(k, code) + " is " + std::to_string(entry)
                                        + ", its record begins at " + std::to_string(at - offsets));
            if (at >= items.size())
                return refuse(true, "the array ends before the record of " + characterName(k, code));
            const int width = items[at];
            const std::size_t recordSize = static_cast<std::size_t>(width) * perColumn;
            // The subtraction cannot wrap, because the check above leaves at below the array's
            // size.
            if (items.size() - at - 1 < recordSize)
                return refuse(true, "the record of " + characterName(k, code) + " takes " + std::to_string(recordSize + 1)
                                        + " items, the array ends after " + std::to_string(items.size() - at));
            table.glyphs.push_back({code, width,
                                    std::vector<std::uint8_t>(items.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                                              items.begin() + static_cast<std::ptrdiff_t>(at + 1 + recordSize))});
            at += 1 + recordSize;
        }
        // Items left over after the last record are refused, so a wrong count cannot go unnoticed.
        if (at != items.size())
            return refuse(true, std::to_string(items.size() - at) + (items.size() - at == 1 ? " item" : " items")
                                    + " after the record of the last character");
    }
    FontTableReading reading;
    reading.isFontTable = true;
    reading.table = std::move(table);
    return reading;
}

// For example, "95 characters from 32 (20 hex), fixed-width 8 x 14". A variable-width table reads
// "variable-width up to" and its widest glyph.
std::string describe(const KorvexFontTable& table)
{
    const std::size_t count = table.glyphs.size();
    std::string text = std::to_string(count) + (count == 1 ? " character" : " characters");
    if (count > 0)
        text += " from " + std::to_string(table.firstCode) + " (" + hex2(static_cast<unsigned>(table.firstCode)) + " hex)";
    text += table.fixedWidth ? ", fixed-width " : ", variable-width up to ";
    text += std::to_string(table.maxWidth()) + " x " + std::to_string(table.height);
    return text;
}

} // namespace korvex
