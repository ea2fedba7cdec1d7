/*
 * Turns a PngPicture into PNG bytes with libspng's encoder, and PNG bytes back into decoded
 * samples with its decoder. writePng checks the sample count against width, height and the colour
 * type's channels, packs the samples into rows in PNG layout, then sets the header, palette and
 * transparency before encoding into a memory buffer. readPngSamples decodes in the file's own
 * format and gives nothing on any libspng error.
 */
#include "tests/support/pngwriting.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace korvex::testing {
namespace {

// Channels per pixel by PNG colour type: grey and palette 1, grey + alpha 2, RGB 3; any other
// value, RGBA included, counts as 4.
int channelsOf(std::uint8_t colourType)
{
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    default:
        return 4;
    }
}

// A non-zero libspng code becomes a std::runtime_error naming the step, so writePng stops at the
// first refusal.
void check(int error, const char* what)
{
    if (error != 0)
        throw std::runtime_error(std::string(what) + ": " + spng_strerror(error));
}

} // namespace

std::string writePng(const PngPicture& picture)
{
    const int channels = channelsOf(picture.colourType);
    const std::size_t samplesPerRow = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(channels);
    if (picture.samples.size() != samplesPerRow * static_cast<std::size_t>(picture.height))
        throw std::runtime_error("wrong number of samples");
    // Rows in the PNG's own layout, 16-bit samples in host order: samples
    // below 8 bits are packed from the high bits of each byte.
    const std::size_t rowBytes = (samplesPerRow * picture.bitDepth + 7) / 8;
    // Zero-filled because samples below 8 bits are ORed in. For example, width 3 RGB at depth 4
    // has 9 samples a row, so (36 + 7) / 8 = 5 bytes.
    std::vector<unsigned char> rows(rowBytes * static_cast<std::size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y) {
        unsigned char* row = rows.data() + rowBytes * static_cast<std::size_t>(y);
        for (std::size_t i = 0; i < samplesPerRow; ++i) {
            const std::uint16_t sample = picture.samples[static_cast<std::size_t>(y) * samplesPerRow + i];
            if (picture.bitDepth == 16) {
                std::memcpy(row + 2 * i, &sample, 2);
            } else if (picture.bitDepth == 8) {
                row[i] = static_cast<unsigned char>(sample);
            } else {
                const std::size_t bit = i * picture.bitDepth;
                // For example, at depth 2, sample i = 5 starts at bit 10: byte 1, shifted by 8 - 2
                // - 2 = 4, so it fills bits 5 and 4 of that byte.
                row[bit / 8] |= static_cast<unsigned char>(sample << (8 - picture.bitDepth - bit % 8));
            }
        }
    }

    // The unique_ptr frees the context on every way out, the throws from check included.
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_ctx* ctx = context.get();
    check(spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1), "buffer");
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(picture.width);
    header.height = static_cast<std::uint32_t>(picture.height);
    header.bit_depth = picture.bitDepth;
    header.color_type = picture.colourType;
    header.interlace_method = picture.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
    check(spng_set_ihdr(ctx, &header), "IHDR");
    // n_type3_entries ends at the last entry whose alpha is below 255, so opaque entries after it
    // stay out of tRNS, and an all-opaque palette writes no tRNS chunk.
    if (picture.colourType == 3) {
        spng_plte plte{};
        spng_trns trns{};
        plte.n_entries = static_cast<std::uint32_t>(picture.palette.size());
        for (std::size_t i = 0; i < picture.palette.size(); ++i) {
            plte.entries[i].red = picture.palette[i][0];
            plte.entries[i].green = picture.palette[i][1];
            plte.entries[i].blue = picture.palette[i][2];
            trns.type3_alpha[i] = picture.palette[i][3];
            if (picture.palette[i][3] != 255)
                trns.n_type3_entries = static_cast<std::uint32_t>(i + 1);
        }
        check(spng_set_plte(ctx, &plte), "PLTE");
        if (trns.n_type3_entries != 0)
            check(spng_set_trns(ctx, &trns), "tRNS");
    } else if (picture.transparentColour) {
        spng_trns trns{};
        // Grey and red both take the first value, so the same array serves colour type 0 and
        // colour type 2.
        trns.gray = (*picture.transparentColour)[0];
        trns.red = (*picture.transparentColour)[0];
        trns.green = (*picture.transparentColour)[1];
        trns.blue = (*picture.transparentColour)[2];
        check(spng_set_trns(ctx, &trns), "tRNS");
    }
    check(spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), "encode");
    std::size_t length = 0;
    int error = 0;
    void* bytes = spng_get_png_buffer(ctx, &length, &error);
    check(error, "buffer");
    // The buffer comes from libspng and is copied into the string before std::free releases it.
    std::string file(static_cast<const char*>(bytes), length);
    std::free(bytes);
    return file;
}

std::optional<std::vector<unsigned char>> readPngSamples(const std::string& file)
{
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), spng_ctx_free);
    spng_ctx* ctx = context.get();
    std::size_t size = 0;
    spng_ihdr header{};
    // Failing to take the buffer, read the header or size the image all give nothing.
    if (spng_set_png_buffer(ctx, file.data(), file.size()) != 0 || spng_get_ihdr(ctx, &header) != 0 ||
        spng_decoded_image_size(ctx, SPNG_FMT_PNG, &size) != 0)
        return std::nullopt;
    std::vector<unsigned char> samples(size);
    if (spng_decode_image(ctx, samples.data(), size, SPNG_FMT_PNG, 0) != 0)
        return std::nullopt;
    // The decoder gives 16-bit samples in host order; each pair is rewritten high byte first, so
    // 0x1234 becomes the bytes 12 34, as the file stores it.
    if (header.bit_depth == 16) // host order to the file's
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            std::uint16_t sample = 0;
            std::memcpy(&sample, samples.data() + i, 2);
            samples[i] = static_cast<unsigned char>(sample >> 8);
            samples[i + 1] = static_cast<unsigned char>(sample & 0xFF);
        }
    return samples;
}

} // namespace korvex::testing
