#include "show/sampletext.h"

#include "common/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace korvex {
namespace {

// The text's characters; a byte that is no UTF-8 stays a lone surrogate
// (textcodec.h), which no table has.
std::u32string characters(std::string_view text)
{
    const std::u16string units = utf8ToUtf16(text);
    std::u32string result;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            result.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            result.push_back(unit);
        }
    }
    return result;
}

// The code of a character in the tables: ASCII as it is, others by
// Windows-1252; nothing for a character the code page lacks.
std::optional<int> codeOf(char32_t character)
{
    if (character < 0x80)
        return static_cast<int>(character);
    if (character > 0xFFFF || (character >= 0xD800 && character < 0xE000))
        return std::nullopt;
    const auto ansi = utf16ToAnsi(std::u16string(1, static_cast<char16_t>(character)));
    if (!ansi || ansi->size() != 1)
        return std::nullopt;
    return static_cast<unsigned char>(ansi->front());
}

const FontGlyph* glyphOf(const KorvexFontTable& table, char32_t character)
{
    const auto code = codeOf(character);
    if (!code || *code < table.firstCode)
        return nullptr;
    const auto index = static_cast<std::size_t>(*code - table.firstCode);
    return index < table.glyphs.size() ? &table.glyphs[index] : nullptr;
}

// "é" (E9); "ł" (U+0142, not in Windows-1252); U+0009 for a character that
// cannot be shown (a control character, a byte that is no UTF-8).
std::string characterName(char32_t character)
{
    char text[48];
    const auto code = codeOf(character);
    const bool unshown = character < 0x20 || (character >= 0x7F && character < 0xA0)
        || (character >= 0xD800 && character < 0xE000);
    if (unshown) {
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
        return text;
    }
    std::u16string units;
    if (character > 0xFFFF) {
        units.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<char16_t>(character));
    }
    if (code)
        std::snprintf(text, sizeof text, " (%02X)", static_cast<unsigned>(*code));
    else
        std::snprintf(text, sizeof text, " (U+%04X, not in Windows-1252)", static_cast<unsigned>(character));
    return "\"" + utf16ToUtf8(units) + "\"" + text;
}

} // namespace

SampleText drawSampleText(const KorvexFontTable& table, std::string_view text, int screenWidth, int screenHeight)
{
    if (screenWidth < 1 || screenHeight < 1)
        throw std::invalid_argument("a screen needs pixels");
    SampleText sample;
    sample.screen = OneBitPicture(screenWidth, screenHeight);
    int left = 0;
    int top = 0;
    bool lineStarted = false;
    for (const char32_t character : characters(text)) {
        if (character == U'\n') {
            left = 0;
            top += table.height;
            lineStarted = false;
            continue;
        }
        if (character == U'\r')
            continue;
        const FontGlyph* glyph = glyphOf(table, character);
        if (!glyph) {
            if (sample.missing.find(character) == std::u32string::npos)
                sample.missing.push_back(character);
            continue;
        }
        if (lineStarted)
            left += kSampleGlyphGap;
        lineStarted = true;
        for (int x = 0; x < glyph->width; ++x)
            for (int y = 0; y < table.height; ++y)
                if (glyph->isInk(x, y, table.bytesPerColumn))
                    sample.screen.setInk(left + x, top + y, true);
        left += glyph->width;
        ++sample.drawn;
        sample.width = std::max(sample.width, left);
        sample.height = std::max(sample.height, top + table.height);
        if (left > screenWidth || top + table.height > screenHeight)
            sample.cut = true;
    }
    return sample;
}

std::vector<std::string> sampleTextWarnings(const SampleText& sample)
{
    std::vector<std::string> warnings;
    if (!sample.missing.empty()) {
        std::string names;
        for (const char32_t character : sample.missing)
            names += (names.empty() ? "" : ", ") + characterName(character);
        warnings.push_back("warning: the table has no glyph for " + names + "; left out");
    }
    if (sample.cut)
        warnings.push_back("warning: the text (" + std::to_string(sample.width) + " x " + std::to_string(sample.height)
                           + ") runs past the " + std::to_string(sample.screen.width()) + " x "
                           + std::to_string(sample.screen.height()) + " screen and is cut off at its edge");
    return warnings;
}

} // namespace korvex
