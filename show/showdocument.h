#pragma once
// What `korvex-convert show` reads: an array text of the bitmap converter
// (normal, packed or icon, any dialect), drawn as its picture, or a Korvex
// font table written by the font conversion, drawn as a sheet of its
// characters (fontsheet.h). A text of several arrays (several pictures, the
// frames of an animation) is drawn one array under another, in order, or
// only the array asked for by name. Anything else is refused with one line
// saying why.

#include "bitmapconv/arrayreader.h"
#include "common/linelist.h"
#include "show/fontsheet.h"
#include "fontconv/fonttablereader.h"
#include "bitmapconv/onebitpicture.h"
#include "common/codepage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// No array text or font table that this product writes comes near this.
constexpr std::size_t kMaxShowableBytes = 64U << 20;

// The cells in a row of a font sheet written to a file.
constexpr int kSheetColumns = 16;

// The arrays of a text of several are drawn one under another, left-aligned,
// this many blank rows apart.
constexpr int kArrayGap = 8;
// At most this many arrays in one text, drawn on at most this many pixels
// (1,000 frames of 240 x 128 take 32.6 million).
constexpr std::size_t kMaxShownArrays = 10000;
constexpr std::size_t kMaxShownPixels = 64U << 20;

// One array of the text as drawn.
struct PlacedArray {
    std::u16string name; // as declared
    int top = 0;         // its top row in the drawn picture
    PictureArray array;
};

struct Shown {
    OneBitPicture picture;
    std::string description; // one line: what was read
    // With several arrays drawn, one line for each: its name, its top row and
    // what describe() says of it.
    std::vector<std::string> places;
    std::vector<PlacedArray> arrays;      // every array drawn, in order, with array text
    std::optional<PictureArray> array;    // the first array drawn, with array text
    std::optional<KorvexFontTable> font;  // when the text is a font table
    std::optional<SheetLayout> layout;    // the sheet's layout, with font
    // The code page that a font table states in a comment above its
    // declaration ("..., code page 1250" at a comment line's end).
    std::optional<CodePage> statedCodePage;
};

struct ShowReading {
    std::optional<Shown> shown;
    std::string message; // why the text was refused, one line
};

// Reads a text file's bytes (any encoding a line list reads). Font sheets get
// at most sheetColumns cells in a row. A non-empty arrayName (UTF-8) draws
// only the array of that name, compared as its dialect's compiler compares
// names (DialectTraits::namesIgnoreCase); a name the text lacks is refused
// with the names it has.
ShowReading readShowable(std::string_view fileBytes, int sheetColumns = kSheetColumns,
                         std::string_view arrayName = {});

// The code page that a comment line above the declaration states: the line
// ends in "code page NAME" with NAME a page's command-line name (codepage.h),
// as korvex-convert typeface writes it. The first such line counts.
std::optional<CodePage> statedCodePage(const LineList& lines, std::size_t declarationLine);

// korvex-convert show --text: a font table's picture becomes text drawn with
// its glyphs on a screen of screenWidth x screenHeight (sampletext.h), and its
// description says so; the warnings about the sample are added to warnings.
// Codes above 127 are those of page, else of the page the table states, else
// Windows-1252; a page that differs from the stated one is warned about. An
// array text has no glyphs: the result is then why it is refused, one line;
// empty once drawn.
std::string showSampleText(Shown& shown, std::string_view text, int screenWidth, int screenHeight,
                           std::vector<std::string>& warnings, std::optional<CodePage> page = std::nullopt);

} // namespace korvex
