/*
 * Turns a failure and its detail into the line the command line prints, and lists of codes into
 * the short text that warnings name. Each function builds its text from its arguments alone and
 * keeps no state.
 */
#include "fontconv/typefacemessages.h"

#include "fontconv/typefaceformats.h"

namespace korvex {

std::string typefaceFailureText(TypefaceFailure failure, const std::string& detail)
{
    switch (failure) {
    case TypefaceFailure::None:
        return {};
    case TypefaceFailure::NotAFont:
        return "not a font of a kind that typeface reads: " + typefaceFormatList();
    case TypefaceFailure::NoStrikes:
        return "the font has neither outlines nor bitmap sizes";
    case TypefaceFailure::SizeOutOfRange:
        return "no table can be " + detail + " pixels high: the height must be 1 to 255";
    case TypefaceFailure::NoSuchSize:
        return "the bitmap font has no " + detail;
    case TypefaceFailure::SizeNotSet:
        return "FreeType cannot set the font to " + detail + " pixels";
    case TypefaceFailure::FirstOutOfRange:
        return "the first character must be 32 to 128, the table's offset, not " + detail;
    case TypefaceFailure::EmptyRange:
        return "the range " + detail + " is empty";
    case TypefaceFailure::TooManyChars:
        return "the range " + detail + " holds more than 256 characters";
    case TypefaceFailure::RangePastCodePage:
        return "the range " + detail + "; only the unicode code page goes further";
    case TypefaceFailure::ThresholdOutOfRange:
        return "the threshold must be 1 to 255, not " + detail;
    case TypefaceFailure::GlyphNotDrawn:
        return "FreeType cannot draw character " + detail;
    case TypefaceFailure::GlyphTooWide:
        return "character " + detail + ": a table's characters are at most 255 pixels wide";
    case TypefaceFailure::TableNotMade:
        return "the font table could not be made: " + detail;
    }
    // Reached only by a value outside the listed cases, which gives an empty line as None does.
    return {};
}

std::string codeList(const std::vector<std::uint32_t>& codes)
{
    std::string text;
    // Joins each run of consecutive codes into "first-last", so only input in ascending order gets
    // its runs joined: {127, 160, 161, 162} gives "127, 160-162". A repeated code is not a run and
    // prints twice; an empty list gives an empty string.
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(codes[i]);
        if (j > i)
            text += "-" + std::to_string(codes[j]);
        // Continues after the run's last code, so every code is read once.
        i = j + 1;
    }
    return text;
}

std::string characterName(std::uint32_t code)
{
    std::string name = std::to_string(code);
    // Only printable ASCII from 33 to 126 is quoted: 65 gives "65 'A'", while 32 (space) and 127
    // stay bare numbers.
    if (code > 32 && code < 127)
        name.append(" '").append(1, static_cast<char>(code)).append("'");
    return name;
}

} // namespace korvex
