/*
 * Writes a picture's bytes as the source text of a constant byte array in a chosen dialect, with
 * the array name, declaration, conversion message and save name that go with it. writeNormalArray
 * and writeIconArray differ only in the title they pass; both go through writeArrayText.
 * writeArrayText clears the line list, writes the comment block and declaration, then builds each
 * data row in one fixed buffer sized by longestHexPrefix and longestStatementEnd, and appends it
 * as a line.
 */
#include "bitmapconv/arraytext.h"

#include "common/textchars.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace korvex {
namespace {

// With 40 items, rows start at items 0, 16 and 32; only the last row, of 8 items, gets the closing
// and the statement end.
constexpr std::size_t kItemsPerRow = 16;
constexpr std::u16string_view kRowIndent = u"    ";
constexpr std::u16string_view kRule = u" ------------------------------------------------------"; // a space and 54 hyphens

// Writes one item with its "," at out; returns where the next one goes.
char16_t* putItem(char16_t* out, std::u16string_view prefix, std::uint8_t value)
{
    // Each item is the prefix, the high then the low nibble as upper-case hex, and a comma: 0xA5
    // gives the prefix then "A5,".
    out = std::copy(prefix.begin(), prefix.end(), out);
    *out++ = upperHexDigit(value >> 4u);
    *out++ = upperHexDigit(value & 0x0Fu);
    *out++ = u',';
    return out;
}

// Sizes go through the signed 64-bit type that decimalText takes.
std::u16string decimal(std::size_t value) { return decimalText(static_cast<std::int64_t>(value)); }

} // namespace

std::u16string arrayName(std::u16string_view fileName) { return identifierFrom(fileName); }

std::u16string labelArrayName(const PictureLabel& label) { return arrayName(label.fileName) + label.nameSuffix; }

std::u16string declarationLine(Dialect dialect, std::u16string_view name, std::size_t size)
{
    return declarationOf(traitsOf(dialect).arrayDeclaration, name, decimal(size));
}

void writeArrayText(LineList& text, Dialect dialect, std::u16string_view title, const PictureLabel& label,
                    std::u16string_view name, std::span<const std::uint8_t> items)
{
    // An empty span would leave no last item whose "," could become the closing, and out[-1] would
    // then point before the row.
    if (items.empty())
        throw std::invalid_argument("an array text needs at least one item");
    const DialectTraits& traits = traitsOf(dialect);
    const std::u16string comment(traits.commentPrefix);
    const std::u16string_view prefix = traits.hexPrefix;

    // Cleared first, so each call replaces whatever text the list held rather than adding to it.
    text.clear();
    text.append(comment + std::u16string(kRule));
    text.append(comment + std::u16string(title) + label.fileName + u"  " + decimalText(label.width) + u"x" +
                decimalText(label.height));
    text.append(comment + u" Prepared by Picto2Hex");
    text.append(comment + std::u16string(kRule));
    text.append(u"");
    text.append(declarationLine(dialect, name, items.size()));

    // A row: the indent, up to 16 items of a hexadecimal prefix, two digits
    // and ",", and the statement's end.
    std::array<char16_t, kRowIndent.size() + kItemsPerRow * (longestHexPrefix() + 3) + longestStatementEnd()> row{};
    // The row buffer is reused for every row; only the part up to out is copied into the line, so
    // no clearing is needed.
    for (std::size_t start = 0; start < items.size(); start += kItemsPerRow) {
        char16_t* out = std::copy(kRowIndent.begin(), kRowIndent.end(), row.begin());
        const std::size_t end = std::min(items.size(), start + kItemsPerRow);
        for (std::size_t i = start; i < end; ++i)
            out = putItem(out, prefix, items[i]);
        // Only the row holding the final item is closed; every other row ends on a ",".
        if (end == items.size()) {
            // The last item's "," becomes the closing.
            out[-1] = traits.closing;
            out = std::copy(traits.statementEnd.begin(), traits.statementEnd.end(), out);
        }
        text.append(std::u16string(row.data(), out));
    }
}

std::size_t writeNormalArray(LineList& text, const PictureLabel& label, Dialect dialect,
                    std::span<const std::uint8_t> bytes)
{
    // Any kind other than Screen gets the area title, so an icon passed here would be labelled as
    // an area.
    const std::u16string_view title = pictureTitle(label.kind == LoadKind::Screen ? LoadKind::Screen : LoadKind::Area);
    writeArrayText(text, dialect, title, label, labelArrayName(label), bytes);
    return bytes.size();
}

std::size_t writeIconArray(LineList& text, const PictureLabel& label, Dialect dialect,
                        std::span<const std::uint8_t> bytes)
{
    writeArrayText(text, dialect, pictureTitle(LoadKind::Icon), label, labelArrayName(label), bytes);
    return bytes.size();
}

std::u16string conversionMessage(Dialect dialect, std::size_t size, bool copiedToClipboard)
{
    std::u16string message = u"Converted to " + std::u16string(traitsOf(dialect).tag) + u" array of " + decimal(size) + u" bytes";
    if (copiedToClipboard)
        message += u" and copied to Clipboard";
    return message;
}

std::u16string textFileName(std::u16string_view pictureFileName)
{
    // With no dot, rfind gives npos and substr keeps the whole name, so "README" gives
    // "README.txt"; "a.b.bmp" gives "a.b.txt", since only the last dot counts.
    const std::size_t dot = pictureFileName.rfind(u'.');
    std::u16string name(pictureFileName.substr(0, dot));
    name += u".txt";
    return name;
}

} // namespace korvex
