/*
 * Writes a one-bit picture as an enlarged copy, a PBM file, a PNG file or half-block text for a
 * terminal. packRows packs the pixels for both PBM and PNG, with opposite meanings for a set bit.
 * toPng puts the packed rows behind filter bytes and compresses them with deflateZlib. It then
 * wraps them in chunks that putChunk builds with putBigEndian32 and crc32.
 */
#include "show/pictureoutput.h"

#include "bitmapconv/pngchunks.h"
#include "show/zlibdeflate.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace korvex {
namespace {

// The width is rounded up to whole bytes; a width of 10 takes 2 bytes.
std::size_t rowBytes(const OneBitPicture& picture) { return (static_cast<std::size_t>(picture.width()) + 7) / 8; }

// The rows 8 pixels a byte, bit 7 the leftmost; a set bit where ink is set
// (inkIsOne) or where background is; the padding bits after the last pixel
// stay 0.
std::vector<unsigned char> packRows(const OneBitPicture& picture, bool inkIsOne)
{
    const std::size_t stride = rowBytes(picture);
    std::vector<unsigned char> bits(stride * static_cast<std::size_t>(picture.height()), 0);
    for (int y = 0; y < picture.height(); ++y) {
        unsigned char* row = bits.data() + stride * static_cast<std::size_t>(y);
        const auto pixels = picture.row(y);
        for (std::size_t x = 0; x < pixels.size(); ++x)
            if ((pixels[x] != 0) == inkIsOne)
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80U >> (x % 8)));
    }
    return bits;
}

void putBigEndian32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG chunk: length, type, data, and the CRC-32 of type and data.
void putChunk(std::string& out, std::string_view type, std::string_view data)
{
    // The length counts only the data. start is taken after the length so the CRC covers the type
    // and the data.
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    putBigEndian32(out, crc32(std::string_view(out).substr(start)));
}

} // namespace

OneBitPicture scaled(const OneBitPicture& picture, int factor)
{
    // The factor is checked before the enlarged picture is made.
    if (factor < 1 || factor > kMaxScale)
        throw std::invalid_argument("a scale from 1 to 16");
    OneBitPicture out(picture.width() * factor, picture.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setInk(x, y, picture.isInk(x / factor, y / factor));
    return out;
}

std::string toPbm(const OneBitPicture& picture)
{
    // The header is text, and the packed rows follow it with ink as 1.
    std::string out = "P4\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) + "\n";
    const std::vector<unsigned char> bits = packRows(picture, true);
    out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    return out;
}

std::string toPng(const OneBitPicture& picture)
{
    if (picture.empty())
        throw std::runtime_error("PNG encoder: a picture without pixels");
    // IHDR: width, height, bit depth 1, colour type 0 (grey), compression,
    // filter and interlace method 0.
    std::string header;
    putBigEndian32(header, static_cast<std::uint32_t>(picture.width()));
    putBigEndian32(header, static_cast<std::uint32_t>(picture.height()));
    // Five bytes are given by count because they hold zero bytes: depth 1, colour type 0 and three
    // zero method bytes.
    header += std::string("\x01\x00\x00\x00\x00", 5);
    // Each row behind its filter type, 0 (none). Grey 1 is white: the
    // background's bits are set.
    const std::vector<unsigned char> bits = packRows(picture, false);
    const std::size_t stride = rowBytes(picture);
    std::string rows;
    rows.reserve((stride + 1) * static_cast<std::size_t>(picture.height()));
    // Each row gets a 0 filter byte before its bytes; a 10 x 2 picture gives 2 × (1 + 2) = 6
    // bytes.
    for (std::size_t at = 0; at < bits.size(); at += stride) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(bits.data()) + at, stride);
    }
    std::string out("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", deflateZlib(rows));
    // The chunks go in order IHDR, IDAT, then IEND with empty data.
    putChunk(out, "IEND", "");
    return out;
}

std::string toHalfBlocks(const OneBitPicture& picture, bool invert)
{
    // Each block is 3 bytes in UTF-8, which is why the reserve counts 3 bytes a pixel plus the
    // newline for each line.
    constexpr std::string_view kUpper = "\xE2\x96\x80"; // U+2580
    constexpr std::string_view kLower = "\xE2\x96\x84"; // U+2584
    constexpr std::string_view kFull = "\xE2\x96\x88";  // U+2588
    std::string out;
    out.reserve(static_cast<std::size_t>(picture.width() * 3 + 1) * static_cast<std::size_t>((picture.height() + 1) / 2));
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); ++x) {
            // Comparing with invert flips which pixels are filled.
            const bool top = picture.isInk(x, y) != invert;
            // Past an odd last row the bottom half is false whatever invert is, so that row's
            // lower half stays unfilled.
            const bool bottom = y + 1 < picture.height() && picture.isInk(x, y + 1) != invert;
            if (top && bottom)
                out += kFull;
            else if (top)
                out += kUpper;
            else if (bottom)
                out += kLower;
            else
                out += ' ';
        }
        out += '\n';
    }
    return out;
}

} // namespace korvex
