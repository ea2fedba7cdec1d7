#pragma once
// The kinds of font that korvex-convert typeface reads, the same in every
// build (Debian's libfreetype on Linux reads more kinds than the FreeType
// built for Windows and the browser, which has only the modules these need).
// The help, the refusal message and the check of an opened font are all made
// from this one table. Plain values: the command line's help uses them
// without linking FreeType.

#include <array>
#include <string>
#include <string_view>

namespace korvex {

using namespace std::string_view_literals;

struct TypefaceFormat {
    std::string_view name;       // as the help and messages name it
    std::string_view extensions; // the files' usual names
    // FreeType's names of the format (FT_Get_Font_Format) that the row takes.
    std::array<std::string_view, 2> freetypeFormats;
    // The first four bytes of the files the row takes; none: any. FreeType's
    // TrueType and CFF drivers also read WOFF and bare CFF, which are not taken.
    std::array<std::string_view, 2> signatures;
};

inline constexpr TypefaceFormat kTypefaceFormats[] = {
    {"TrueType", ".ttf", {"TrueType"sv, {}}, {"\0\1\0\0"sv, "true"sv}},
    {"OpenType", ".otf", {"CFF"sv, "TrueType"sv}, {"OTTO"sv, {}}},
    {"the first face of a TrueType or OpenType collection", ".ttc", {"TrueType"sv, "CFF"sv}, {"ttcf"sv, {}}},
    {"BDF", ".bdf", {"BDF"sv, {}}, {}},
    {"PCF", ".pcf, .pcf.gz", {"PCF"sv, {}}, {}},
    {"Windows font", ".fon, .fnt", {"Windows FNT"sv, {}}, {}},
};

// Whether typeface takes a font that FreeType reads as freetypeFormat, from
// its file's bytes.
constexpr bool typefaceTakes(std::string_view freetypeFormat, std::string_view fontBytes)
{
    for (const TypefaceFormat& format : kTypefaceFormats) {
        bool named = false;
        for (const std::string_view candidate : format.freetypeFormats)
            named = named || (!candidate.empty() && candidate == freetypeFormat);
        if (!named)
            continue;
        bool anySignature = true;
        for (const std::string_view signature : format.signatures) {
            if (signature.empty())
                continue;
            anySignature = false;
            if (fontBytes.substr(0, signature.size()) == signature)
                return true;
        }
        if (anySignature)
            return true;
    }
    return false;
}

// "TrueType (.ttf), OpenType (.otf), ... and Windows font (.fon, .fnt)".
inline std::string typefaceFormatList()
{
    std::string list;
    constexpr std::size_t count = std::size(kTypefaceFormats);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += i + 1 == count ? " and " : ", ";
        list += std::string(kTypefaceFormats[i].name) + " (" + std::string(kTypefaceFormats[i].extensions) + ")";
    }
    return list;
}

} // namespace korvex
