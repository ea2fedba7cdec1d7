#include "bitmapconv/pngreader.h"

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/picturelimits.h"
#include "bitmapconv/pngsamples.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace korvex {
namespace {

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

// Sample i of a row at a bit depth: 16 bits big-endian, 8 bits a byte, or
// packed from the high bits of each byte.
template <unsigned Depth>
std::uint32_t sampleAt(const unsigned char* row, std::size_t i)
{
    if constexpr (Depth == 16) {
        return std::uint32_t{row[2 * i]} << 8 | row[2 * i + 1];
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
    explicit RowLuminance(const PngChunks& chunks)
        : colourType_(chunks.header.colourType), depth_(chunks.header.bitDepth),
          scale_(65535u / ((1u << chunks.header.bitDepth) - 1u)), key_(chunks.transparentColour)
    {
        // Grey and palette pictures of up to 8 bits: one luminance per sample value.
        if (colourType_ == 0 && depth_ <= 8) {
            for (std::uint32_t v = 0; v < (1u << depth_); ++v) {
                const bool clear = key_ && (*key_)[0] == v;
                table_[v] = clear ? kWhiteLuminance : luminance16(v * scale_, v * scale_, v * scale_);
            }
        } else if (colourType_ == 3) {
            table_.fill(kNoColour);
            for (std::size_t i = 0; i < chunks.palette.size() && i < table_.size(); ++i) {
                const PngPaletteEntry& entry = chunks.palette[i];
                table_[i] = overWhiteLuminance(entry.red * 257u, entry.green * 257u, entry.blue * 257u,
                                               entry.alpha * 257u);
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
        case 0:
            if constexpr (Depth <= 8) {
                lookUp<Depth>(row, out);
            } else {
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint32_t v = sampleAt<Depth>(row, x);
                    out[x] = key_ && (*key_)[0] == v ? kWhiteLuminance : luminance16(v, v, v);
                }
            }
            return true;
        case 3:
            if constexpr (Depth <= 8) {
                lookUp<Depth>(row, out);
                return std::find(out.begin(), out.end(), kNoColour) == out.end();
            } else {
                return false;
            }
        case 2:
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t r = sampleAt<Depth>(row, 3 * x);
                const std::uint32_t g = sampleAt<Depth>(row, 3 * x + 1);
                const std::uint32_t b = sampleAt<Depth>(row, 3 * x + 2);
                const bool clear = key_ && (*key_)[0] == r && (*key_)[1] == g && (*key_)[2] == b;
                out[x] = clear ? kWhiteLuminance : luminance16(r * scale_, g * scale_, b * scale_);
            }
            return true;
        case 4:
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t v = sampleAt<Depth>(row, 2 * x) * scale_;
                out[x] = overWhiteLuminance(v, v, v, sampleAt<Depth>(row, 2 * x + 1) * scale_);
            }
            return true;
        case 6:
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
    std::optional<std::array<std::uint16_t, 3>> key_;
    std::array<std::uint32_t, 256> table_{};
};

} // namespace

PngReader::PngReader(std::string_view file) : file_(file), chunks_(readPngHeader(file)) {}

bool PngReader::decodable() const
{
    return readable() && width() >= 1 && height() >= 1 && width() <= kMaxPictureWidth && height() <= kMaxPictureHeight;
}

PngFailure PngReader::decodeLuminanceRows(const LuminanceRowSink& sink)
{
    if (!decodable() || decoded_)
        throw std::invalid_argument("PNG pixels cannot be decoded");
    decoded_ = true;
    chunks_ = readPngChunks(file_);
    if (chunks_.failure != PngFailure::None)
        return chunks_.failure;
    std::vector<unsigned char> samples;
    if (const PngFailure failure = decodePngSamples(chunks_, samples); failure != PngFailure::None) {
        chunks_.failure = failure;
        return failure;
    }
    const std::size_t width = chunks_.header.width;
    const std::size_t height = chunks_.header.height;
    const std::size_t rowBytes = samples.size() / height;
    const RowLuminance rows(chunks_);
    std::vector<std::uint32_t> luminance(width);
    for (std::size_t y = 0; y < height; ++y) {
        if (!rows.convert(samples.data() + y * rowBytes, luminance)) {
            chunks_.failure = PngFailure::BadPixels;
            return chunks_.failure;
        }
        sink(luminance);
    }
    return PngFailure::None;
}

} // namespace korvex
