#include "fontconv/typeface.h"

#include "common/codepage.h"
#include "common/textchars.h"
#include "common/textcodec.h"
#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "fontconv/freetypeface.h"
#include "fontconv/typefacenames.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>

namespace korvex {
namespace {

// ---- Reading the font ----

// Outlines are hinted for a one-bit display (FreeType's monochrome hinting
// keeps stems whole at small sizes), and a glyph of the bitmap strike at the
// size is taken where the font has one. They are then drawn in one bit per
// pixel, or with anti-aliased coverage that a threshold makes ink or
// background.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO;

FT_UInt glyphIndex(FT_Face face, std::uint32_t code)
{
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Symbol fonts keep their characters at U+F000 and up.
    if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(face, 0xF000 + code);
    return index;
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
    bool outlineHasInk = false;    // an outline that covers some area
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

// Coverage from which a grey pixel of a bitmap strike is ink when no
// threshold is asked for: half.
constexpr int kHalfCoverage = 128;

// Whether the outline covers some area: it has contours and a box with both
// a width and a height.
bool outlineHasArea(const FT_Outline& outline)
{
    if (outline.n_contours <= 0 || outline.n_points <= 0)
        return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    return box.xMax > box.xMin && box.yMax > box.yMin;
}

// Loads and draws one glyph: in one bit per pixel, or with coverage and the
// threshold. Gives the failure, or None.
TypefaceFailure drawGlyph(FT_Face face, FT_UInt index, std::optional<int> threshold, DrawnGlyph& glyph)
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
        glyph.outlineHasInk = slot->format == FT_GLYPH_FORMAT_OUTLINE && outlineHasArea(slot->outline);
        if (FT_Render_Glyph(slot, threshold ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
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
    if (!takeBitmap(slot->library, slot->bitmap, threshold.value_or(kHalfCoverage), glyph))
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
    if (request.codePage != CodePage::Unicode && request.last > 0xFF)
        return fail(TypefaceFailure::RangePastCodePage, range + " goes past 255, the last code of code page "
                                                            + std::string(codePageName(request.codePage)));
    if (request.threshold && (*request.threshold < 1 || *request.threshold > 255))
        return fail(TypefaceFailure::ThresholdOutOfRange, std::to_string(*request.threshold));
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
    cells.pixelsPerEm = cells.scalable ? pixelsPerEm(face.get(), request.pixels) : 0;
    cells.fixedPitch = FT_IS_FIXED_WIDTH(face.get());
    cells.source.fixedWidth = request.width == TypefaceWidth::Fixed
        || (request.width == TypefaceWidth::FontDefault && cells.fixedPitch);
    cells.source.height = request.pixels;
    const int height = request.pixels;
    if (cells.scalable && face->num_fixed_sizes > 0) {
        std::vector<int> strikeSizes;
        for (const TypefaceStrike& strike : scalableStrikes(face.get()))
            strikeSizes.push_back(strike.pixels);
        if (std::find(strikeSizes.begin(), strikeSizes.end(), height) == strikeSizes.end())
            cells.warnings.strikeSizes = std::move(strikeSizes);
    }

    std::vector<DrawnGlyph> glyphs;
    std::vector<char32_t> characters;
    glyphs.reserve(static_cast<std::size_t>(request.last - request.first + 1));
    for (int code = request.first; code <= request.last; ++code) {
        DrawnGlyph& glyph = glyphs.emplace_back();
        const char32_t character = codePageCharacter(request.codePage, static_cast<std::uint32_t>(code));
        characters.push_back(character);
        // A code that its page leaves unassigned has no glyph.
        const FT_UInt index = character != 0 ? glyphIndex(face.get(), character) : 0;
        if (index == 0) {
            glyph.missing = true;
            // Control codes and unassigned codes have nothing to draw.
            if (character != 0 && !isControlCharacter(character))
                cells.warnings.missing.push_back(static_cast<std::uint32_t>(code));
            continue;
        }
        if (const TypefaceFailure failure = drawGlyph(face.get(), index, request.threshold, glyph);
            failure != TypefaceFailure::None) {
            const std::string name = characterName(static_cast<std::uint32_t>(code));
            return fail(failure,
                        failure == TypefaceFailure::GlyphTooWide ? name + ", " + std::to_string(glyph.columns) + " pixels"
                                                                 : name);
        }
        if (!glyph.hasInk() && glyph.outlineHasInk)
            cells.warnings.inkless.push_back(static_cast<std::uint32_t>(code));
    }
    const std::int64_t space = spaceAdvance(face.get(), height);
    for (DrawnGlyph& glyph : glyphs)
        if (glyph.missing)
            glyph.advance = space;

    const std::int64_t baseline = baselineRow(ascentRows(face.get(), height), glyphs, height);

    // A variable-width cell is as wide as its glyph needs, a fixed-width
    // cell as wide as the widest.
    std::int64_t widest = cells.source.fixedWidth ? 1 : 0; // a fixed-width table has at least one column
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::int64_t width = widthOf(glyphs[i]);
        if (width > kMaxTypefaceCellWidth)
            return fail(TypefaceFailure::GlyphTooWide,
                        characterName(static_cast<std::uint32_t>(request.first + static_cast<int>(i))) + ", "
                            + std::to_string(width) + " pixels");
        widest = std::max(widest, width);
    }
    cells.source.glyphs.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const DrawnGlyph& g = glyphs[i];
        SourceGlyph& cell = cells.source.glyphs.emplace_back();
        cell.code = static_cast<std::uint32_t>(request.first + static_cast<int>(i));
        cell.character = characters[i];
        cell.width = static_cast<int>(cells.source.fixedWidth ? widest : widthOf(g));
        const std::int64_t origin = originColumn(g, cell.width);
        cell.ink.assign(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(height), 0);
        if (!g.hasInk())
            continue;
        bool cut = false;
        for (int y = g.inkTop; y <= g.inkBottom; ++y) {
            const std::int64_t row = baseline - g.top + y;
            for (int x = g.inkLeft; x <= g.inkRight; ++x) {
                if (g.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(x)]
                    == 0)
                    continue;
                if (row < 0 || row >= height) {
                    cut = true;
                    continue;
                }
                const std::int64_t column = origin + g.left + x;
                cell.ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(cell.width)
                         + static_cast<std::size_t>(column)]
                    = 1;
            }
        }
        if (cut)
            cells.warnings.cut.push_back(cell.code);
    }
    return result;
}

// ---- The font source and its conversion ----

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
    for (const SourceGlyph& glyph : cells.source.glyphs)
        table.width = std::max(table.width, glyph.width);
    table.warnings = cells.warnings;
    const std::u16string name = request.name.empty() ? defaultName(cells, table.width) : utf8ToUtf16(request.name);
    table.lines = writeFontSource(cells.source, request.dialect, name);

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
    table.lines.insert(3, std::vector<std::u16string>{originLine(request, cells), u""});

    table.fixedWidth = info.fixedWidth;
    table.height = info.height;
    table.charCount = info.charCount;
    table.tableSize = info.tableSize;
    return table;
}

std::string freetypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return "(FreeType could not be started)";
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

} // namespace korvex
