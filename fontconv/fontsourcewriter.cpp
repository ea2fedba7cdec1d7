#include "fontconv/fontsourcewriter.h"

#include "common/codepage.h"
#include "common/columnlayout.h"
#include "common/textchars.h"
#include "common/textcodec.h"
#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"

#include <algorithm>
#include <string>

namespace korvex {
namespace {

// Whether the name of a character in a row's comment is that character: a
// visible one that the 8-bit code page holds, so that the text stays in it.
bool nameableInComment(std::uint32_t character)
{
    if ((character > 32 && character < 127) || (character > 0xA0 && character <= 0xFF && character != 0xAD))
        return true;
    return character > 0xFF
        && std::find(kWindows1252Upper.begin(), kWindows1252Upper.end(), character) != kWindows1252Upper.end();
}

std::u16string hexCode(std::uint32_t code) { return u"U+" + upperHexText(code, 4); }

// The name of a glyph's character in its row's comment: the character itself,
// or a word where the character would harm the source: a backslash at the end
// of a C comment continues it onto the next line, and a "$" in the comment of
// a Pascal or Basic row would be taken for an item.
std::u16string commentName(const SourceGlyph& glyph)
{
    const std::uint32_t character = glyph.character != 0 ? glyph.character : glyph.code;
    if (character == 32)
        return u"Space";
    if (character == '\\')
        return u"BackSlash";
    if (character == '$')
        return u"Dollar";
    if (!nameableInComment(character))
        return hexCode(character);
    return std::u16string(1, static_cast<char16_t>(character));
}

std::u16string hexItem(std::u16string_view prefix, unsigned value) { return std::u16string(prefix) + upperHexText(value, 2); }

// A glyph's bytes in column layout.
std::vector<std::uint8_t> columnBytes(const SourceGlyph& glyph, int height)
{
    std::vector<InkRow> rows;
    rows.reserve(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows.push_back(glyph.ink.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(glyph.width) * columnBytesPerColumn(height), 0);
    packColumnLayout(rows, static_cast<std::size_t>(glyph.width), bytes.data());
    return bytes;
}

} // namespace

std::u16string printableName(std::u16string_view name)
{
    std::u16string out(name);
    for (char16_t& c : out)
        if (c < 0x20 || c == 0x7F)
            c = u'_';
    return out;
}

LineList writeFontSource(const SourceGlyphs& source, CompilerKind dialect, std::u16string_view name)
{
    const std::u16string comment(commentPrefix(dialect));
    const std::u16string_view prefix = hexPrefix(dialect);
    const bool fixedWidth = source.fixedWidth;
    const int height = source.height;
    const auto bytesPerColumn = static_cast<long long>(columnBytesPerColumn(height));
    int widest = 0;
    for (const SourceGlyph& glyph : source.glyphs)
        widest = std::max(widest, glyph.width);
    const long long bytesPerChar = static_cast<long long>(widest) * bytesPerColumn + (fixedWidth ? 0 : 1);
    const std::u16string size = fromAscii(std::to_string(bytesPerChar * static_cast<long long>(source.glyphs.size())));
    const std::u16string arrayName = arrayNameFor(name);

    LineList lines;
    lines.append(comment + std::u16string(fixedWidth ? kFixedWidthSourceWarning : kVariableWidthSourceWarning));
    lines.append(comment + u"         You can not use it with MikroE GLCD Lib.");
    lines.append(u"");
    lines.append(comment + u"GLCD FontName : " + printableName(name));
    lines.append(comment + u"GLCD FontSize : " + fromAscii(std::to_string(widest) + " x " + std::to_string(height)));
    lines.append(u"");
    switch (dialect) {
    case CompilerKind::MikroPascal:
        lines.append(u"const " + arrayName + u" : array[" + size + u"] of byte = (");
        break;
    case CompilerKind::MikroBasic:
        lines.append(u"const " + arrayName + u" as byte[" + size + u"] = (");
        break;
    case CompilerKind::MikroC:
        lines.append(u"const unsigned short " + arrayName + u"[] = {");
        break;
    }

    // Recognition counts every marker of the first row, its comment's too.
    const std::u16string_view marker = dialect == CompilerKind::MikroC ? u"x" : u"$";
    for (std::size_t i = 0; i < source.glyphs.size(); ++i) {
        const SourceGlyph& glyph = source.glyphs[i];
        const bool lastRow = i + 1 == source.glyphs.size();
        std::vector<std::uint8_t> bytes = columnBytes(glyph, height);
        if (!fixedWidth)
            bytes.insert(bytes.begin(), static_cast<std::uint8_t>(glyph.width));
        // Rows of a variable-width source all hold the widest glyph's bytes.
        bytes.resize(static_cast<std::size_t>(bytesPerChar), 0);
        std::u16string row(8, u' ');
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            row += hexItem(prefix, bytes[k]);
            if (k + 1 < bytes.size() || !lastRow)
                row += u',';
            if (k + 1 < bytes.size())
                row += u' ';
        }
        std::u16string charName = commentName(glyph);
        if (i == 0 && charName.find(marker) != std::u16string::npos)
            charName = hexCode(glyph.character != 0 ? glyph.character : glyph.code);
        row += lastRow ? u"   " : u"  ";
        row += comment + u" Code for char " + charName;
        lines.append(std::move(row));
    }
    switch (dialect) {
    case CompilerKind::MikroPascal:
        lines.append(u"        );");
        break;
    case CompilerKind::MikroBasic:
        lines.append(u"        )");
        break;
    case CompilerKind::MikroC:
        lines.append(u"        };");
        break;
    }
    return lines;
}

} // namespace korvex
