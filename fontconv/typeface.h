#pragma once
// Korvex font tables made straight from a font on the machine (TrueType,
// OpenType, BDF, PCF and Windows fonts: typefaceformats.h).
//
// Two stages: renderTypeface reads the font and draws the characters into
// plain one-bit cells (FreeType rasterises; nothing here does); makeTypeface
// writes those cells as the font source that recognition accepts
// (fontsourcewriter.h), in memory,
// and converts it with the font converter's own code, so that the table is
// exactly the one the font converter writes for such a source.

#include "common/linelist.h"
#include "fontconv/fontsourcewriter.h"
#include "fontconv/typefacemessages.h"
#include "fontconv/typefacerequest.h"
#include "fontconv/typefacesizes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// What a table is made with but should be told: codes, in order.
struct TypefaceWarnings {
    // The font has no glyph for the character: its cell is empty, as wide
    // as the space. Control codes and codes that the code page leaves
    // unassigned are empty cells too, but not listed.
    std::vector<std::uint32_t> missing;
    std::vector<std::uint32_t> cut;     // some ink lay above or below the rows
    std::vector<std::uint32_t> inkless; // drawn without ink from an outline that has some
    // A scalable font with bitmap strikes, none of them at the size asked
    // for, is drawn from its outlines: the sizes that take a strike.
    std::vector<int> strikeSizes;
};

// The characters of the range, drawn.
struct TypefaceCells {
    std::string familyName; // as the font gives them
    std::string styleName;
    bool scalable = false;
    int pixelsPerEm = 0;     // a scalable font's size; 0 for a bitmap font
    bool fixedPitch = false; // the font says every character has the same advance
    // The cells, first to last; fixedWidth is the table's kind, from the
    // request or fixedPitch.
    SourceGlyphs source;
    TypefaceWarnings warnings;
};

struct TypefaceRendering {
    TypefaceFailure failure = TypefaceFailure::None;
    std::string detail; // what the message names: the sizes a font has, a character
    TypefaceCells cells;
};

// Reads the font from its bytes (the first face of the file) and draws the
// characters of the request's range, each code taken as the character its
// code page gives it. The cell's rows: a scalable font is set to the pixels
// per em at which its ascent plus descent (from its horizontal header) fill
// the request's height, rounded to a whole number, so that a bitmap strike
// of that size is used where the font has one; a bitmap font is taken at the
// strike of that height. Each glyph is FreeType's monochrome rendering, or,
// with a threshold, its anti-aliased coverage made ink where it reaches the
// threshold. The baseline lies below the ascent's rows (a scalable font's
// ascent's share of the height, rounded; a bitmap font's own ascent), raised
// or lowered as far as needed to keep the ink of the range inside the rows
// where it fits at all. The columns: a character's advance, or its ink's
// width where that is more; for a fixed-width table every cell has the width
// of the widest. The character's origin lies on the cell's first column, or
// as little left or right of it as keeps the ink inside. A character without
// a glyph gets an empty cell as wide as the space.
TypefaceRendering renderTypeface(std::string_view fontBytes, const TypefaceRequest& request);

struct TypefaceTable {
    TypefaceFailure failure = TypefaceFailure::None;
    std::string detail;
    LineList lines;        // the converted font source, ready to write
    bool fixedWidth = false;
    int width = 0;         // the widest cell
    int height = 0;
    int charCount = 0;
    std::int32_t tableSize = 0;
    TypefaceWarnings warnings;
};

// The whole way from a font's bytes to the converted font source.
TypefaceTable makeTypeface(std::string_view fontBytes, const TypefaceRequest& request);

// The version of the FreeType library that draws the fonts: "2.12.1".
std::string freetypeVersion();

} // namespace korvex
