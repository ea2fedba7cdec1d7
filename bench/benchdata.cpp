/*
 * Builds benchmark inputs in memory: bitmap files of a chosen size, depth and content, and font
 * source tables laid out as lines of hex items. One seeded xorshift generator drives both the
 * noise pixels and the random font widths and bytes, so a given seed always yields the same bytes.
 * makeBmp fills a zero-initialised string with the headers, the colour table and then the rows,
 * using little-endian writers. makeFontSource writes header comments, a declaration line for the
 * dialect, then one line per character, whose length fontRowBytes estimates so that callers can
 * turn a target file size into a character count.
 */
#include "benchdata.h"

#include <stdexcept>

namespace korvex::bench {
namespace {

// A small fast generator (xorshift32): the same numbers on every machine.
class Random {
public:
    // A zero state would stay zero under the shift-xor steps, so a zero seed is replaced by a
    // fixed nonzero one.
    explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t next()
    {
        // The three shift-xor steps move the state to its next value, which is also the number
        // returned; from a nonzero state it never becomes zero.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

// Bitmap header fields are little-endian: 0x1234 is written as 0x34 and then 0x12.
void put16(std::string& out, std::size_t pos, std::uint32_t v)
{
    out[pos] = static_cast<char>(v & 0xFF);
    out[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::size_t pos, std::uint32_t v)
{
    // The low half goes first, keeping the four bytes little-endian.
    put16(out, pos, v & 0xFFFF);
    put16(out, pos + 2, v >> 16);
}

// Upper-case hex digits, indexed by a 4-bit nibble.
constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

const char* contentName(Content content)
{
    // Noise falls out of the switch to the final return, so any value other than White or Black,
    // even one cast from an out-of-range int, is named "noise".
    switch (content) {
    case Content::White:
        return "white";
    case Content::Black:
        return "black";
    case Content::Noise:
        break;
    }
    return "noise";
}

std::string makeBmp(int width, int height, int bitsPerPixel, Content content, std::uint32_t seed)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw std::invalid_argument("makeBmp writes 1, 8 or 24 bits per pixel");
    const std::size_t paletteEntries = bitsPerPixel == 1 ? 2 : bitsPerPixel == 8 ? 256 : 0;
    // Rows are padded to 4 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // A 14-byte file header, a 40-byte information header and 4 bytes per colour entry: 62 at 1
    // bit, 1078 at 8 bits and 54 at 24 bits.
    const std::size_t pixelOffset = 14 + 40 + 4 * paletteEntries;
    // Each row is padded to whole 4-byte units: 240 pixels at 24 bits take 5760 bits, (5760 + 31)
    // / 32 * 4 = 720 bytes, so 240 x 128 gives 54 + 720 * 128 = 92214 bytes.
    const std::size_t fileSize = pixelOffset + stride * static_cast<std::size_t>(height);

    // The zero fill leaves the unwritten header fields and the row padding at 0, and starts every
    // 1-bit row as all index 0 (black), so only white pixels need writing.
    std::string out(fileSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(fileSize));
    put32(out, 10, static_cast<std::uint32_t>(pixelOffset));
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(width));
    put32(out, 22, static_cast<std::uint32_t>(height)); // positive: rows run bottom to top
    put16(out, 26, 1);
    put16(out, 28, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 34, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
    put32(out, 38, 2835); // 72 dots per inch
    put32(out, 42, 2835);
    for (std::size_t i = 0; i < paletteEntries; ++i) {
        // 1 bit: index 0 black, 1 white. 8 bits: grey i.
        const auto grey = static_cast<char>(bitsPerPixel == 1 ? (i == 0 ? 0 : 255) : i);
        // Colour entries are blue, green, red and a fourth byte that stays 0.
        out[54 + 4 * i] = grey;
        out[54 + 4 * i + 1] = grey;
        out[54 + 4 * i + 2] = grey;
    }

    // Seeded anew on every call, so the same seed gives the same noise; numbers are drawn only for
    // Noise, one per pixel.
    Random random(seed);
    for (int y = 0; y < height; ++y) {
        // With a positive height the first stored row is the bottom one, so picture row y lands at
        // stored row height - 1 - y.
        const std::size_t row = pixelOffset + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            bool ink = content == Content::Black;
            // Noise takes bit 16 of each number as the pixel's ink.
            if (content == Content::Noise)
                ink = (random.next() >> 16) & 1;
            const auto ux = static_cast<std::size_t>(x);
            if (bitsPerPixel == 1) {
                // Index 1 is white, so only white sets a bit, with the leftmost pixel in the top
                // bit: x = 10 sets 0x20 in byte 1.
                if (!ink)
                    out[row + ux / 8] = static_cast<char>(out[row + ux / 8] | (0x80 >> (ux % 8)));
            } else if (bitsPerPixel == 8) {
                // At 8 bits the index is the grey level itself, 0 for ink and 255 for white.
                out[row + ux] = static_cast<char>(ink ? 0 : 255);
            } else {
                const char value = static_cast<char>(ink ? 0 : 255);
                out[row + 3 * ux] = value;
                out[row + 3 * ux + 1] = value;
                out[row + 3 * ux + 2] = value;
            }
        }
    }
    return out;
}

// Height is rounded up to whole bytes per column; a 32 x 32 variable-width font has 4 * 32 + 1 =
// 129 items, and with 6 characters per item the estimate is 8 + 774 + 22 = 804 bytes.
std::size_t fontRowBytes(const FontShape& shape)
{
    const std::size_t bytesPerColumn = static_cast<std::size_t>(shape.height + 7) / 8;
    const std::size_t items = bytesPerColumn * static_cast<std::size_t>(shape.width) + (shape.fixedWidth ? 0 : 1);
    const std::size_t item = shape.dialect == CompilerKind::MikroC ? 6 : 5; // "0x00, " or "$00, "
    return 8 + items * item + std::string_view("  // Code for char !\r\n").size();
}

std::string makeFontSource(const FontShape& shape)
{
    const bool mikroC = shape.dialect == CompilerKind::MikroC;
    const std::string comment = shape.dialect == CompilerKind::MikroBasic ? "'" : "//";
    const std::string prefix = mikroC ? "0x" : "$";
    const std::string name = "Bench" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
    const int bytesPerColumn = (shape.height + 7) / 8;
    // Used only in the array length of the declarations that are not MikroC: 256 fixed-width 32 x
    // 32 characters give 128 * 256 = 32768.
    const long long bytesPerChar = static_cast<long long>(bytesPerColumn) * shape.width + (shape.fixedWidth ? 0 : 1);

    std::string out;
    out.reserve(static_cast<std::size_t>(shape.chars) * fontRowBytes(shape) + 1024);
    const auto line = [&out](std::string_view text) { out.append(text).append("\r\n"); };
    line("");
    line(comment + (shape.fixedWidth ? "WARNING: This Font is usable only with MikroE GLCD Lib."
                                    : "WARNING: This Font Require X-GLCD Lib."));
    line(comment + "         You can not use it with MikroE GLCD Lib.");
    line("");
    line(comment + "Font Generated by MikroElektronika GLCD Font Creator 1.2.0.0");
    line(comment + "MikroElektronika 2011 ");
    line(comment + "http://www.mikroe.com ");
    line("");
    line(comment + "GLCD FontName : " + name);
    line(comment + "GLCD FontSize : " + std::to_string(shape.width) + " x " + std::to_string(shape.height));
    line("");
    if (mikroC)
        line("const unsigned short " + name + "[] = {");
    else if (shape.dialect == CompilerKind::MikroBasic)
        line("const " + name + " as byte[" + std::to_string(bytesPerChar * shape.chars) + "] = (");
    else
        line("const " + name + " : array[" + std::to_string(bytesPerChar * shape.chars) + "] of byte = (");

    Random random(shape.seed);
    const auto item = [&](unsigned value) {
        out.append(prefix);
        out.push_back(kHexDigits[(value >> 4) & 0xF]);
        out.push_back(kHexDigits[value & 0xF]);
    };
    for (int k = 0; k < shape.chars; ++k) {
        out.append(8, ' ');
        int width = shape.width;
        if (!shape.fixedWidth) {
            // The remainder runs 0 to width - 1, so the drawn width runs from 1 to shape.width.
            width = 1 + static_cast<int>(random.next() % static_cast<std::uint32_t>(shape.width));
            item(static_cast<unsigned>(width));
            out.append(", ");
        }
        // Items past the drawn width are written as 0, so every row holds the same number of
        // items.
        const int used = width * bytesPerColumn;
        const int items = shape.width * bytesPerColumn;
        for (int i = 0; i < items; ++i) {
            // Each used item is the top byte of a fresh draw.
            item(i < used ? random.next() >> 24 : 0);
            // A comma follows every item except the table's very last, and a space only separates
            // items within the same row.
            if (i + 1 < items || k + 1 < shape.chars)
                out.push_back(',');
            if (i + 1 < items)
                out.push_back(' ');
        }
        // The last row has no trailing comma, so it gets one more space to keep its comment
        // aligned with the others.
        out.append(k + 1 < shape.chars ? "  " : "   ");
        out.append(comment).append(" Code for char ");
        // The shown character cycles through the 94 printable characters from '!': k = 94 shows
        // '!' again.
        out.push_back(static_cast<char>(33 + k % 94));
        out.append("\r\n");
    }
    line(mikroC ? "        };" : "        );");
    return out;
}

} // namespace korvex::bench
