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
    // Surrogate pairs from the UTF-16 form are joined back into one character; for example D83D
    // followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const std::u16string units = utf8ToUtf16(text);
    std::u32string result;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            result.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            // A lone surrogate is kept as it is, so later steps can tell it apart from a real
            // character.
            result.push_back(unit);
        }
    }
    return result;
}

const FontGlyph* glyphOf(const KorvexFontTable& table, std::uint32_t code)
{
    // Codes below firstCode, and codes past the last glyph, have no glyph and give nullptr.
    if (code < static_cast<std::uint32_t>(table.firstCode))
        return nullptr;
    const std::size_t index = code - static_cast<std::uint32_t>(table.firstCode);
    return index < table.glyphs.size() ? &table.glyphs[index] : nullptr;
}

// A character that cannot be shown in a message: a control character, or a
// lone surrogate (a byte that is no UTF-8).
bool isUnshown(char32_t character)
{
    return isControlCharacter(character) || (character >= 0xD800 && character < 0xE000);
}

// The character in quotes, or U+0009 for one that cannot be shown.
std::string quoted(char32_t character)
{
    // A character that cannot be shown comes back as "U+" and at least four hex digits, without
    // quotes; for example 0xD800 gives U+D800.
    char text[16];
    if (isUnshown(character)) {
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
        return text;
    }
    std::u16string units;
    // A character above FFFF is split back into a surrogate pair, because utf16ToUtf8 takes UTF-16
    // units.
    if (character > 0xFFFF) {
        units.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<char16_t>(character));
    }
    return "\"" + utf16ToUtf8(units) + "\"";
}

// A character the table lacks: "é" (E9), its code in the page.
std::string missingName(char32_t character, CodePage page)
{
    const auto code = codeInPage(page, character);
    // With no code in the page there is no code to add, so only the quoted character is given.
    if (isUnshown(character) || !code)
        return quoted(character);
    char text[24];
    // The code is written with at least two hex digits, so code 9 reads " (09)".
    std::snprintf(text, sizeof text, " (%02X)", static_cast<unsigned>(*code));
    return quoted(character) + text;
}

// A character the page cannot hold: "č" (U+010D).
std::string outsideName(char32_t character)
{
    if (isUnshown(character))
        return quoted(character);
    char text[24];
    std::snprintf(text, sizeof text, " (U+%04X)", static_cast<unsigned>(character));
    return quoted(character) + text;
}

void noteOnce(std::u32string& list, char32_t character)
{
    // The list keeps the order in which characters were first seen and holds each one once, so a
    // character that repeats is named only once in a warning.
    if (list.find(character) == std::u32string::npos)
        list.push_back(character);
}

} // namespace

SampleText drawSampleText(const KorvexFontTable& table, std::string_view text, int screenWidth, int screenHeight,
                          CodePage page)
{
    // The size is checked before the screen is made, so a bad size throws and no picture is
    // allocated.
    if (screenWidth < 1 || screenHeight < 1)
        throw std::invalid_argument("a screen needs pixels");
    SampleText sample;
    sample.screen = OneBitPicture(screenWidth, screenHeight);
    sample.codePage = page;
    int left = 0;
    int top = 0;
    bool lineStarted = false;
    for (const char32_t character : characters(text)) {
        // A newline moves down one font height and starts a new line. The height extent only grows
        // when a glyph is drawn, so trailing empty lines add nothing to it.
        if (character == U'\n') {
            left = 0;
            top += table.height;
            lineStarted = false;
            continue;
        }
        // A carriage return is dropped, so CR LF acts like a lone LF.
        if (character == U'\r')
            continue;
        // A byte that is no UTF-8 (a lone surrogate) is in no page and no table.
        const bool lone = character >= 0xD800 && character < 0xE000;
        const auto code = codeInPage(page, character);
        // A lone surrogate has no page code but is not listed as outside the page; because its
        // glyph stays nullptr below, it is listed as missing instead.
        if (!code && !lone) {
            noteOnce(sample.outsidePage, character);
            continue;
        }
        const FontGlyph* glyph = code ? glyphOf(table, *code) : nullptr;
        if (!glyph) {
            noteOnce(sample.missing, character);
            continue;
        }
        // The gap goes only between two glyphs on the same line, never before the first glyph of a
        // line.
        if (lineStarted)
            left += kSampleGlyphGap;
        lineStarted = true;
        for (int x = 0; x < glyph->width; ++x)
            for (int y = 0; y < table.height; ++y)
                if (glyph->isInk(x, y, table.bytesPerColumn))
                    sample.screen.setInk(left + x, top + y, true);
        left += glyph->width;
        ++sample.drawn;
        // The width and height follow everything drawn, including parts past the screen's edge, so
        // the cut warning can give the text's full size.
        sample.width = std::max(sample.width, left);
        sample.height = std::max(sample.height, top + table.height);
        // Both tests compare sizes, so a glyph that ends exactly at the screen's edge does not
        // count as cut. For example, on a screen 100 wide, a glyph ending at 100 is not cut but
        // one ending at 104 is.
        if (left > screenWidth || top + table.height > screenHeight)
            sample.cut = true;
    }
    return sample;
}

std::vector<std::string> sampleTextWarnings(const SampleText& sample)
{
    std::vector<std::string> warnings;
    // Warnings come in a fixed order: characters outside the page, then missing glyphs, then the
    // cut.
    if (!sample.outsidePage.empty()) {
        std::string names;
        for (const char32_t character : sample.outsidePage)
            names += (names.empty() ? "" : ", ") + outsideName(character);
        warnings.push_back("warning: code page " + std::string(codePageName(sample.codePage)) + " has no code for "
                           + names + "; left out");
    }
    if (!sample.missing.empty()) {
        std::string names;
        for (const char32_t character : sample.missing)
            names += (names.empty() ? "" : ", ") + missingName(character, sample.codePage);
        warnings.push_back("warning: the table has no glyph for " + names + "; left out");
    }
    if (sample.cut)
        warnings.push_back("warning: the text (" + std::to_string(sample.width) + " x " + std::to_string(sample.height)
                           + ") runs past the " + std::to_string(sample.screen.width()) + " x "
                           + std::to_string(sample.screen.height()) + " screen and is cut off at its edge");
    return warnings;
}

} // namespace korvex
