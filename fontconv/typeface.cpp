#include "fontconv/typeface.h"

#include "common/textchars.h"

#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/textcodec.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>

namespace korvex {
namespace {

// ---- FreeType's objects, released in the right order ----

class FreeTypeFace {
public:
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }

    // The first face of the bytes, which must outlive this object.
    bool open(std::string_view bytes)
    {
        if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max()))
            return false;
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return false;
        }
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face_)
            != 0) {
            face_ = nullptr;
            return false;
        }
        // A font without a Unicode map (a symbol font, a BDF font in its own
        // encoding) is read through the first map it has.
        if (!face_->charmap && face_->num_charmaps > 0)
            FT_Set_Charmap(face_, face_->charmaps[0]);
        return true;
    }

    FT_Face operator->() const { return face_; }
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// ---- Reading the font ----

// A character's code as messages name it: "65 'A'", "256".
std::string characterName(std::uint32_t code)
{
    std::string name = std::to_string(code);
    if (code > 32 && code < 127)
        name.append(" '").append(1, static_cast<char>(code)).append("'");
    return name;
}

// Outlines are hinted for a one-bit display (FreeType's monochrome hinting
// keeps stems whole at small sizes) and then drawn with anti-aliased
// coverage, which the threshold makes ink or background.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO;

// FreeType's 26.6 fixed point to whole pixels, rounded.
std::int64_t wholePixels(FT_Pos value) { return (static_cast<std::int64_t>(value) + 32) >> 6; }

FT_UInt glyphIndex(FT_Face face, std::uint32_t code)
{
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Symbol fonts keep their characters at U+F000 and up.
    if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(face, 0xF000 + code);
    return index;
}

// A strike's height as the cell takes it: ascent plus descent.
std::vector<int> strikeHeights(FT_Face face)
{
    std::vector<int> heights;
    for (FT_Int i = 0; i < face->num_fixed_sizes; ++i)
        heights.push_back(face->available_sizes[i].height);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return heights;
}

std::string joinNumbers(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// Sets the face to the height asked for. Gives the failure, or None.
TypefaceFailure setSize(FT_Face face, int pixels, std::string& detail)
{
    if (FT_IS_SCALABLE(face)) {
        // The real dimension is the ascent plus the descent; a font that
        // gives neither is scaled by its em instead.
        const bool hasExtent = face->ascender - face->descender > 0;
        FT_Size_RequestRec request{};
        request.type = hasExtent ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.height = static_cast<FT_Long>(pixels) * 64;
        if (FT_Request_Size(face, &request) != 0) {
            detail = std::to_string(pixels);
            return TypefaceFailure::SizeNotSet;
        }
        return TypefaceFailure::None;
    }
    if (face->num_fixed_sizes <= 0)
        return TypefaceFailure::NoStrikes;
    for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height == pixels) {
            if (FT_Select_Size(face, i) != 0) {
                detail = std::to_string(pixels);
                return TypefaceFailure::SizeNotSet;
            }
            return TypefaceFailure::None;
        }
    }
    detail = std::to_string(pixels) + " pixel size; its sizes are " + joinNumbers(strikeHeights(face));
    return TypefaceFailure::NoSuchSize;
}

// One character as FreeType drew it, in ink and background, placed by its
// bitmap's corner relative to the origin on the baseline.
struct DrawnGlyph {
    bool missing = false;
    std::int64_t advance = 0; // whole pixels
    int left = 0;             // columns from the origin to the bitmap's first column
    int top = 0;              // rows from the bitmap's first row up to the baseline
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink; // columns x rows, row by row
    // The ink's box inside the bitmap; empty when there is no ink.
    int inkLeft = INT_MAX, inkRight = INT_MIN, inkTop = INT_MAX, inkBottom = INT_MIN;
    bool hasInk() const { return inkLeft <= inkRight; }
};

// Far more rows than any cell has: a glyph this tall is not drawn at all.
constexpr int kMaxGlyphRows = 4 * kMaxTypefacePixels;

// Reads the pixels of the bitmap FreeType made into glyph.ink. False for a
// pixel format that holds no coverage.
bool takeBitmap(FT_Library library, const FT_Bitmap& bitmap, int threshold, DrawnGlyph& glyph)
{
    glyph.columns = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.ink.assign(static_cast<std::size_t>(glyph.columns) * static_cast<std::size_t>(glyph.rows), 0);
    // A BDF glyph may give a box but no pixels: it has no ink.
    if (glyph.ink.empty() || !bitmap.buffer)
        return true;

    // Two- and four-bit grey become eight-bit grey of as many levels.
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* source = &bitmap;
    int levels = bitmap.num_grays;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY2 || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY4) {
        if (FT_Bitmap_Convert(library, &bitmap, &converted, 1) != 0) {
            FT_Bitmap_Done(library, &converted);
            return false;
        }
        source = &converted;
        levels = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY2 ? 4 : 16;
    }

    const auto pitch = static_cast<std::int64_t>(source->pitch);
    const auto rowAt = [source, pitch](int y) {
        // A negative pitch stores the rows from the bottom up.
        const std::int64_t row = pitch >= 0 ? y : static_cast<std::int64_t>(source->rows) - 1 - y;
        return source->buffer + row * (pitch >= 0 ? pitch : -pitch);
    };
    bool known = true;
    for (int y = 0; y < glyph.rows && known; ++y) {
        const unsigned char* row = rowAt(y);
        for (int x = 0; x < glyph.columns; ++x) {
            bool ink = false;
            switch (source->pixel_mode) {
            case FT_PIXEL_MODE_MONO:
                ink = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
                break;
            case FT_PIXEL_MODE_GRAY:
            case FT_PIXEL_MODE_GRAY2:
            case FT_PIXEL_MODE_GRAY4: {
                // Coverage scaled to 0..255 from the levels the bitmap has.
                const int level = row[x];
                const int coverage = levels > 1 ? level * 255 / (levels - 1) : (level != 0 ? 255 : 0);
                ink = coverage >= threshold;
                break;
            }
            case FT_PIXEL_MODE_BGRA:
                ink = row[4 * x + 3] >= threshold; // the alpha byte
                break;
            default:
                known = false;
                break;
            }
            if (!known)
                break;
            if (ink) {
                glyph.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.columns)
                          + static_cast<std::size_t>(x)]
                    = 1;
                glyph.inkLeft = std::min(glyph.inkLeft, x);
                glyph.inkRight = std::max(glyph.inkRight, x);
                glyph.inkTop = std::min(glyph.inkTop, y);
                glyph.inkBottom = std::max(glyph.inkBottom, y);
            }
        }
    }
    FT_Bitmap_Done(library, &converted);
    return known;
}

// Loads and draws one glyph. Gives the failure, or None.
TypefaceFailure drawGlyph(FT_Face face, FT_UInt index, int threshold, DrawnGlyph& glyph)
{
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0)
        return TypefaceFailure::GlyphNotDrawn;
    FT_GlyphSlot slot = face->glyph;
    // Measured before it is drawn, so that a hostile outline cannot make
    // FreeType fill a bitmap of millions of pixels.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        // (Two columns to spare: the ink after the threshold may be narrower.)
        if (slot->metrics.width > static_cast<FT_Pos>(kMaxTypefaceCellWidth + 2) * 64) {
            glyph.columns = static_cast<int>(std::min<FT_Pos>((slot->metrics.width + 63) / 64, INT_MAX));
            return TypefaceFailure::GlyphTooWide;
        }
        if (slot->metrics.height > static_cast<FT_Pos>(kMaxGlyphRows) * 64)
            return TypefaceFailure::GlyphNotDrawn;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return TypefaceFailure::GlyphNotDrawn;
    }
    // A wider bitmap may still hold less ink; anything far wider cannot fit.
    if (slot->bitmap.width > 2u * kMaxTypefaceCellWidth) {
        glyph.columns = static_cast<int>(std::min<unsigned>(slot->bitmap.width, INT_MAX));
        return TypefaceFailure::GlyphTooWide;
    }
    if (slot->bitmap.rows > static_cast<unsigned>(kMaxGlyphRows))
        return TypefaceFailure::GlyphNotDrawn;
    glyph.advance = std::max<std::int64_t>(0, wholePixels(slot->advance.x));
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    if (!takeBitmap(slot->library, slot->bitmap, threshold, glyph))
        return TypefaceFailure::GlyphNotDrawn;
    return TypefaceFailure::None;
}

// The width of an empty cell: the space's advance; half the height when the
// font has no space.
std::int64_t spaceAdvance(FT_Face face, int height)
{
    const FT_UInt space = glyphIndex(face, 32);
    if (space != 0 && FT_Load_Glyph(face, space, kLoadFlags) == 0)
        return std::max<std::int64_t>(0, wholePixels(face->glyph->advance.x));
    return (height + 1) / 2;
}

// The baseline's row: the font's ascent, moved as far as needed to keep the
// ink of every glyph inside the rows, and as little as the ink allows when it
// cannot all fit.
std::int64_t baselineRow(std::int64_t ascent, const std::vector<DrawnGlyph>& glyphs, int height)
{
    std::int64_t above = std::numeric_limits<std::int64_t>::min(); // rows of ink above the baseline
    std::int64_t below = std::numeric_limits<std::int64_t>::min(); // rows of ink from the baseline down
    for (const DrawnGlyph& g : glyphs) {
        if (!g.hasInk())
            continue;
        above = std::max(above, static_cast<std::int64_t>(g.top) - g.inkTop);
        below = std::max(below, static_cast<std::int64_t>(g.inkBottom) + 1 - g.top);
    }
    if (above == std::numeric_limits<std::int64_t>::min())
        return ascent;
    const std::int64_t lowest = above;           // no ink above the first row
    const std::int64_t highest = height - below; // no ink below the last row
    if (lowest <= highest)
        return std::clamp(ascent, lowest, highest);
    return std::clamp(ascent, highest, lowest);
}

// The columns a glyph needs: its advance, or its ink's width where that is
// more.
std::int64_t widthOf(const DrawnGlyph& g)
{
    if (!g.hasInk())
        return g.advance;
    return std::max(g.advance, static_cast<std::int64_t>(g.inkRight) - g.inkLeft + 1);
}

// The column of a glyph's origin in a cell of the width given: the cell's
// first column, or as far left or right of it as keeps the ink inside.
std::int64_t originColumn(const DrawnGlyph& g, std::int64_t width)
{
    if (!g.hasInk())
        return 0;
    const std::int64_t inkLeft = static_cast<std::int64_t>(g.left) + g.inkLeft;
    const std::int64_t inkRight = static_cast<std::int64_t>(g.left) + g.inkRight;
    return std::clamp<std::int64_t>(0, -inkLeft, width - 1 - inkRight);
}

// Whether the name of a character in a row's comment is that character.
bool nameableInComment(std::uint32_t code)
{
    return (code > 32 && code < 127) || (code > 0xA0 && code != 0xAD);
}

std::u16string hexCode(std::uint32_t code) { return u"U+" + upperHexText(code, 4); }

// The name of a character in its row's comment: the character itself, or a
// word where the character would harm the source: a backslash at the end of a
// C comment continues it onto the next line, and a "$" in the comment of a
// Pascal or Basic row would be taken for an item.
std::u16string commentName(std::uint32_t code)
{
    if (code == 32)
        return u"Space";
    if (code == '\\')
        return u"BackSlash";
    if (code == '$')
        return u"Dollar";
    if (!nameableInComment(code))
        return hexCode(code);
    return std::u16string(1, static_cast<char16_t>(code));
}

// Control characters of a name become "_", so that it stays on its line.
std::u16string printableName(std::u16string_view name)
{
    std::u16string out(name);
    for (char16_t& c : out)
        if (c < 0x20 || c == 0x7F)
            c = u'_';
    return out;
}

std::u16string hexItem(std::u16string_view prefix, unsigned value) { return std::u16string(prefix) + upperHexText(value, 2); }

// A cell's bytes in the table's layout: column by column, bytesPerColumn
// bytes each, the top row in the low bit of the first.
std::vector<std::uint8_t> columnBytes(const TypefaceCell& cell, int height)
{
    const int bytesPerColumn = (height + 7) / 8;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(bytesPerColumn), 0);
    for (int x = 0; x < cell.width; ++x)
        for (int y = 0; y < height; ++y)
            if (cell.at(x, y))
                bytes[static_cast<std::size_t>(x * bytesPerColumn + y / 8)] |= static_cast<std::uint8_t>(1u << (y % 8));
    return bytes;
}

std::u16string defaultName(const TypefaceCells& cells, int width)
{
    std::string name = cells.familyName;
    const std::string& style = cells.styleName;
    if (!style.empty() && style != "Regular" && style != "Book" && style != "Normal" && style != "Roman")
        name += (name.empty() ? "" : " ") + style;
    std::u16string result = name.empty() ? std::u16string(u"Font") : arrayNameFor(utf8ToUtf16(name));
    return result + fromAscii(std::to_string(width) + "x" + std::to_string(cells.height));
}

// A comment line that says where the table came from, for the converted text.
std::u16string originLine(Dialect dialect, const TypefaceCells& cells, int threshold)
{
    std::string font = cells.familyName;
    if (!cells.styleName.empty())
        font += (font.empty() ? "" : " ") + cells.styleName;
    std::u16string line(commentPrefix(dialect));
    line += u"Drawn by korvex-convert typeface from ";
    line += printableName(utf8ToUtf16(font.empty() ? std::string("a font without a name") : font));
    line += fromAscii(", " + std::to_string(cells.height) + " pixels high");
    if (cells.scalable)
        line += fromAscii(", ink from coverage " + std::to_string(threshold));
    return line;
}

} // namespace

// ---- Drawing ----

TypefaceRendering renderTypeface(std::string_view fontBytes, const TypefaceRequest& request)
{
    TypefaceRendering result;
    const auto fail = [&result](TypefaceFailure failure, std::string detail) {
        result.failure = failure;
        result.detail = std::move(detail);
        return result;
    };
    const std::string range = std::to_string(request.first) + "-" + std::to_string(request.last);
    if (request.first < kMinFontOffset || request.first > kMaxFontOffset)
        return fail(TypefaceFailure::FirstOutOfRange, std::to_string(request.first));
    if (request.last < request.first)
        return fail(TypefaceFailure::EmptyRange, range);
    if (static_cast<long long>(request.last) - request.first + 1 > kMaxTypefaceChars)
        return fail(TypefaceFailure::TooManyChars, range);
    if (request.threshold < 1 || request.threshold > 255)
        return fail(TypefaceFailure::ThresholdOutOfRange, std::to_string(request.threshold));
    if (request.pixels < 1 || request.pixels > kMaxTypefacePixels)
        return fail(TypefaceFailure::SizeOutOfRange, std::to_string(request.pixels));

    FreeTypeFace face;
    if (!face.open(fontBytes))
        return fail(TypefaceFailure::NotAFont, {});
    std::string detail;
    if (const TypefaceFailure failure = setSize(face.get(), request.pixels, detail); failure != TypefaceFailure::None)
        return fail(failure, detail);

    TypefaceCells& cells = result.cells;
    cells.familyName = face->family_name ? face->family_name : "";
    cells.styleName = face->style_name ? face->style_name : "";
    cells.scalable = FT_IS_SCALABLE(face.get());
    cells.fixedPitch = FT_IS_FIXED_WIDTH(face.get());
    cells.fixedWidth = request.width == TypefaceWidth::Fixed
        || (request.width == TypefaceWidth::FontDefault && cells.fixedPitch);
    cells.height = request.pixels;
    const int height = request.pixels;

    std::vector<DrawnGlyph> glyphs;
    glyphs.reserve(static_cast<std::size_t>(request.last - request.first + 1));
    for (int code = request.first; code <= request.last; ++code) {
        DrawnGlyph& glyph = glyphs.emplace_back();
        const FT_UInt index = glyphIndex(face.get(), static_cast<std::uint32_t>(code));
        if (index == 0) {
            glyph.missing = true;
            continue;
        }
        if (const TypefaceFailure failure = drawGlyph(face.get(), index, request.threshold, glyph);
            failure != TypefaceFailure::None) {
            const std::string name = characterName(static_cast<std::uint32_t>(code));
            return fail(failure,
                        failure == TypefaceFailure::GlyphTooWide ? name + ", " + std::to_string(glyph.columns) + " pixels"
                                                                 : name);
        }
    }
    const std::int64_t space = spaceAdvance(face.get(), height);
    for (DrawnGlyph& glyph : glyphs)
        if (glyph.missing)
            glyph.advance = space;

    const std::int64_t baseline = baselineRow(wholePixels(face->size->metrics.ascender), glyphs, height);

    // A variable-width cell is as wide as its glyph needs, a fixed-width
    // cell as wide as the widest.
    std::int64_t widest = cells.fixedWidth ? 1 : 0; // a fixed-width table has at least one column
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::int64_t width = widthOf(glyphs[i]);
        if (width > kMaxTypefaceCellWidth)
            return fail(TypefaceFailure::GlyphTooWide,
                        characterName(static_cast<std::uint32_t>(request.first + static_cast<int>(i))) + ", "
                            + std::to_string(width) + " pixels");
        widest = std::max(widest, width);
    }
    cells.cells.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const DrawnGlyph& g = glyphs[i];
        TypefaceCell& cell = cells.cells.emplace_back();
        cell.code = static_cast<std::uint32_t>(request.first + static_cast<int>(i));
        cell.missing = g.missing;
        cell.width = static_cast<int>(cells.fixedWidth ? widest : widthOf(g));
        const std::int64_t origin = originColumn(g, cell.width);
        cell.ink.assign(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(height), 0);
        if (!g.hasInk())
            continue;
        for (int y = g.inkTop; y <= g.inkBottom; ++y) {
            const std::int64_t row = baseline - g.top + y;
            for (int x = g.inkLeft; x <= g.inkRight; ++x) {
                if (g.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(x)]
                    == 0)
                    continue;
                if (row < 0 || row >= height) {
                    cell.cut = true;
                    continue;
                }
                const std::int64_t column = origin + g.left + x;
                cell.ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(cell.width)
                         + static_cast<std::size_t>(column)]
                    = 1;
            }
        }
    }
    return result;
}

TypefaceSizes typefaceSizes(std::string_view fontBytes)
{
    TypefaceSizes sizes;
    FreeTypeFace face;
    if (!face.open(fontBytes)) {
        sizes.failure = TypefaceFailure::NotAFont;
        return sizes;
    }
    sizes.scalable = FT_IS_SCALABLE(face.get());
    if (!sizes.scalable) {
        sizes.heights = strikeHeights(face.get());
        if (sizes.heights.empty())
            sizes.failure = TypefaceFailure::NoStrikes;
    }
    return sizes;
}

// ---- The font source and its conversion ----

LineList typefaceSource(const TypefaceCells& cells, Dialect dialect, std::u16string_view name)
{
    const DialectTraits& traits = traitsOf(dialect);
    const std::u16string comment(traits.commentPrefix);
    const std::u16string_view prefix = traits.hexPrefix;
    const bool fixedWidth = cells.fixedWidth;
    const int height = cells.height;
    const int bytesPerColumn = (height + 7) / 8;
    int widest = 0;
    for (const TypefaceCell& cell : cells.cells)
        widest = std::max(widest, cell.width);
    const long long bytesPerChar = static_cast<long long>(widest) * bytesPerColumn + (fixedWidth ? 0 : 1);
    const std::u16string size = fromAscii(std::to_string(bytesPerChar * static_cast<long long>(cells.cells.size())));
    const std::u16string arrayName = arrayNameFor(name);

    LineList lines;
    lines.append(comment
                 + (fixedWidth ? u"WARNING: This Font is usable only with MikroE GLCD Lib."
                               : u"WARNING: This Font Require X-GLCD Lib."));
    lines.append(comment + u"         You can not use it with MikroE GLCD Lib.");
    lines.append(u"");
    lines.append(comment + u"GLCD FontName : " + printableName(name));
    lines.append(comment + u"GLCD FontSize : " + fromAscii(std::to_string(widest) + " x " + std::to_string(height)));
    lines.append(u"");
    lines.append(declarationOf(traits.sourceDeclaration, arrayName, size));

    // Recognition counts every marker of the first row, its comment's too.
    const char16_t marker = traits.itemMarker;
    for (std::size_t i = 0; i < cells.cells.size(); ++i) {
        const TypefaceCell& cell = cells.cells[i];
        const bool lastRow = i + 1 == cells.cells.size();
        std::vector<std::uint8_t> bytes = columnBytes(cell, height);
        if (!fixedWidth)
            bytes.insert(bytes.begin(), static_cast<std::uint8_t>(cell.width));
        // Rows of a variable-width source all hold the widest cell's bytes.
        bytes.resize(static_cast<std::size_t>(bytesPerChar), 0);
        std::u16string row(8, u' ');
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            row += hexItem(prefix, bytes[k]);
            if (k + 1 < bytes.size() || !lastRow)
                row += u',';
            if (k + 1 < bytes.size())
                row += u' ';
        }
        std::u16string charName = commentName(cell.code);
        if (i == 0 && charName.find(marker) != std::u16string::npos)
            charName = hexCode(cell.code);
        row += lastRow ? u"   " : u"  ";
        row += comment + u" Code for char " + charName;
        lines.append(std::move(row));
    }
    std::u16string closing(8, u' ');
    closing += traits.closing;
    closing += traits.statementEnd;
    lines.append(std::move(closing));
    return lines;
}

TypefaceTable makeTypeface(std::string_view fontBytes, const TypefaceRequest& request)
{
    TypefaceTable table;
    TypefaceRendering rendering = renderTypeface(fontBytes, request);
    if (rendering.failure != TypefaceFailure::None) {
        table.failure = rendering.failure;
        table.detail = std::move(rendering.detail);
        return table;
    }
    const TypefaceCells& cells = rendering.cells;
    for (const TypefaceCell& cell : cells.cells) {
        table.width = std::max(table.width, cell.width);
        if (cell.missing)
            table.missing.push_back(cell.code);
        if (cell.cut)
            table.cut.push_back(cell.code);
    }
    const std::u16string name = request.name.empty() ? defaultName(cells, table.width) : utf8ToUtf16(request.name);
    table.lines = typefaceSource(cells, request.dialect, name);

    FontTableInfo info;
    const RecognitionResult recognition = recognizeFont(table.lines, info);
    if (recognition.outcome != RecognitionOutcome::Recognised) {
        table.failure = TypefaceFailure::TableNotMade;
        table.detail = utf16ToUtf8(recognition.status);
        return table;
    }
    const ConversionResult conversion = convertFont(table.lines, info, request.first);
    if (conversion.outcome != ConversionOutcome::Converted) {
        table.failure = TypefaceFailure::TableNotMade;
        table.detail = utf16ToUtf8(conversion.statusText(StatusAudience::CommandLine));
        return table;
    }
    // Below the two warning lines, where the converted text has a blank line.
    table.lines.insert(3, std::vector<std::u16string>{originLine(request.dialect, cells, request.threshold), u""});

    table.fixedWidth = info.fixedWidth;
    table.height = info.height;
    table.charCount = info.charCount;
    table.tableSize = info.tableSize;
    return table;
}

// ---- Messages ----

std::string typefaceFailureText(TypefaceFailure failure, const std::string& detail)
{
    switch (failure) {
    case TypefaceFailure::None:
        return {};
    case TypefaceFailure::NotAFont:
        return "not a font that FreeType can read";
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
    case TypefaceFailure::ThresholdOutOfRange:
        return "the threshold must be 1 to 255, not " + detail;
    case TypefaceFailure::GlyphNotDrawn:
        return "FreeType cannot draw character " + detail;
    case TypefaceFailure::GlyphTooWide:
        return "character " + detail + ": a table's characters are at most 255 pixels wide";
    case TypefaceFailure::TableNotMade:
        return "the font table could not be made: " + detail;
    }
    return {};
}

std::string codeList(const std::vector<std::uint32_t>& codes)
{
    std::string text;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(codes[i]);
        if (j > i)
            text += "-" + std::to_string(codes[j]);
        i = j + 1;
    }
    return text;
}

} // namespace korvex
