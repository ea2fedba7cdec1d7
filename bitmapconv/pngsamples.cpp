/*
 * Turns the joined IDAT data back into the file's sample rows. decodePasses first adds up the
 * filtered size of every pass (one filter-type byte plus the packed bytes of each row) and
 * inflates exactly that much. It then walks the inflated rows pass by pass, undoing each row's
 * filter in place against the row above in the same pass, and puts each pixel at its place in the
 * picture. A plain picture is a single pass whose rows are copied whole. An Adam7 picture has
 * seven passes whose pixels putPixel scatters one at a time.
 */
#include "bitmapconv/pngsamples.h"

#include "bitmapconv/picturelimits.h"
#include "bitmapconv/zlibinflate.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace korvex {
namespace {

// One pass of the picture: where its first pixel lies and the steps between
// its pixels. A plain picture is one pass of every pixel.
struct Pass {
    // x0 and y0 are the column and row of the pass's first pixel; dx and dy are the column and row
    // steps.
    std::uint32_t x0, y0, dx, dy;
};
// Pass 1 takes every 8th pixel of every 8th row from (0, 0); pass 7 takes every pixel of the odd
// rows.
constexpr std::array<Pass, 7> kAdam7 = {{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4},
                                         {1, 0, 2, 2}, {0, 1, 1, 2}}};
constexpr std::array<Pass, 1> kPlain = {{{0, 0, 1, 1}}};

// The count of start, start + step, … below length; e.g. length 10, start 4, step 8 gives (10 - 4
// + 7) / 8 = 1, and a start at or past length gives 0, so a small picture can have empty passes.
std::size_t passSize(std::uint32_t length, std::uint32_t start, std::uint32_t step)
{
    return length > start ? (length - start + step - 1) / step : 0;
}

// Rounded up to whole bytes: 5 pixels of 2 bits are 10 bits, so 2 bytes.
std::size_t rowBytes(std::size_t pixels, unsigned bitsPerPixel) { return (pixels * bitsPerPixel + 7) / 8; }

// Picks the one of left a, up b and up-left c nearest to a + b - c, ties going to a, then b; e.g.
// a 10, b 20, c 15 gives p 15 and distances 5, 5, 0, so c.
std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes a row's filter in place: the row's filter type, then its bytes;
// prior is the unfiltered row above in the same pass (nullptr for the first).
// bpp is the bytes of one pixel, at least 1. False for an unknown filter type.
bool unfilter(unsigned char* row, const unsigned char* prior, std::size_t length, std::size_t bpp, unsigned type)
{
    // A byte above the first row, left of the first pixel, or both, counts as 0.
    const auto up = [&](std::size_t i) -> int { return prior != nullptr ? prior[i] : 0; };
    const auto left = [&](std::size_t i) -> int { return i >= bpp ? row[i - bpp] : 0; };
    const auto upLeft = [&](std::size_t i) -> int { return prior != nullptr && i >= bpp ? prior[i - bpp] : 0; };
    switch (type) {
    case 0:
        return true;
    case 1:
        // Sub starts at bpp: the first pixel's left neighbour is 0, so its bytes stay as they are.
        for (std::size_t i = bpp; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + up(i));
        return true;
    case 3:
        for (std::size_t i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + (left(i) + up(i)) / 2);
        return true;
    case 4:
        for (std::size_t i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + paeth(left(i), up(i), upLeft(i)));
        return true;
    default:
        return false;
    }
}

// Copies pixel i of a pass row to pixel x of a picture row, bitsPerPixel
// bits each: whole bytes, or bits packed from the high end of each byte.
void putPixel(const unsigned char* from, std::size_t i, unsigned char* to, std::size_t x, unsigned bitsPerPixel)
{
    if (bitsPerPixel >= 8) {
        const std::size_t bytes = bitsPerPixel / 8;
        for (std::size_t k = 0; k < bytes; ++k)
            to[x * bytes + k] = from[i * bytes + k];
        return;
    }
    const unsigned perByte = 8 / bitsPerPixel;
    const unsigned mask = (1u << bitsPerPixel) - 1u;
    // Pixel 0 sits in the highest bits; e.g. the 2-bit pixel 1 of a byte is shifted by 8 - 2 × 2 =
    // 4.
    const unsigned fromShift = 8 - bitsPerPixel * (1 + static_cast<unsigned>(i % perByte));
    const unsigned toShift = 8 - bitsPerPixel * (1 + static_cast<unsigned>(x % perByte));
    const unsigned value = (from[i / perByte] >> fromShift) & mask;
    // Only the target pixel's bits are cleared, so pixels that other passes put into the same byte
    // stay.
    to[x / perByte] = static_cast<unsigned char>((to[x / perByte] & ~(mask << toShift)) | value << toShift);
}

template <std::size_t N>
PngFailure decodePasses(const PngHeader& h, const std::array<Pass, N>& passes, std::string& pixelData,
                        std::vector<unsigned char>& samples)
{
    const unsigned bitsPerPixel = h.channels() * h.bitDepth;
    // Below 8 bits per pixel, filters look one whole byte to the left.
    const std::size_t bpp = bitsPerPixel < 8 ? 1 : bitsPerPixel / 8;
    std::size_t filtered = 0;
    for (const Pass& pass : passes) {
        const std::size_t width = passSize(h.width, pass.x0, pass.dx);
        const std::size_t height = passSize(h.height, pass.y0, pass.dy);
        // An empty pass stores no rows, not even their filter bytes.
        if (width > 0)
            filtered += height * (1 + rowBytes(width, bitsPerPixel));
    }
    std::vector<unsigned char> rows;
    if (const PngFailure failure = inflateZlib(pixelData, rows, filtered); failure != PngFailure::None)
        return failure;

    const std::size_t stride = rowBytes(h.width, bitsPerPixel);
    // Zeroed in advance, so the bits of a packed byte that no pixel fills stay 0.
    samples.assign(stride * h.height, 0);
    unsigned char* row = rows.data();
    for (const Pass& pass : passes) {
        const std::size_t width = passSize(h.width, pass.x0, pass.dx);
        const std::size_t height = passSize(h.height, pass.y0, pass.dy);
        if (width == 0)
            continue;
        const std::size_t length = rowBytes(width, bitsPerPixel);
        // Each pass starts again without a row above.
        const unsigned char* prior = nullptr;
        for (std::size_t y = 0; y < height; ++y) {
            unsigned char* bytes = row + 1;
            if (!unfilter(bytes, prior, length, bpp, row[0]))
                return PngFailure::BadPixels;
            // Row y of the pass is picture row y0 + y × dy.
            unsigned char* target = samples.data() + (pass.y0 + y * pass.dy) * stride;
            // Only a plain picture has dx 1, and there a pass row is the whole picture row.
            if (pass.dx == 1)
                std::copy(bytes, bytes + length, target);
            else
                for (std::size_t i = 0; i < width; ++i)
                    putPixel(bytes, i, target, pass.x0 + i * pass.dx, bitsPerPixel);
            // The row just unfiltered in place becomes the prior row for the next one.
            prior = bytes;
            row += 1 + length;
        }
    }
    return PngFailure::None;
}

} // namespace

PngFailure decodePngSamples(PngChunks& chunks, std::vector<unsigned char>& samples)
{
    const PngHeader& h = chunks.header;
    // Checked before any buffer is sized from the header.
    if (h.width > kMaxPictureWidth || h.height > kMaxPictureHeight)
        throw std::invalid_argument("PNG picture beyond the limits");
    return h.interlaced ? decodePasses(h, kAdam7, chunks.pixelData, samples)
                        : decodePasses(h, kPlain, chunks.pixelData, samples);
}

} // namespace korvex
