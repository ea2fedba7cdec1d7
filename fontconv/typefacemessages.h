#pragma once
// What the typeface library tells: every way a font table can fail to be
// made with its message, and the lists of characters that its warnings name.
// UTF-8: only the command line prints them (common/messages.h).

#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

// Every way a font table can fail to be made; typefaceFailureText gives the
// message.
enum class TypefaceFailure {
    None,
    NotAFont,           // not a font of typefaceformats.h's kinds (FreeType cannot read it, or it is another kind)
    NoStrikes,          // neither scalable nor with any bitmap size
    SizeOutOfRange,     // the size asked for is not 1 to 255
    NoSuchSize,         // a bitmap font without a strike of that height
    SizeNotSet,         // FreeType refused the size
    FirstOutOfRange,    // the first character is not 32 to 128
    EmptyRange,         // the last character comes before the first
    TooManyChars,       // more than 256 characters
    RangePastCodePage,  // a code past 255 in an 8-bit code page
    ThresholdOutOfRange,
    GlyphNotDrawn,      // FreeType failed on one character
    GlyphTooWide,       // a cell wider than 255 pixels
    TableNotMade,       // the written source did not convert (never expected)
};

// The message of a failure, with its detail: "the font has no 14 pixel size
// (it has 10, 13)".
std::string typefaceFailureText(TypefaceFailure failure, const std::string& detail);

// Codes as short text, runs joined: "127, 160-255".
std::string codeList(const std::vector<std::uint32_t>& codes);

// A character's code as messages name it: "65 'A'", "256".
std::string characterName(std::uint32_t code);

} // namespace korvex
