/*
 * Lays out and draws a sheet with one cell for each glyph of a font table. sheetLayout works out
 * the grid and the cell sizes from the table. SheetLayout's member functions then map a glyph's
 * index to its cell and give the size of the whole picture. drawFontSheet uses these to draw each
 * cell's hex label, the glyph's pixels and, for a variable-width font, its width line. It expects
 * a layout that sheetLayout made for the same table.
 */
#include "show/fontsheet.h"

#include "show/tinydigits.h"

#include <algorithm>

namespace korvex {

int SheetLayout::cellLeft(std::size_t index) const
{
    // The column is index modulo columns, and each step covers one cell plus its gap. With 16
    // columns and a cell width of 5, index 18 sits in column 2, at 2 × 8 = 16.
    return static_cast<int>(index % static_cast<std::size_t>(columns)) * (cellWidth + kColumnGap);
}

int SheetLayout::cellTop(std::size_t index) const
{
    return static_cast<int>(index / static_cast<std::size_t>(columns)) * (cellHeight + kRowGap);
}

// No gap follows the last column or row. With 0 rows the height formula gives −3, and max turns
// that into 1, which makes the blank 1 x 1 sheet for an empty table.
int SheetLayout::sheetWidth() const { return std::max(1, columns * (cellWidth + kColumnGap) - kColumnGap); }

int SheetLayout::sheetHeight() const { return std::max(1, rows * (cellHeight + kRowGap) - kRowGap); }

SheetLayout sheetLayout(const KorvexFontTable& table, int maxColumns)
{
    SheetLayout layout;
    const int count = static_cast<int>(table.glyphs.size());
    // An empty table still gets 1 column, and rows are rounded up: 100 glyphs in 16 columns need 7
    // rows.
    layout.columns = std::max(1, std::min(maxColumns, count));
    layout.rows = (count + layout.columns - 1) / layout.columns;
    const int lastCode = table.firstCode + std::max(0, count - 1);
    // Three digits are used only when the last code is above FF. For example, firstCode 32 with
    // 300 glyphs ends at 331 (0x14B), which needs 3.
    layout.labelDigits = lastCode > 0xFF ? 3 : 2;
    // A cell is as wide as the label or the widest glyph, whichever is wider.
    layout.cellWidth = std::max(tinyTextWidth(layout.labelDigits), table.maxWidth());
    layout.glyphTop = kTinyDigitHeight + 1;
    layout.cellHeight = layout.glyphTop + table.height;
    // Only a variable-width font gets a blank row and a width-line row; otherwise widthLineTop
    // stays −1.
    if (!table.fixedWidth) {
        layout.widthLineTop = layout.cellHeight + 1;
        layout.cellHeight = layout.widthLineTop + 1;
    }
    return layout;
}

OneBitPicture drawFontSheet(const KorvexFontTable& table, const SheetLayout& layout)
{
    OneBitPicture sheet(layout.sheetWidth(), layout.sheetHeight());
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
        const FontGlyph& glyph = table.glyphs[i];
        const int left = layout.cellLeft(i);
        const int top = layout.cellTop(i);
        drawTinyHex(sheet, left, top, static_cast<unsigned>(glyph.code), layout.labelDigits);
        // Only glyph.width columns are drawn, so a narrow glyph leaves the rest of its cell blank.
        for (int x = 0; x < glyph.width; ++x)
            for (int y = 0; y < table.height; ++y)
                if (glyph.isInk(x, y, table.bytesPerColumn))
                    sheet.setInk(left + x, top + layout.glyphTop + y, true);
        // This reads the −1 marker that sheetLayout leaves for a fixed-width font.
        if (layout.widthLineTop >= 0)
            for (int x = 0; x < glyph.width; ++x)
                sheet.setInk(left + x, top + layout.widthLineTop, true);
    }
    return sheet;
}

} // namespace korvex
