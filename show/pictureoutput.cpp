#include "show/pictureoutput.h"

#if KORVEX_HAS_SPNG
#include <spng.h>
#endif

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace korvex {
namespace {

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

#if KORVEX_HAS_SPNG
struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

void check(int error)
{
    if (error != 0)
        throw std::runtime_error(std::string("PNG encoder: ") + spng_strerror(error));
}
#endif

} // namespace

OneBitPicture scaled(const OneBitPicture& picture, int factor)
{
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
    std::string out = "P4\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) + "\n";
    const std::vector<unsigned char> bits = packRows(picture, true);
    out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    return out;
}

std::string toPng(const OneBitPicture& picture)
{
    if (picture.empty())
        throw std::runtime_error("PNG encoder: a picture without pixels");
#if !KORVEX_HAS_SPNG
    throw std::runtime_error("PNG encoder: not part of this build of korvex-convert; write PBM (NAME.pbm)");
#else
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        throw std::runtime_error("PNG encoder: out of memory");
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1));
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(picture.width());
    header.height = static_cast<std::uint32_t>(picture.height());
    header.bit_depth = 1;
    header.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    check(spng_set_ihdr(ctx.get(), &header));
    // Greyscale 1 is white: the background's bits are set.
    std::vector<unsigned char> bits = packRows(picture, false);
    check(spng_encode_image(ctx.get(), bits.data(), bits.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
    std::size_t length = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx.get(), &length, &error);
    check(error);
    if (png == nullptr)
        throw std::runtime_error("PNG encoder: no output");
    std::string out(static_cast<const char*>(png), length);
    std::free(png); // the buffer belongs to the caller once taken
    return out;
#endif
}

std::string toHalfBlocks(const OneBitPicture& picture, bool invert)
{
    constexpr std::string_view kUpper = "\xE2\x96\x80"; // U+2580
    constexpr std::string_view kLower = "\xE2\x96\x84"; // U+2584
    constexpr std::string_view kFull = "\xE2\x96\x88";  // U+2588
    std::string out;
    out.reserve(static_cast<std::size_t>(picture.width() * 3 + 1) * static_cast<std::size_t>((picture.height() + 1) / 2));
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool top = picture.isInk(x, y) != invert;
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
