/*
 * Gives the same samples through libspng. It rebuilds a minimal PNG from the chunks that were
 * already read: IHDR, PLTE and tRNS where present, one IDAT and IEND. It decodes this with the
 * picture limits set, in the file's own sample layout (SPNG_FMT_PNG). libspng errors are mapped to
 * PngFailure kinds, and 16-bit samples are put back into big-endian order.
 */
#include "bitmapconv/pngsamples.h"

#include "bitmapconv/picturelimits.h"

#include <spng.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace korvex {
namespace {

// Data that ends early gives PixelsCut, a broken stream, filter or palette index gives BadPixels,
// and any other error gives BadChunk.
PngFailure decodeFailure(int error)
{
    switch (error) {
    case SPNG_IO_EOF:
    case SPNG_IO_ERROR:
    case SPNG_EIDAT_TOO_SHORT:
        return PngFailure::PixelsCut;
    case SPNG_EIDAT_STREAM:
    case SPNG_EZLIB:
    case SPNG_EFILTER:
    case SPNG_EPLTE_IDX:
        return PngFailure::BadPixels;
    default:
        return PngFailure::BadChunk;
    }
}

// A big-endian length, then the type and data, then the CRC-32 of type and data only, taken from
// start.
void putChunk(std::string& file, std::string_view type, std::string_view data)
{
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file += static_cast<char>(length >> shift);
    const std::size_t start = file.size();
    file.append(type);
    file.append(data);
    const std::uint32_t crc = crc32(std::string_view(file).substr(start));
    for (int shift = 24; shift >= 0; shift -= 8)
        file += static_cast<char>(crc >> shift);
}

// The file as the chunk reader read it: header, palette, transparency and
// the pixel data in one IDAT chunk.
std::string cleanFile(const PngChunks& chunks)
{
    const PngHeader& h = chunks.header;
    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    for (const std::uint32_t v : {h.width, h.height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>(v >> shift);
    header += static_cast<char>(h.bitDepth);
    header += static_cast<char>(h.colourType);
    // Compression and filter method 0.
    header += std::string(2, '\0');
    header += static_cast<char>(h.interlaced ? 1 : 0);
    putChunk(file, "IHDR", header);
    if (!chunks.palette.empty()) {
        std::string plte;
        std::string trns;
        for (const PngPaletteEntry& e : chunks.palette) {
            plte += static_cast<char>(e.red);
            plte += static_cast<char>(e.green);
            plte += static_cast<char>(e.blue);
            trns += static_cast<char>(e.alpha);
        }
        putChunk(file, "PLTE", plte);
        // Trailing opaque entries are left out, since a tRNS shorter than the palette leaves the
        // rest opaque; e.g. alphas 0, 255, 255 give a one-byte tRNS, and an all-opaque palette
        // gives none.
        while (!trns.empty() && trns.back() == '\xff')
            trns.pop_back();
        if (!trns.empty())
            putChunk(file, "tRNS", trns);
    }
    if (chunks.transparentColour) {
        std::string trns;
        // One 16-bit sample for grey, three for RGB.
        for (unsigned c = 0; c < (h.colourType == 2 ? 3u : 1u); ++c) {
            trns += static_cast<char>((*chunks.transparentColour)[c] >> 8);
            trns += static_cast<char>((*chunks.transparentColour)[c] & 0xFF);
        }
        putChunk(file, "tRNS", trns);
    }
    putChunk(file, "IDAT", chunks.pixelData);
    putChunk(file, "IEND", "");
    return file;
}

// Lets unique_ptr free the context on every return and throw.
struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

} // namespace

PngFailure decodePngSamples(PngChunks& chunks, std::vector<unsigned char>& samples)
{
    const PngHeader& h = chunks.header;
    if (h.width > kMaxPictureWidth || h.height > kMaxPictureHeight)
        throw std::invalid_argument("PNG picture beyond the limits");
    const std::string file = cleanFile(chunks);
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
    if (!ctx)
        throw std::bad_alloc();
    spng_ctx* context = ctx.get();
    spng_set_image_limits(context, kMaxPictureWidth, kMaxPictureHeight);
    spng_set_png_buffer(context, file.data(), file.size());
    std::size_t size = 0;
    if (const int error = spng_decoded_image_size(context, SPNG_FMT_PNG, &size); error != 0)
        return decodeFailure(error);
    const std::size_t height = h.height;
    // The size covers height rows of equal length.
    const std::size_t rowBytes = size / height;
    samples.assign(size, 0);
    if (h.interlaced) {
        // Decoded in one call, which gives the passes put together in picture order.
        if (const int error = spng_decode_image(context, samples.data(), size, SPNG_FMT_PNG, 0); error != 0)
            return decodeFailure(error);
    } else {
        // Starts a progressive decode, with no buffer, for the rows read one at a time below.
        if (const int error = spng_decode_image(context, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE); error != 0)
            return decodeFailure(error);
        for (std::size_t y = 0; y < height; ++y)
            if (const int error = spng_decode_row(context, samples.data() + y * rowBytes, rowBytes);
                error != 0 && !(error == SPNG_EOI && y + 1 == height))
                return decodeFailure(error);
    }
    // 16-bit samples come in host order; the file's order is big-endian.
    if (h.bitDepth == 16) {
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            std::uint16_t v = 0;
            // The pair is read as a host-order value and written high byte first; on a big-endian
            // host the bytes come back unchanged.
            std::memcpy(&v, samples.data() + i, 2);
            samples[i] = static_cast<unsigned char>(v >> 8);
            samples[i + 1] = static_cast<unsigned char>(v & 0xFF);
        }
    }
    return PngFailure::None;
}

} // namespace korvex
