#pragma once
// What a font table made from a font asks for (typeface.h makes it). Plain
// values, so that the command line parses them without linking FreeType.

#include "common/codepage.h"
#include "common/dialect.h"

#include <optional>
#include <string>

namespace korvex {

inline constexpr int kDefaultTypefaceFirst = 32;
inline constexpr int kDefaultTypefaceLast = 127;
// The last code when a code page is named but no range: the page's codes.
inline constexpr int kCodePageTypefaceLast = 255;
inline constexpr int kMaxTypefaceChars = 256;
inline constexpr int kMaxTypefacePixels = 255;    // the table's height byte
inline constexpr int kMaxTypefaceCellWidth = 255; // the table's width bytes

enum class TypefaceWidth {
    FontDefault, // fixed-width for a fixed-pitch font, else variable-width
    Fixed,       // every cell as wide as the widest
    Variable,    // every cell as wide as its character
};

struct TypefaceRequest {
    // The cell's height: the rows that the font's ascent plus descent fill.
    int pixels = 0;
    int first = kDefaultTypefaceFirst;
    int last = kDefaultTypefaceLast;
    TypefaceWidth width = TypefaceWidth::FontDefault;
    // Nothing: FreeType's monochrome rendering (and a font's bitmap strike
    // where it has one at the size). A value: anti-aliased coverage from 0
    // to 255, and this much or more is ink.
    std::optional<int> threshold;
    // Which character each code from 128 on stands for.
    CodePage codePage = CodePage::Windows1252;
    Dialect dialect = kDefaultDialect;
    // The font's name in the source (UTF-8); empty: the font's family and
    // style followed by the cell size, as in "DejaVu_Sans_Mono9x16".
    std::string name;
};

} // namespace korvex
