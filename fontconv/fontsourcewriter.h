#pragma once
// Writing characters drawn elsewhere (fonts read through FreeType) as a font
// source in the layout of the outside font tool's export, so that recognition
// accepts it and the font converter turns it into a Korvex font table.

#include "common/dialect.h"
#include "common/linelist.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// One character: width x height pixels, row by row from the top.
struct SourceGlyph {
    std::uint32_t code = 0;      // its code in the table
    std::uint32_t character = 0; // the Unicode character it draws; 0: none (the code is named)
    int width = 0;
    std::vector<std::uint8_t> ink; // 1 ink, 0 background

    bool at(int x, int y) const
    {
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};

struct SourceGlyphs {
    bool fixedWidth = false;
    int height = 0;
    std::vector<SourceGlyph> glyphs; // first to last, in order
};

// The glyphs as a font source: fixed-width rows under the warning that asks
// for a fixed-width font, or variable-width rows with the width in front and
// the rest of the widest glyph's bytes as zeros. Each glyph is packed in
// column layout (common/columnlayout.h). The name is written as the FontName;
// the array takes it as the converter does (arrayNameFor). Each row's comment
// names its character where the 8-bit code page holds it, else its code
// point ("U+0416").
LineList writeFontSource(const SourceGlyphs& source, CompilerKind dialect, std::u16string_view name);

// The name with its control characters made "_", so that it stays on its
// line.
std::u16string printableName(std::u16string_view name);

} // namespace korvex
