#include "bitmapconv/pngreader.h"

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pictureload.h"

#include <spng.h>

#include <algorithm>
#include <array>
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

std::uint32_t overWhiteLuminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
{
    if (alpha == 65535)
        return luminance16(red, green, blue);
    return luminance16(overWhite(red, alpha), overWhite(green, alpha), overWhite(blue, alpha));
}

// Sample i of a row at a bit depth: 16 bits in host order, 8 bits a byte, or
// packed from the high bits of each byte.
template <unsigned Depth>
std::uint32_t sampleAt(const unsigned char* row, std::size_t i)
{
    if constexpr (Depth == 16) {
        std::uint16_t sample = 0;
        std::memcpy(&sample, row + 2 * i, 2);
        return sample;
    } else if constexpr (Depth == 8) {
        return row[i];
    } else {
        constexpr unsigned perByte = 8 / Depth;
        const unsigned shift = 8 - Depth * (1 + static_cast<unsigned>(i % perByte));
        return (row[i / perByte] >> shift) & ((1u << Depth) - 1u);
    }
}

// Marks a palette index beyond the palette in the table of luminances: above
// every luminance, white included.
constexpr std::uint32_t kNoColour = 0xFFFF'FFFF;

// The luminance of each pixel of a row of samples, laid over white by its
// alpha channel or its tRNS chunk. Samples are brought to 16 bits exactly (the
// maximum of each depth divides 65535).
class RowLuminance {
public:
    RowLuminance(std::uint8_t colourType, unsigned bitDepth, const spng_trns* trns, const spng_plte& palette)
        : colourType_(colourType), depth_(bitDepth), scale_(65535u / ((1u << bitDepth) - 1u)), trns_(trns)
    {
        // Grey and palette pictures of up to 8 bits: one luminance per sample value.
        if (colourType == SPNG_COLOR_TYPE_GRAYSCALE && bitDepth <= 8) {
            for (std::uint32_t v = 0; v < (1u << bitDepth); ++v) {
                const bool clear = trns && trns->gray == v;
                table_[v] = clear ? kWhiteLuminance : luminance16(v * scale_, v * scale_, v * scale_);
            }
        } else if (colourType == SPNG_COLOR_TYPE_INDEXED) {
            table_.fill(kNoColour);
            for (std::uint32_t i = 0; i < palette.n_entries && i < 256; ++i) {
                const spng_plte_entry& entry = palette.entries[i];
                const std::uint32_t alpha = trns && i < trns->n_type3_entries ? trns->type3_alpha[i] : 255;
                table_[i] = overWhiteLuminance(entry.red * 257u, entry.green * 257u, entry.blue * 257u, alpha * 257u);
            }
        }
    }

    // False when a palette index lies beyond the palette.
    bool convert(const unsigned char* row, std::span<std::uint32_t> out) const
    {
        switch (depth_) {
        case 1:
            return convertAt<1>(row, out);
        case 2:
            return convertAt<2>(row, out);
        case 4:
            return convertAt<4>(row, out);
        case 8:
            return convertAt<8>(row, out);
        case 16:
            return convertAt<16>(row, out);
        default:
            return false;
        }
    }

private:
    template <unsigned Depth>
    bool convertAt(const unsigned char* row, std::span<std::uint32_t> out) const
    {
        const std::size_t width = out.size();
        switch (colourType_) {
        case SPNG_COLOR_TYPE_GRAYSCALE:
            if constexpr (Depth <= 8) {
                lookUp<Depth>(row, out);
            } else {
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint32_t v = sampleAt<Depth>(row, x);
                    out[x] = trns_ && trns_->gray == v ? kWhiteLuminance : luminance16(v, v, v);
                }
            }
            return true;
        case SPNG_COLOR_TYPE_INDEXED:
            if constexpr (Depth <= 8) {
                lookUp<Depth>(row, out);
                return std::find(out.begin(), out.end(), kNoColour) == out.end();
            } else {
                return false;
            }
        case SPNG_COLOR_TYPE_TRUECOLOR:
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t r = sampleAt<Depth>(row, 3 * x);
                const std::uint32_t g = sampleAt<Depth>(row, 3 * x + 1);
                const std::uint32_t b = sampleAt<Depth>(row, 3 * x + 2);
                const bool clear = trns_ && trns_->red == r && trns_->green == g && trns_->blue == b;
                out[x] = clear ? kWhiteLuminance : luminance16(r * scale_, g * scale_, b * scale_);
            }
            return true;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t v = sampleAt<Depth>(row, 2 * x) * scale_;
                out[x] = overWhiteLuminance(v, v, v, sampleAt<Depth>(row, 2 * x + 1) * scale_);
            }
            return true;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            for (std::size_t x = 0; x < width; ++x)
                out[x] = overWhiteLuminance(sampleAt<Depth>(row, 4 * x) * scale_, sampleAt<Depth>(row, 4 * x + 1) * scale_,
                                            sampleAt<Depth>(row, 4 * x + 2) * scale_,
                                            sampleAt<Depth>(row, 4 * x + 3) * scale_);
            return true;
        default:
            return false;
        }
    }

    // Grey and palette samples of up to 8 bits through the table, a byte of
    // samples at a time.
    template <unsigned Depth>
    void lookUp(const unsigned char* row, std::span<std::uint32_t> out) const
    {
        constexpr unsigned perByte = 8 / Depth;
        constexpr unsigned mask = (1u << Depth) - 1u;
        const std::size_t width = out.size();
        std::size_t x = 0;
        for (; x + perByte <= width; x += perByte) {
            const unsigned byte = row[x / perByte];
            for (unsigned k = 0; k < perByte; ++k)
                out[x + k] = table_[(byte >> (8 - Depth * (k + 1))) & mask];
        }
        for (; x < width; ++x)
            out[x] = table_[sampleAt<Depth>(row, x)];
    }

    std::uint8_t colourType_;
    unsigned depth_;
    std::uint32_t scale_;
    const spng_trns* trns_;
    std::array<std::uint32_t, 256> table_{};
};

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

PngReader::PngReader(std::string_view file, std::int64_t largestWidth, std::int64_t largestHeight)
    : context_(spng_ctx_new(0)), largestWidth_(largestWidth), largestHeight_(largestHeight)
{
    if (!context_)
        throw std::bad_alloc();
    if (!isPng(file)) {
        failure_ = PngFailure::NoSignature;
        return;
    }
    spng_ctx* context = context_.get();
    // Pixel rows are decoded only within the largest picture given, and
    // metadata is held to the size of the largest accepted picture.
    spng_set_image_limits(context, static_cast<std::uint32_t>(std::clamp<std::int64_t>(largestWidth, 1, kLargestSide)),
                          static_cast<std::uint32_t>(std::clamp<std::int64_t>(largestHeight, 1, kLargestSide)));
    spng_set_chunk_limits(context, kPngMetadataLimit, kPngMetadataLimit);
    spng_set_png_buffer(context, file.data(), file.size());

    spng_ihdr header{};
    const int error = spng_get_ihdr(context, &header);
    if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT) {
        // Larger than the largest picture given: libspng read the whole IHDR chunk, so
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
    colourType_ = header.color_type;
    bitDepth_ = header.bit_depth;
    interlaced_ = header.interlace_method != SPNG_INTERLACE_NONE;
}

PngReader::~PngReader() = default;

bool PngReader::decodable() const
{
    return readable() && width_ >= 1 && height_ >= 1 && width_ <= largestWidth_ && height_ <= largestHeight_;
}

PngFailure PngReader::decodeLuminanceRows(const LuminanceRowSink& sink)
{
    if (!decodable() || decoded_)
        throw std::invalid_argument("PNG pixels cannot be decoded");
    decoded_ = true;
    spng_ctx* context = context_.get();
    // The samples as the file holds them (16-bit ones in host order, smaller
    // ones packed from the high bits of each byte): no scaling, so that only a
    // sample at its depth's maximum is full intensity. A plain picture is
    // decoded one row at a time; an interlaced one whole, at most the largest picture x 8
    // bytes, since its passes fill every row bit by bit.
    std::size_t size = 0;
    if (const int error = spng_decoded_image_size(context, SPNG_FMT_PNG, &size); error != 0)
        return decodeFailure(error);
    const auto width = static_cast<std::size_t>(width_);
    const auto height = static_cast<std::size_t>(height_);
    if (size == 0 || size % height != 0 || size > width * height * 8)
        return PngFailure::BadHeader;
    const std::size_t rowBytes = size / height;
    const bool interlaced = interlaced_;
    std::vector<unsigned char> samples(interlaced ? size : rowBytes, 0);
    if (const int error = spng_decode_image(context, interlaced ? samples.data() : nullptr, interlaced ? size : 0,
                                            SPNG_FMT_PNG, interlaced ? 0 : SPNG_DECODE_PROGRESSIVE);
        error != 0)
        return decodeFailure(error);

    spng_trns trns{};
    const bool transparent = spng_get_trns(context, &trns) == 0;
    spng_plte palette{};
    if (colourType_ == SPNG_COLOR_TYPE_INDEXED && spng_get_plte(context, &palette) != 0)
        return PngFailure::BadChunk;
    const RowLuminance rows(colourType_, bitDepth_, transparent ? &trns : nullptr, palette);
    std::vector<std::uint32_t> luminance(width);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* row = samples.data();
        if (interlaced) {
            row += y * rowBytes;
        } else if (const int error = spng_decode_row(context, samples.data(), rowBytes);
                   error != 0 && !(error == SPNG_EOI && y + 1 == height)) {
            return decodeFailure(error);
        }
        if (!rows.convert(row, luminance))
            return PngFailure::BadPixels;
        sink(luminance);
    }
    return PngFailure::None;
}

} // namespace korvex
