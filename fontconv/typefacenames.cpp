/*
 * Builds the two pieces of text that name a drawn table from its cells and request: the array name
 * used when none is asked for, and the comment line saying which font and settings drew it.
 */
#include "fontconv/typefacenames.h"

#include "common/codepage.h"
#include "common/dialect.h"
#include "common/textcodec.h"
#include "fontconv/fontconversion.h"
#include "fontconv/fontsourcewriter.h"

namespace korvex {

std::u16string defaultName(const TypefaceCells& cells, int width)
{
    std::string name = cells.familyName;
    const std::string& style = cells.styleName;
    // A plain style (Regular, Book, Normal, Roman) adds nothing; "Bold" after "DejaVu Sans Mono"
    // gives "DejaVu Sans Mono Bold".
    if (!style.empty() && style != "Regular" && style != "Book" && style != "Normal" && style != "Roman")
        name += (name.empty() ? "" : " ") + style;
    // A font with no family or named style falls back to "Font", giving "Font8x16".
    std::u16string result = name.empty() ? std::u16string(u"Font") : arrayNameFor(utf8ToUtf16(name));
    return result + fromAscii(std::to_string(width) + "x" + std::to_string(cells.source.height));
}

std::u16string originLine(const TypefaceRequest& request, const TypefaceCells& cells)
{
    std::string font = cells.familyName;
    if (!cells.styleName.empty())
        font += (font.empty() ? "" : " ") + cells.styleName;
    std::u16string line(commentPrefix(request.dialect));
    line += u"Drawn by korvex-convert typeface from ";
    line += printableName(utf8ToUtf16(font.empty() ? std::string("a font without a name") : font));
    std::string facts = ", " + std::to_string(cells.source.height) + " pixels high";
    // Pixels per em and the threshold are named only for scalable fonts.
    if (cells.scalable) {
        facts += ", " + std::to_string(cells.pixelsPerEm) + " pixels per em";
        if (request.threshold)
            facts += ", ink from coverage " + std::to_string(*request.threshold);
    }
    // Codes below 128 do not depend on the code page, so it is named only when the range passes
    // 127.
    if (request.last > 0x7F)
        facts += ", code page " + std::string(codePageName(request.codePage));
    return line + fromAscii(facts);
}

} // namespace korvex
