#pragma once
// Korvex font tables made straight from a font on the machine (TrueType,
// OpenType, BDF, PCF and whatever else FreeType reads).
//
// Two stages: renderTypeface reads the font and draws the characters into
// plain one-bit cells (FreeType rasterises; nothing here does); makeTypeface
// writes those cells as the font source that recognition accepts, in memory,
// and converts it with the font converter's own code, so that the table is
// exactly the one the font converter writes for such a source.

#include "common/dialect.h"
#include "common/linelist.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

inline constexpr int kDefaultTypefaceFirst = 32;
inline constexpr int kDefaultTypefaceLast = 127;
inline constexpr int kMaxTypefaceChars = 256;
inline constexpr int kMaxTypefacePixels = 255;    // the table's height byte
inline constexpr int kMaxTypefaceCellWidth = 255; // the table's width bytes
inline constexpr int kDefaultTypefaceThreshold = 128;

enum class TypefaceWidth {
    FontDefault, // fixed-width for a fixed-pitch font, else variable-width
    Fixed,       // every cell as wide as the widest
    Variable,    // every cell as wide as its character
};

struct TypefaceRequest {
    int pixels = 0; // the cell's height: the font's ascent plus descent
    int first = kDefaultTypefaceFirst;
    int last = kDefaultTypefaceLast;
    TypefaceWidth width = TypefaceWidth::FontDefault;
    // Anti-aliased coverage from 0 to 255; this much or more is ink.
    int threshold = kDefaultTypefaceThreshold;
    Dialect dialect = kDefaultDialect;
    // The font's name in the source (UTF-8); empty: the font's family and
    // style followed by the cell size, as in "DejaVu_Sans_Mono9x16".
    std::string name;
};

// Every way a font table can fail to be made; typefaceFailureText gives the
// message.
enum class TypefaceFailure {
    None,
    NotAFont,           // FreeType cannot read the bytes as a font
    NoStrikes,          // neither scalable nor with any bitmap size
    SizeOutOfRange,     // the size asked for is not 1 to 255
    NoSuchSize,         // a bitmap font without a strike of that height
    SizeNotSet,         // FreeType refused the size
    FirstOutOfRange,    // the first character is not 32 to 128
    EmptyRange,         // the last character comes before the first
    TooManyChars,       // more than 256 characters
    ThresholdOutOfRange,
    GlyphNotDrawn,      // FreeType failed on one character
    GlyphTooWide,       // a cell wider than 255 pixels
    TableNotMade,       // the written source did not convert (never expected)
};

// One character's cell: width x height pixels, row by row from the top.
struct TypefaceCell {
    std::uint32_t code = 0;
    int width = 0;
    bool missing = false; // the font has no glyph for it: the cell is empty
    bool cut = false;     // some of its ink lay above or below the cell
    std::vector<std::uint8_t> ink; // 1 ink, 0 background

    bool at(int x, int y) const
    {
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};

// The characters of the range, drawn.
struct TypefaceCells {
    std::string familyName; // as the font gives them
    std::string styleName;
    bool scalable = false;
    bool fixedPitch = false; // the font says every character has the same advance
    bool fixedWidth = false; // the table's kind, from the request or fixedPitch
    int height = 0;
    std::vector<TypefaceCell> cells; // first to last, in order
};

struct TypefaceRendering {
    TypefaceFailure failure = TypefaceFailure::None;
    std::string detail; // what the message names: the sizes a font has, a character
    TypefaceCells cells;
};

// Reads the font from its bytes (the first face of the file) and draws the
// characters of the request's range. The cell's rows: a scalable font is
// scaled so that its ascent plus descent is the request's height in pixels;
// a bitmap font is taken at the strike of that height, pixel for pixel. The
// baseline lies at the font's ascent, raised or lowered as far as needed to
// keep the ink of the range inside the rows where it fits at all. The
// columns: a character's advance, or its ink's width where that is more;
// for a fixed-width table every cell has the width of the widest. The
// character's origin lies on the cell's first column, or as little left or
// right of it as keeps the ink inside. A character that the font lacks gets
// an empty cell as wide as the space.
TypefaceRendering renderTypeface(std::string_view fontBytes, const TypefaceRequest& request);

// The heights in pixels of a bitmap font's strikes, smallest first; empty for
// a scalable font (any height from 1 to 255) and for bytes that are no font
// (then failure is NotAFont).
struct TypefaceSizes {
    TypefaceFailure failure = TypefaceFailure::None;
    bool scalable = false;
    std::vector<int> heights;
};
TypefaceSizes typefaceSizes(std::string_view fontBytes);

// The cells as the font source that recognition accepts (the layout of GLCD
// Font Creator's export): fixed-width rows under the warning that asks for a
// fixed-width font, or variable-width rows with the width in front and the
// rest of the widest cell's bytes as zeros. Each cell is packed in columns:
// bytesPerColumn bytes a column, the top row in the low bit of the first.
// The name is written as the FontName; the array takes it as the converter
// does (arrayNameFor).
LineList typefaceSource(const TypefaceCells& cells, Dialect dialect, std::u16string_view name);

struct TypefaceTable {
    TypefaceFailure failure = TypefaceFailure::None;
    std::string detail;
    LineList lines;        // the converted font source, ready to write
    bool fixedWidth = false;
    int width = 0;         // the widest cell
    int height = 0;
    int charCount = 0;
    std::int32_t tableSize = 0;
    std::vector<std::uint32_t> missing; // codes the font lacks
    std::vector<std::uint32_t> cut;     // codes whose ink did not fit the rows
};

// The whole way from a font's bytes to the converted font source.
TypefaceTable makeTypeface(std::string_view fontBytes, const TypefaceRequest& request);

// The message of a failure, with its detail: "the font has no 14 pixel size
// (it has 10, 13)".
// UTF-8: only the command line prints it (common/messages.h).
std::string typefaceFailureText(TypefaceFailure failure, const std::string& detail);

// Codes as short text, runs joined: "127, 160-255".
std::string codeList(const std::vector<std::uint32_t>& codes);

} // namespace korvex
