#include "fontconv/typefacesizes.h"

#include "fontconv/freetypeface.h"
#include "fontconv/typefacerequest.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace korvex {
namespace {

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

// The font's ascent and descent in font units that fill the cell: the
// horizontal header's (hhea) where the font has one, else what FreeType
// gives; the descent is negative.
struct Extent {
    std::int64_t ascent = 0;
    std::int64_t descent = 0;
    std::int64_t height() const { return ascent - descent; }
};

Extent fontExtent(FT_Face face)
{
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        hhea && hhea->Ascender - hhea->Descender > 0)
        return {hhea->Ascender, hhea->Descender};
    return {face->ascender, face->descender};
}

// A whole number rounded from a / b, halves away from zero; b > 0, a >= 0.
std::int64_t roundedQuotient(std::int64_t a, std::int64_t b) { return (2 * a + b) / (2 * b); }

} // namespace

std::string sizeList(const std::vector<int>& sizes)
{
    std::string text;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            text += i + 1 == sizes.size() ? " and " : ", ";
        text += std::to_string(sizes[i]);
    }
    return text;
}

// The pixels per em of a scalable font for a cell of that height: the em
// scaled as the ascent plus descent is to the cell, rounded to a whole
// number, so that a bitmap strike of that many pixels per em can match. A
// font without an extent fills the cell with its em.
int pixelsPerEm(FT_Face face, int pixels)
{
    const Extent extent = fontExtent(face);
    if (extent.height() <= 0 || face->units_per_EM == 0)
        return pixels;
    const std::int64_t ppem = roundedQuotient(static_cast<std::int64_t>(pixels) * face->units_per_EM, extent.height());
    return static_cast<int>(std::clamp<std::int64_t>(ppem, 1, 0xFFFF)); // FreeType's largest size
}

// Rows of the cell above the baseline: a scalable font's ascent's share of
// the cell, rounded; a bitmap font's strike's own ascent.
std::int64_t ascentRows(FT_Face face, int pixels)
{
    const Extent extent = fontExtent(face);
    if (!FT_IS_SCALABLE(face) || extent.height() <= 0)
        return wholePixels(face->size->metrics.ascender);
    return roundedQuotient(static_cast<std::int64_t>(pixels) * std::max<std::int64_t>(extent.ascent, 0), extent.height());
}

// The bitmap strikes of a scalable font as the sizes that select them: each
// cell height from 1 to 255 whose pixels per em are a strike's.
std::vector<TypefaceStrike> scalableStrikes(FT_Face face)
{
    std::vector<TypefaceStrike> strikes;
    for (int pixels = 1; pixels <= kMaxTypefacePixels; ++pixels) {
        const int ppem = pixelsPerEm(face, pixels);
        for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
            if (wholePixels(face->available_sizes[i].y_ppem) == ppem) {
                strikes.push_back({pixels, ppem});
                break;
            }
        }
    }
    return strikes;
}

// Sets the face to the height asked for. Gives the failure, or None.
TypefaceFailure setSize(FT_Face face, int pixels, std::string& detail)
{
    if (FT_IS_SCALABLE(face)) {
        // A nominal size, so that FreeType takes a bitmap strike of exactly
        // those pixels per em where the font has one.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm(face, pixels))) != 0) {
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
    detail = std::to_string(pixels) + " pixel size; its sizes are " + sizeList(strikeHeights(face));
    return TypefaceFailure::NoSuchSize;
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
    if (sizes.scalable) {
        sizes.strikes = scalableStrikes(face.get());
    } else {
        sizes.heights = strikeHeights(face.get());
        if (sizes.heights.empty())
            sizes.failure = TypefaceFailure::NoStrikes;
    }
    return sizes;
}

} // namespace korvex
