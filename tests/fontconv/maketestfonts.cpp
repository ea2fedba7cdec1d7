// Writes the generated font sources of tests/data/fonts (see its README and
// scripts/make-test-fonts.sh):
//
//     korvex-maketestfonts FONT_FOLDER OUTPUT_FOLDER
//
// FONT_FOLDER holds DejaVuSans.ttf and DejaVuSansMono.ttf. Each file has the
// layout of a font source found in a real project, with the same quirks
// (line ends, lower-case items, control characters and raw 8-bit bytes in
// comments, a hand-edited header), and glyphs drawn by FreeType from DejaVu
// or by simple patterns made here, so that every byte may be redistributed.
// The glyphs sit in the top left of each cell: a source's rows hold a width
// item and then the cell's columns, each column ceil(height / 8) bytes, the
// top row in the low bit of the first.

#include "fontconv/typeface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvex::TypefaceCells;

namespace {

// One character of a generated table: its width item and its pixels.
struct Glyph {
    int width = 0;
    std::vector<std::uint8_t> ink; // cellWidth x cellHeight, row by row
};

struct Table {
    int cellWidth = 0;
    int cellHeight = 0;
    int first = 0;
    std::vector<Glyph> glyphs;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

korvex::TypefaceRendering render(const std::string& font, int first, int last, int pixels, bool fixed)
{
    korvex::TypefaceRequest request;
    request.pixels = pixels;
    request.first = first;
    request.last = last;
    request.width = fixed ? korvex::TypefaceWidth::Fixed : korvex::TypefaceWidth::Variable;
    korvex::TypefaceRendering drawn = korvex::renderTypeface(font, request);
    if (drawn.failure != korvex::TypefaceFailure::None)
        throw std::runtime_error("FreeType could not draw the font at " + std::to_string(pixels) + " pixels");
    return drawn;
}

int widest(const TypefaceCells& cells)
{
    int most = 0;
    for (const korvex::SourceGlyph& cell : cells.source.glyphs)
        most = std::max(most, cell.width);
    return most;
}

// The characters first..last of a font, drawn at the largest size whose cells
// fit width x height; where none fits (a tiny cell), drawn height pixels high
// and cut to the cell's width. A fixed table gives every width item the
// cell's width.
Table drawFont(const std::string& font, int first, int last, int width, int height, bool fixed)
{
    int pixels = height;
    while (pixels > 1 && widest(render(font, first, last, pixels, fixed).cells) > width)
        --pixels;
    const korvex::TypefaceRendering drawn =
        render(font, first, last, widest(render(font, first, last, pixels, fixed).cells) > width ? height : pixels,
               fixed);
    Table table{width, height, first, {}};
    for (const korvex::SourceGlyph& cell : drawn.cells.source.glyphs) {
        const int cellWidth = std::min(cell.width, width);
        Glyph glyph{fixed ? width : std::max(cellWidth, 1),
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
        for (int y = 0; y < std::min(drawn.cells.source.height, height); ++y)
            for (int x = 0; x < cellWidth; ++x)
                glyph.ink[static_cast<std::size_t>(y * width + x)] = cell.at(x, y) ? 1 : 0;
        table.glyphs.push_back(std::move(glyph));
    }
    return table;
}

// Hexadecimal digits 3 x 5, one row a string.
constexpr std::array<std::array<const char*, 5>, 16> kDigits{{
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}, {".#.", "#.#", "###", "#.#", "#.#"}, {"##.", "#.#", "##.", "#.#", "##."},
    {".##", "#..", "#..", "#..", ".##"}, {"##.", "#.#", "#.#", "#.#", "##."}, {"###", "#..", "##.", "#..", "###"},
    {"###", "#..", "##.", "#..", "#.."},
}};

// A control character's cell: its code's two hexadecimal digits over a bar.
Glyph controlGlyph(int code, int width, int height)
{
    Glyph glyph{width, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    const auto set = [&](int x, int y) { glyph.ink[static_cast<std::size_t>(y * width + x)] = 1; };
    for (int digit = 0; digit < 2; ++digit) {
        const auto& rows = kDigits[static_cast<std::size_t>(digit == 0 ? code / 16 : code % 16)];
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (rows[static_cast<std::size_t>(y)][x] == '#')
                    set(digit * 4 + x, y + 1);
    }
    for (int x = 0; x < width - 1; ++x)
        set(x, 8);
    return glyph;
}

// An icon: a ring whose size follows the code, and the code's seven bits as
// squares along the bottom.
Glyph iconGlyph(int code, int size)
{
    Glyph glyph{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size), 0)};
    const int centre = size / 2;
    const int outer = 4 + code % 12;
    for (int y = 0; y < size - 5; ++y)
        for (int x = 0; x < size; ++x) {
            const int d2 = (x - centre) * (x - centre) + (y - centre + 2) * (y - centre + 2);
            if (d2 <= outer * outer && d2 >= (outer - 2) * (outer - 2))
                glyph.ink[static_cast<std::size_t>(y * size + x)] = 1;
        }
    for (int bit = 0; bit < 7; ++bit)
        if ((code >> bit) & 1)
            for (int y = size - 4; y < size - 1; ++y)
                for (int x = 1 + bit * 4; x < 4 + bit * 4; ++x)
                    glyph.ink[static_cast<std::size_t>(y * size + x)] = 1;
    return glyph;
}

std::string hexItem(unsigned value, bool lowerCase)
{
    char text[8];
    std::snprintf(text, sizeof text, lowerCase ? "0x%02x" : "0x%02X", value);
    return text;
}

std::vector<std::string> rowItems(const Table& table, const Glyph& glyph, bool lowerCase)
{
    std::vector<std::string> items{hexItem(static_cast<unsigned>(glyph.width), lowerCase)};
    const int bytesPerColumn = (table.cellHeight + 7) / 8;
    for (int x = 0; x < table.cellWidth; ++x)
        for (int b = 0; b < bytesPerColumn; ++b) {
            unsigned value = 0;
            for (int bit = 0; bit < 8 && b * 8 + bit < table.cellHeight; ++bit)
                if (glyph.ink[static_cast<std::size_t>((b * 8 + bit) * table.cellWidth + x)] != 0)
                    value |= 1U << bit;
            items.push_back(hexItem(value, lowerCase));
        }
    return items;
}

// How a file is written.
struct Layout {
    std::string name;         // FontName, and the array's name unless arrayLine says otherwise
    std::string lineEnd = "\r\n";
    std::string nameLineEnd{}; // the FontName line's end when it differs
    std::string afterName{};   // a line between the FontName and FontSize lines
    bool trailingBlanks = true; // "//MikroElektronika 2011 " as the tool writes it
    bool lowerCase = false;
    std::string rowIndent = "        ";
    // The comment after a row, for a code.
    std::string (*comment)(int code) = nullptr;
};

std::string plainComment(int code) { return "// Code for char " + std::string(1, static_cast<char>(code)); }

std::string writeRows(const Table& table, const Layout& layout, const std::string& indent, int pad)
{
    std::string text;
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
        const std::vector<std::string> items = rowItems(table, table.glyphs[i], layout.lowerCase);
        std::string line = indent;
        for (std::size_t k = 0; k < items.size(); ++k)
            line += (k == 0 ? "" : ", ") + items[k];
        line += i + 1 < table.glyphs.size() ? "," : " ";
        line.append(static_cast<std::size_t>(std::max(2, pad - static_cast<int>(line.size()))), ' ');
        text += line + layout.comment(table.first + static_cast<int>(i)) + layout.lineEnd;
    }
    return text;
}

// The layout of GLCD Font Creator's X-GLCD export.
std::string xglcdSource(const Table& table, const Layout& layout)
{
    const std::string& e = layout.lineEnd;
    const std::string blank = layout.trailingBlanks ? " " : "";
    std::string text = e + "//WARNING: This Font Require X-GLCD Lib." + e
                       + "//         You can not use it with MikroE GLCD Lib." + e + e
                       + "//Font Generated by MikroElektronika GLCD Font Creator 1.2.0.0" + e + "//MikroElektronika 2011"
                       + blank + e + "//http://www.mikroe.com" + blank + e + e + "//GLCD FontName : " + layout.name
                       + (layout.nameLineEnd.empty() ? e : layout.nameLineEnd) + layout.afterName
                       + "//GLCD FontSize : " + std::to_string(table.cellWidth) + " x "
                       + std::to_string(table.cellHeight) + e + e + "const unsigned short " + layout.name + "[] = {" + e;
    text += writeRows(table, layout, layout.rowIndent, 49);
    return text + "        };" + e + e;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    std::printf("%s\n", path.string().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvex-maketestfonts FONT_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const fs::path fonts = argv[1];
        const fs::path out = argv[2];
        const std::string sans = readFile(fonts / "DejaVuSans.ttf");
        const std::string mono = readFile(fonts / "DejaVuSansMono.ttf");

        // A tiny variable-width font, CR LF.
        writeFile(out / "01_mC_Tiny3x5.c",
                  xglcdSource(drawFont(sans, 32, 127, 3, 5, false), {.name = "Tiny3x5", .comment = plainComment}));

        // A fixed-pitch font, every width item the same, CR LF.
        writeFile(out / "03_mC_DejaVuSansMono8x14.c",
                  xglcdSource(drawFont(mono, 32, 127, 8, 14, true),
                              {.name = "DejaVu_Sans_Mono8x14", .comment = plainComment}));

        // Items in lower-case hexadecimal.
        writeFile(out / "05_mC_DejaVuSansMono10x16_lowerhex.c",
                  xglcdSource(drawFont(mono, 32, 127, 10, 16, true),
                              {.name = "DejaVu_Sans_Mono10x16", .lowerCase = true, .comment = plainComment}));

        // 128 characters from 0: the control characters drawn as their codes;
        // a "+" in the font name, which no compiler takes in an array name.
        {
            Table table = drawFont(mono, 32, 127, 8, 12, true);
            std::vector<Glyph> glyphs;
            for (int code = 0; code < 32; ++code)
                glyphs.push_back(controlGlyph(code, 8, 12));
            table.glyphs.insert(table.glyphs.begin(), glyphs.begin(), glyphs.end());
            table.first = 0;
            writeFile(out / "06_mC_DejaVuCtrlHex8x12.c",
                      xglcdSource(table, {.name = "DejaVu_Ctrl+Hex8x12", .comment = [](int code) {
                                              return code < 32 ? std::string("// Code for ") : plainComment(code);
                                          }}));
        }

        // 98 icons 33 x 33 from code 0, LF; the comments hold the control
        // characters as they are, vertical tab and form feed among them.
        {
            Table table{33, 33, 0, {}};
            for (int code = 0; code < 98; ++code)
                table.glyphs.push_back(iconGlyph(code, 33));
            writeFile(out / "10_mC_PatternIcons33x33.c",
                      xglcdSource(table, {.name = "pattern-icons33x33", .lineEnd = "\n", .trailingBlanks = false,
                                          .comment = [](int code) {
                                              if (code == 0 || code == 9 || code == 10 || code == 13 || code == 32)
                                                  return std::string("// Code for char");
                                              return plainComment(code);
                                          }}));
        }

        // 216 characters 32-247, variable width, LF; the comments of 160-247
        // hold the characters as raw 8-bit bytes.
        writeFile(out / "12_mC_DejaVuSans12x24.c",
                  xglcdSource(drawFont(sans, 32, 247, 12, 24, false),
                              {.name = "DejaVu_Sans12x24", .lineEnd = "\n", .comment = [](int code) {
                                   return code >= 0x80 && code < 0xA0 ? std::string("// Code for char ")
                                                                      : plainComment(code);
                               }}));

        // Edited by hand: a comment line between the FontName and FontSize
        // lines, and the FontName line ending in LF among CR LF lines.
        writeFile(out / "15_mC_DejaVuSans9x11_commentline.c",
                  xglcdSource(drawFont(sans, 32, 127, 9, 11, false),
                              {.name = "DejaVu_Sans9x11",
                               .nameLineEnd = "\n",
                               .afterName = "//Drawn from DejaVu Sans, with a note added by hand\r\n",
                               .comment = plainComment}));

        // For the other library: a header line of its own, tab-indented rows
        // with a width item added to every row by hand.
        {
            const Table table = drawFont(mono, 32, 127, 8, 8, true);
            const Layout layout{.name = "DejaVu_Sans_Mono8x8", .lineEnd = "\n", .rowIndent = "      \t",
                                .comment = [](int code) {
                                    return code == 32 ? std::string("// Code for char") : plainComment(code);
                                }};
            std::string text = "\n//WARNING: This Font is usable only with MikroE GLCD Lib.\n"
                               "//         X-GLCD Lib does not handle this font.\n\n"
                               "//Font Generated by MikroElektronika GLCD Font Creator 1.2.0.0\n"
                               "//MikroeElektronika 2011\n//http://www.mikroe.com\n\n"
                               "//GLCD FontName : DejaVu_Sans_Mono8x8\n//GLCD FontSize : 8 x 8\n"
                               "#include \"displayfonts.h\"\n\nconst unsigned char fontDejaVuMono8x8[] = {\n"
                               "        8,8,32,0, // width, height, start character\n";
            text += writeRows(table, layout, layout.rowIndent, 56);
            writeFile(out / "27_mC_DejaVuSansMono8x8_mikroe_tabs_widthbyte.cpp", text + "};\n\n\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvex-maketestfonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
