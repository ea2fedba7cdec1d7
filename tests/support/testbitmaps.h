#pragma once
// Small bitmap files made in code for the tests: each one shows one property
// of the reader, so no big files need to live in the repository.

#include "bitmapconv/onebitpicture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvex::test {

struct BmpColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// The fields of a bitmap file as they are stored; build() lays them out.
struct BmpFields {
    std::string signature = "BM";
    std::uint32_t infoSize = 40;        // 12 writes the core header
    std::int32_t width = 0;
    std::int32_t height = 0;            // as stored: negative for top-down rows
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks;   // red, green, blue (, alpha): after a 40-byte header, inside a longer one
    std::vector<BmpColour> palette;     // 4 bytes an entry, 3 after a core header
    std::string pixels;                 // the stored rows, exactly as they lie in the file
    std::optional<std::uint32_t> pixelOffset; // default: right after the headers, masks and palette
};

inline void put16(std::string& out, std::size_t pos, std::uint32_t v)
{
    out[pos] = static_cast<char>(v & 0xFF);
    out[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(std::string& out, std::size_t pos, std::uint32_t v)
{
    put16(out, pos, v & 0xFFFF);
    put16(out, pos + 2, v >> 16);
}

inline std::string build(const BmpFields& f)
{
    // The 40 bytes of an information header are written whole, then cut to
    // the stored size, so that a short header keeps only its first fields.
    std::string out(14 + std::max<std::uint32_t>(f.infoSize, 40), '\0');
    out[0] = f.signature.size() > 0 ? f.signature[0] : '\0';
    out[1] = f.signature.size() > 1 ? f.signature[1] : '\0';
    put32(out, 14, f.infoSize);
    if (f.infoSize == 12) {
        put16(out, 18, static_cast<std::uint32_t>(f.width));
        put16(out, 20, static_cast<std::uint32_t>(f.height));
        put16(out, 22, f.planes);
        put16(out, 24, f.bitsPerPixel);
        out.resize(14 + f.infoSize);
    } else {
        put32(out, 18, static_cast<std::uint32_t>(f.width));
        put32(out, 22, static_cast<std::uint32_t>(f.height));
        put16(out, 26, f.planes);
        put16(out, 28, f.bitsPerPixel);
        put32(out, 30, f.compression);
        put32(out, 34, static_cast<std::uint32_t>(f.pixels.size()));
        put32(out, 46, f.colorsUsed);
        out.resize(14 + f.infoSize);
        for (std::size_t i = 0; i < f.masks.size(); ++i) {
            if (f.infoSize >= 40 + 4 * (i + 1)) {
                put32(out, 54 + 4 * i, f.masks[i]);
            } else {
                out.append(4, '\0');
                put32(out, out.size() - 4, f.masks[i]);
            }
        }
    }
    for (const BmpColour& c : f.palette) {
        out.push_back(static_cast<char>(c.blue));
        out.push_back(static_cast<char>(c.green));
        out.push_back(static_cast<char>(c.red));
        if (f.infoSize != 12)
            out.push_back('\0');
    }
    const std::uint32_t offset = f.pixelOffset.value_or(static_cast<std::uint32_t>(out.size()));
    if (offset > out.size())
        out.resize(offset, '\0');
    put32(out, 10, offset);
    out += f.pixels;
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Stored rows of bitsPerPixel bits each, padded to 4 bytes, bottom-up unless
// topDown; value(x, y) gives the pixel's bits (an index, or the packed 16/32-bit
// value, or 0xRRGGBB for 24 bits), y counted from the top.
inline std::string rows(int width, int height, int bitsPerPixel, bool topDown,
                        const std::function<std::uint32_t(int, int)>& value)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    std::string out(stride * height, '\0');
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        const std::size_t start = stride * r;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            if (bitsPerPixel < 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bitsPerPixel;
                const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
                out[start + bit / 8] = static_cast<char>(static_cast<unsigned char>(out[start + bit / 8]) | (v << shift));
            } else if (bitsPerPixel == 8) {
                out[start + x] = static_cast<char>(v);
            } else if (bitsPerPixel == 16) {
                put16(out, start + 2 * x, v);
            } else if (bitsPerPixel == 24) {
                out[start + 3 * x] = static_cast<char>(v & 0xFF);
                out[start + 3 * x + 1] = static_cast<char>((v >> 8) & 0xFF);
                out[start + 3 * x + 2] = static_cast<char>((v >> 16) & 0xFF);
            } else {
                put32(out, start + 4 * x, v);
            }
        }
    }
    return out;
}

// A 1-bit file of the picture: entry 0 black (ink), entry 1 white.
inline std::string oneBitFile(const OneBitPicture& picture)
{
    BmpFields f;
    f.width = picture.width();
    f.height = picture.height();
    f.bitsPerPixel = 1;
    f.palette = {{0, 0, 0}, {255, 255, 255}};
    f.pixels = rows(f.width, f.height, 1, false, [&](int x, int y) { return picture.isInk(x, y) ? 0u : 1u; });
    return build(f);
}

// A 24-bit file whose pixels are colour(x, y) as 0xRRGGBB.
inline std::string trueColourFile(int width, int height, const std::function<std::uint32_t(int, int)>& colour,
                                  bool topDown = false)
{
    BmpFields f;
    f.width = width;
    f.height = topDown ? -height : height;
    f.pixels = rows(width, height, 24, topDown, colour);
    return build(f);
}

// The 8 x 8 frame with the diagonal from (2, 2) to (5, 5).
inline OneBitPicture framePicture()
{
    OneBitPicture p(8, 8);
    for (int i = 0; i < 8; ++i) {
        p.setInk(i, 0, true);
        p.setInk(i, 7, true);
        p.setInk(0, i, true);
        p.setInk(7, i, true);
    }
    for (int i = 2; i <= 5; ++i)
        p.setInk(i, i, true);
    return p;
}

// A picture as rows of '#' (ink) and '.' (background), separated by '/'.
inline std::string inkRows(const OneBitPicture& picture)
{
    std::string rows;
    for (int y = 0; y < picture.height(); ++y) {
        if (y > 0)
            rows += '/';
        for (int x = 0; x < picture.width(); ++x)
            rows += picture.isInk(x, y) ? '#' : '.';
    }
    return rows;
}

} // namespace korvex::test
