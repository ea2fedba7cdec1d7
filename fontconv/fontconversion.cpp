#include "fontconv/fontconversion.h"

#include "fontconv/fontmessages.h"
#include "fontconv/fontrecognition.h"
#include "common/textchars.h"

#include <algorithm>
#include <array>
#include <utility>
#include <limits>
#include <optional>
#include <vector>

namespace korvex {
namespace {

constexpr auto npos = std::u16string::npos;

// Upper-case hexadecimal, at least two digits.
std::u16string hex(std::int64_t value) { return upperHexText(value, 2); }

// The type byte that opens the header row: whether every character has the
// same width, and whether the table starts at the space or names its first
// character (the pair 06 and the character's code then close the header).
enum class TableType : std::uint8_t {
    FixedFromSpace = 0x81,
    VariableFromSpace = 0x82,
    FixedWithOffset = 0x89,
    VariableWithOffset = 0x8A,
};

TableType tableType(bool fixedWidth, bool fromSpace)
{
    if (fixedWidth)
        return fromSpace ? TableType::FixedFromSpace : TableType::FixedWithOffset;
    return fromSpace ? TableType::VariableFromSpace : TableType::VariableWithOffset;
}

// The header row: type, character count, width (0 for a variable-width
// font), height, and the pair 06 and the first character's code when the
// table does not start at the space.
std::u16string headerRow(const std::u16string& indent, const DialectTraits& t, const FontTableInfo& info, int fontOffset)
{
    const bool fromSpace = fontOffset == kDefaultFontOffset;
    std::u16string row = indent;
    row.append(t.hexPrefix).append(hex(static_cast<std::uint8_t>(tableType(info.fixedWidth, fromSpace)))).append(u", ");
    row.append(t.hexPrefix).append(hex(info.charCount)).append(u", ");
    row.append(t.hexPrefix).append(info.fixedWidth ? hex(info.width) : u"00").append(u", ");
    row.append(t.hexPrefix).append(hex(info.height)).append(u",");
    if (!fromSpace) {
        row.append(u" ").append(t.hexPrefix).append(u"06, ");
        row.append(t.hexPrefix).append(hex(fontOffset)).append(u",");
    }
    return row;
}

// Blanks the code unit at i. A character outside the basic plane takes two
// code units, and both become blanks, so that no half of one is left.
void blankCharacter(std::u16string& row, std::size_t i)
{
    if (startsSurrogatePair(row, i))
        row[i + 1] = u' ';
    else if (i > 0 && startsSurrogatePair(row, i - 1))
        row[i - 1] = u' ';
    row[i] = u' ';
}

// Blanks for as many characters as the indent of the first item of a row.
std::u16string indentOf(const std::u16string& row, const DialectTraits& t)
{
    const std::size_t p = row.find(t.hexPrefix);
    return std::u16string(p == npos ? 0 : p, u' ');
}

// Cuts one variable-width row to its character's width: every item after the
// first width x bytesPerColumn data items, and every further hex prefix in
// the row (its comment included), is overwritten with blanks, so the row
// keeps its length and its comment its column. The last row of the table
// also loses the comma after its last kept item. Gives the width, or nothing
// when the row has no item at all.
// PrefixLength is that of the hex prefix (1 for "$"), so that the compiler
// knows the widths of an item and of its blanks.
template <std::size_t PrefixLength>
std::optional<std::int32_t> cutRowWith(std::u16string& row, std::u16string_view prefix, std::int64_t bytesPerColumn,
                                       bool lastRow)
{
    constexpr std::size_t itemWidth = PrefixLength + 2; // the prefix and two digits
    constexpr std::size_t blanks = itemWidth + 2;       // and ", " or the like behind it
    const auto prefixAt = [&row, prefix](std::size_t i) {
        for (std::size_t k = 0; k < PrefixLength; ++k)
            if (row[i + k] != prefix[k])
                return false;
        return true;
    };
    // The next prefix from position from on, as row.find(prefix, from) finds it.
    const auto next = [&row, &prefixAt](std::size_t from) {
        for (std::size_t i = from; i + PrefixLength <= row.size(); ++i)
            if (prefixAt(i))
                return i;
        return npos;
    };

    std::size_t d = next(0);
    if (d == npos)
        return std::nullopt;
    const std::int32_t width = readNumber(std::u16string_view(row).substr(d, itemWidth));

    const std::int64_t kept = std::int64_t{width} * bytesPerColumn;
    std::int64_t passed = 0;
    do {
        d = next(d + itemWidth + 1);
        ++passed;
    } while (d != npos && passed <= kept);
    if (d == npos)
        return width;

    if (lastRow)
        blankCharacter(row, d - 2);
    while (d != npos) {
        if (row.size() < d + blanks)
            row.resize(d + blanks, u' ');
        std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(d), blanks - 1, u' ');
        blankCharacter(row, d + blanks - 1);
        // The prefix begins with no blank, so the next one cannot begin among
        // the blanks just written.
        d = next(d + blanks);
    }
    return width;
}

// One cutRowWith per dialect, each for the length of its hex prefix.
using RowCutter = std::optional<std::int32_t> (*)(std::u16string&, std::u16string_view, std::int64_t, bool);
template <std::size_t... Row>
constexpr std::array<RowCutter, sizeof...(Row)> rowCutters(std::index_sequence<Row...>)
{
    return {&cutRowWith<kDialects[Row].hexPrefix.size()>...};
}
constexpr std::array<RowCutter, kDialectCount> kRowCutters = rowCutters(std::make_index_sequence<kDialectCount>());

std::optional<std::int32_t> cutRow(std::u16string& row, const DialectTraits& t, std::int64_t bytesPerColumn, bool lastRow)
{
    return kRowCutters[dialectIndex(t.dialect)](row, t.hexPrefix, bytesPerColumn, lastRow);
}

// The offset rows of a variable-width table: entry k is the distance from the
// first byte of the offset table to character k's record, low byte first.
std::vector<std::u16string> offsetRows(const std::u16string& indent, const DialectTraits& t,
                                       const std::vector<std::int32_t>& widths, std::int64_t bytesPerColumn)
{
    std::vector<std::u16string> rows;
    rows.reserve(widths.size());
    std::int64_t v = 2 * static_cast<std::int64_t>(widths.size());
    for (std::size_t k = 1; k <= widths.size(); ++k) {
        std::u16string row = indent;
        row.append(t.hexPrefix).append(hex(v % 256)).append(u", ");
        row.append(t.hexPrefix).append(hex((v / 256) % 256)).append(u",");
        row.append(u" ").append(t.commentPrefix).append(u" ");
        const std::u16string number = decimalText(static_cast<std::int64_t>(k));
        if (number.size() < 3)
            row.append(3 - number.size(), u' ');
        row.append(number);
        rows.push_back(std::move(row));
        v += std::int64_t{widths[k - 1]} * bytesPerColumn + 1;
    }
    return rows;
}

ConversionResult convert(LineList& lines, FontTableInfo& info, int fontOffset)
{
    ConversionResult result;
    result.oldTableSize = info.tableSize;

    const auto count = static_cast<std::int64_t>(lines.count());
    if (count - info.firstDataLine < info.charCount) {
        result.outcome = ConversionOutcome::NotEnoughLines;
        return result;
    }
    if (fontOffset < kMinFontOffset || fontOffset > kMaxFontOffset || info.firstDataLine < 1 || info.charCount < 0
        || info.bytesPerColumn < 0)
        return result; // not a recognised font: application error, nothing changed

    const DialectTraits& t = traitsOf(info.dialect);
    const auto first = static_cast<std::size_t>(info.firstDataLine);
    const auto chars = static_cast<std::size_t>(info.charCount);
    const std::int64_t extraHeader = fontOffset == kDefaultFontOffset ? 4 : 6;

    std::int64_t newSize = 0;
    std::vector<std::u16string> inserted;
    if (info.fixedWidth) {
        inserted.push_back(headerRow(indentOf(lines.line(first), t), t, info, fontOffset));
        newSize = std::int64_t{info.tableSize} + extraHeader;
    } else {
        std::vector<std::int32_t> widths;
        widths.reserve(chars);
        for (std::size_t i = first; i < first + chars; ++i) {
            std::u16string row = lines.line(i);
            std::optional<std::int32_t> width;
            try {
                width = cutRow(row, t, info.bytesPerColumn, i + 1 == first + chars);
            } catch (const NumberError& e) {
                throw NumberError("line " + std::to_string(i + 1) + ": " + e.what());
            }
            if (!width) {
                result.outcome = ConversionOutcome::ErrorInTable;
                return result;
            }
            widths.push_back(*width);
            lines.setLine(i, std::move(row));
        }
        const std::u16string indent = indentOf(lines.line(first), t);
        inserted.reserve(chars + 1);
        inserted.push_back(headerRow(indent, t, info, fontOffset));
        std::vector<std::u16string> offsets = offsetRows(indent, t, widths, info.bytesPerColumn);
        inserted.insert(inserted.end(), std::make_move_iterator(offsets.begin()), std::make_move_iterator(offsets.end()));
        newSize = 2 * std::int64_t{info.charCount} + extraHeader;
        for (const std::int32_t w : widths)
            newSize += std::int64_t{w} * info.bytesPerColumn + 1;
    }
    if (newSize > std::numeric_limits<std::int32_t>::max())
        return result; // no 32-bit size can declare it: application error

    const auto rowsAdded = static_cast<std::int64_t>(inserted.size());
    lines.insert(first, std::move(inserted));
    lines.setLine(first - 1, declarationOf(t.tableDeclaration, arrayNameFor(info.fontName), decimalText(newSize)));

    if (info.warningLine >= 0) {
        // The warning lines follow their text when the rows went in above it,
        // so that no row of the table is overwritten.
        std::int64_t warning = info.warningLine;
        if (warning >= info.firstDataLine)
            warning += rowsAdded;
        std::u16string firstLine(t.commentPrefix);
        firstLine += kKorvexTableWarning;
        std::u16string secondLine(t.commentPrefix);
        secondLine += u"         and cannot be used with mE's GLCD libs.";
        lines.setLine(static_cast<std::size_t>(warning), std::move(firstLine));
        // A warning right above the declaration keeps the declaration: the
        // second line goes in between instead of over it.
        if (warning + 1 == info.firstDataLine - 1)
            lines.insert(static_cast<std::size_t>(warning + 1), std::move(secondLine));
        else
            lines.setLine(static_cast<std::size_t>(warning + 1), std::move(secondLine));
    }

    result.outcome = ConversionOutcome::Converted;
    result.newTableSize = static_cast<std::int32_t>(newSize);
    info.tableSize = result.newTableSize;
    return result;
}

} // namespace

std::u16string ConversionResult::statusText(StatusAudience audience) const
{
    switch (outcome) {
    case ConversionOutcome::NotEnoughLines:
        return std::u16string(fontMessage(FontMessage::NotEnoughLines));
    case ConversionOutcome::ErrorInTable:
        return std::u16string(fontMessage(FontMessage::ErrorInTable));
    case ConversionOutcome::ApplicationError:
        return std::u16string(fontMessage(FontMessage::ApplicationError));
    case ConversionOutcome::Converted:
        break;
    }
    std::u16string text(fontMessage(audience == StatusAudience::Window ? FontMessage::ConvertedToClipboard
                                                                        : FontMessage::Converted));
    if (newTableSize < oldTableSize) {
        text += u"\rFont table size reduced from " + decimalText(oldTableSize) + u" to " + decimalText(newTableSize)
            + u" bytes.";
    }
    return text;
}

ConversionResult convertFont(LineList& lines, FontTableInfo& info, int fontOffset)
{
    try {
        return convert(lines, info, fontOffset);
    } catch (const NumberError& e) {
        ConversionResult result;
        result.oldTableSize = info.tableSize;
        try {
            result.reason = e.what();
        } catch (const std::exception&) {
            result.reason.clear();
        }
        return result;
    } catch (const std::exception&) {
        ConversionResult result;
        result.oldTableSize = info.tableSize;
        return result;
    }
}

std::u16string arrayNameFor(std::u16string_view fontName)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    std::size_t begin = 0;
    std::size_t end = fontName.size();
    while (begin < end && blank(fontName[begin]))
        ++begin;
    while (end > begin && blank(fontName[end - 1]))
        --end;

    if (begin == end)
        return u"Font";
    return identifierFrom(fontName.substr(begin, end - begin));
}

} // namespace korvex
