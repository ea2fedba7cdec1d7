#pragma once
// A sheet of all the characters of a font table, in a grid of cells in
// table order, left to right and top down. Each cell holds, from the top:
// the character's code in hexadecimal digits (tinydigits.h), one blank row,
// the character's pixels in a box as wide as the widest character and as
// high as the font, and for a variable-width font one blank row and a line
// as long as the character is wide.

#include "fontconv/fonttablereader.h"
#include "bitmapconv/onebitpicture.h"

#include <cstddef>

namespace korvex {

struct SheetLayout {
    static constexpr int kColumnGap = 3; // blank columns between cells
    static constexpr int kRowGap = 3;    // blank rows between cells

    int columns = 1;     // cells in a row of the grid
    int rows = 0;        // rows of the grid
    int labelDigits = 2; // 3 when a code is above FF
    int cellWidth = 0;
    int cellHeight = 0;
    int glyphTop = 0;     // from the top of a cell
    int widthLineTop = -1; // from the top of a cell; -1 for a fixed-width font

    int cellLeft(std::size_t index) const;
    int cellTop(std::size_t index) const;
    int sheetWidth() const;
    int sheetHeight() const;
};

// The layout of table's sheet with at most maxColumns cells in a row (at
// least 1).
SheetLayout sheetLayout(const KorvexFontTable& table, int maxColumns);

// The sheet. A table without characters gives a blank 1 x 1 picture.
OneBitPicture drawFontSheet(const KorvexFontTable& table, const SheetLayout& layout);

} // namespace korvex
