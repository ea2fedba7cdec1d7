#include "pngreader.h"

#include "greyreduction.h"
#include "pictureload.h"

#include <spng.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace korvex {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Width and height of the IHDR chunk, which must follow the signature: its
// length (4 bytes) and type (4 bytes) come first, then width and height as
// big-endian 32-bit numbers.
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kHeightOffset = 20;
constexpr std::uint32_t kLargestSide = 0x7FFF'FFFF; // 2^31 - 1

std::uint32_t bigEndian32(std::string_view file, std::size_t offset)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file[offset + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

PngFailure headerFailure(int error)
{
    switch (error) {
    case SPNG_ESIGNATURE:
        return PngFailure::NoSignature;
    case SPNG_ECHUNK_LIMITS:
        return PngFailure::TooMuchMetadata;
    case SPNG_IO_EOF:
    case SPNG_IO_ERROR:
    case SPNG_EWIDTH:
    case SPNG_EHEIGHT:
    case SPNG_EBIT_DEPTH:
    case SPNG_ECOLOR_TYPE:
    case SPNG_ECOMPRESSION_METHOD:
    case SPNG_EFILTER_METHOD:
    case SPNG_EINTERLACE_METHOD:
    case SPNG_EIHDR_SIZE:
    case SPNG_ENOIHDR:
        return PngFailure::BadHeader;
    default:
        return PngFailure::BadChunk;
    }
}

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
    case SPNG_ECHUNK_LIMITS:
        return PngFailure::TooMuchMetadata;
    default:
        return PngFailure::BadChunk;
    }
}

// A colour laid over white by its opacity, both on the 16-bit scale, rounded:
// opaque keeps the colour, fully transparent gives white.
constexpr std::uint32_t overWhite(std::uint32_t colour, std::uint32_t alpha)
{
    constexpr std::uint64_t full = 65535;
    return static_cast<std::uint32_t>((colour * std::uint64_t{alpha} + full * (full - alpha) + full / 2) / full);
}

template <typename Sample, std::uint32_t Scale>
void luminanceOfRgba(const std::vector<Sample>& rgba, std::span<std::uint32_t> luminance)
{
    for (std::size_t i = 0; i < luminance.size(); ++i) {
        const Sample* pixel = rgba.data() + 4 * i;
        const std::uint32_t alpha = pixel[3] * Scale;
        if (alpha == 65535) {
            luminance[i] = luminance16(pixel[0] * Scale, pixel[1] * Scale, pixel[2] * Scale);
        } else {
            luminance[i] = luminance16(overWhite(pixel[0] * Scale, alpha), overWhite(pixel[1] * Scale, alpha),
                                       overWhite(pixel[2] * Scale, alpha));
        }
    }
}

} // namespace

std::string_view pngFailureText(PngFailure failure)
{
    switch (failure) {
    case PngFailure::None:
        return "";
    case PngFailure::NoSignature:
        return "no PNG signature";
    case PngFailure::BadHeader:
        return "PNG header (IHDR) missing or invalid";
    case PngFailure::BadChunk:
        return "damaged or misplaced PNG chunk";
    case PngFailure::TooMuchMetadata:
        return "more PNG metadata than 256 KiB";
    case PngFailure::PixelsCut:
        return "PNG pixel data cut short";
    case PngFailure::BadPixels:
        return "PNG pixel data cannot be decoded";
    }
    return "";
}

bool isPng(std::string_view file)
{
    return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

void PngReader::ContextFree::operator()(spng_ctx* context) const { spng_ctx_free(context); }

PngReader::PngReader(std::string_view file) : context_(spng_ctx_new(0))
{
    if (!context_)
        throw std::bad_alloc();
    if (!isPng(file)) {
        failure_ = PngFailure::NoSignature;
        return;
    }
    spng_ctx* context = context_.get();
    // Pixel rows are decoded only within the largest accepted picture, and
    // metadata is held to the size of the largest decoded picture.
    spng_set_image_limits(context, kMaxPictureWidth, kMaxPictureHeight);
    spng_set_chunk_limits(context, kPngMetadataLimit, kPngMetadataLimit);
    spng_set_png_buffer(context, file.data(), file.size());

    spng_ihdr header{};
    const int error = spng_get_ihdr(context, &header);
    if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT) {
        // Larger than any load accepts: libspng read the whole IHDR chunk, so
        // its size can be taken from it to be refused by the size rule.
        const std::uint32_t width = bigEndian32(file, kWidthOffset);
        const std::uint32_t height = bigEndian32(file, kHeightOffset);
        if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
            failure_ = PngFailure::BadHeader;
            return;
        }
        width_ = width;
        height_ = height;
        return;
    }
    if (error != 0) {
        failure_ = headerFailure(error);
        return;
    }
    width_ = header.width;
    height_ = header.height;
    sixteenBits_ = header.bit_depth == 16;
}

PngReader::~PngReader() = default;

bool PngReader::decodable() const
{
    return readable() && width_ >= 1 && height_ >= 1 && width_ <= kMaxPictureWidth && height_ <= kMaxPictureHeight;
}

PngFailure PngReader::decodeLuminance(std::span<std::uint32_t> luminance)
{
    if (!decodable() || decoded_ || luminance.size() != static_cast<std::size_t>(width_ * height_))
        throw std::invalid_argument("PNG pixels cannot be decoded into this buffer");
    decoded_ = true;
    spng_ctx* context = context_.get();
    const int format = sixteenBits_ ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    std::size_t size = 0;
    if (const int error = spng_decoded_image_size(context, format, &size); error != 0)
        return decodeFailure(error);
    const std::size_t sampleSize = sixteenBits_ ? 2 : 1;
    if (size != luminance.size() * 4 * sampleSize)
        return PngFailure::BadHeader;
    int error = 0;
    if (sixteenBits_) {
        std::vector<std::uint16_t> rgba(luminance.size() * 4);
        error = spng_decode_image(context, rgba.data(), size, format, SPNG_DECODE_TRNS);
        if (error == 0)
            luminanceOfRgba<std::uint16_t, 1>(rgba, luminance);
    } else {
        std::vector<std::uint8_t> rgba(luminance.size() * 4);
        error = spng_decode_image(context, rgba.data(), size, format, SPNG_DECODE_TRNS);
        if (error == 0)
            luminanceOfRgba<std::uint8_t, 257>(rgba, luminance);
    }
    return error == 0 ? PngFailure::None : decodeFailure(error);
}

} // namespace korvex
