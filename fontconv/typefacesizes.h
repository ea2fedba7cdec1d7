#pragma once
// The sizes a font can be drawn at, and how a height in pixels becomes
// FreeType's size: a scalable font's pixels per em and the rows above its
// baseline, a bitmap font's strike.

#include "fontconv/typefacemessages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_; // FreeType's FT_Face points to one

namespace korvex {

// A bitmap strike of a scalable font: the cell height (--size) whose pixels
// per em select it.
struct TypefaceStrike {
    int pixels = 0;
    int pixelsPerEm = 0;
};

// The sizes a font can be drawn at. A bitmap font: the heights in pixels of
// its strikes, smallest first. A scalable font: any height from 1 to 255,
// and the heights that take one of its bitmap strikes. Bytes that are no
// font: failure is NotAFont.
struct TypefaceSizes {
    TypefaceFailure failure = TypefaceFailure::None;
    bool scalable = false;
    std::vector<int> heights;
    std::vector<TypefaceStrike> strikes;
};
TypefaceSizes typefaceSizes(std::string_view fontBytes);

// Sizes as messages name them: "12, 14 and 16".
std::string sizeList(const std::vector<int>& sizes);

// ---- On a face that FreeType has opened (the drawing's own steps) ----

// The bitmap strikes of a scalable font, as the sizes that take them
// (typefaceSizes' strikes).
std::vector<TypefaceStrike> scalableStrikes(FT_FaceRec_* face);

// The pixels per em of a scalable font for a cell of that height.
int pixelsPerEm(FT_FaceRec_* face, int pixels);

// Rows of the cell above the baseline.
std::int64_t ascentRows(FT_FaceRec_* face, int pixels);

// Sets the face to the height asked for. Gives the failure, or None; detail
// is what the failure's message names.
TypefaceFailure setSize(FT_FaceRec_* face, int pixels, std::string& detail);

} // namespace korvex
