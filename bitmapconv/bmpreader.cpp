#include "bitmapconv/bmpreader.h"

#include "bitmapconv/greyreduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace korvex {
namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Headers from 52 bytes on (V2 and later) hold the red, green and blue masks
// at bytes 40 to 51; a 40-byte header with bit fields is followed by them.
constexpr std::uint32_t kHeaderWithMasks = 52;
constexpr std::uint64_t kMaskBytes = 12;

constexpr std::uint32_t kNoCompression = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

// The failure table: one short text per kind.
constexpr std::array<std::string_view, 11> kFailureTexts = {
    "",
    "file shorter than its headers",
    "no \"BM\" signature",
    "unknown information header size",
    "plane count other than 1",
    "unsupported compression",
    "unsupported bits per pixel",
    "negative width",
    "height out of range",
    "pixel data offset inside the headers",
    "pixel data shorter than the header declares",
};

std::uint16_t read16(std::string_view file, std::uint64_t pos)
{
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + pos;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t read32(std::string_view file, std::uint64_t pos)
{
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + pos;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool bitCountAllowed(std::uint32_t compression, std::uint16_t bits)
{
    switch (compression) {
    case kNoCompression:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kRle8:
        return bits == 8;
    case kRle4:
        return bits == 4;
    case kBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// A channel's value scaled to 0..255. Only a channel at its maximum gives
// 255, so pure white means every colour bit set; a mask without bits gives 0.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(value * 255 / max);
}

} // namespace

std::string_view bmpFailureText(BmpFailure failure)
{
    const auto index = static_cast<std::size_t>(failure);
    return index < kFailureTexts.size() ? kFailureTexts[index] : std::string_view();
}

BmpFailure readBmpHeader(std::string_view file, BmpHeader& header)
{
    return readBmpHeader(file.substr(0, kBmpHeadSize), file.size(), header);
}

BmpFailure readBmpHeader(std::string_view file, std::uint64_t fileSize, BmpHeader& header)
{
    header = BmpHeader();
    // Every position read below is under kBmpHeadSize and checked against
    // size first, so the head alone is enough.
    const std::uint64_t size = fileSize;
    if (file.size() < kBmpHeadSize && file.size() < size)
        return BmpFailure::TooShort;
    // The file header and the size field of the information header.
    if (size < kFileHeaderSize + 4)
        return BmpFailure::TooShort;
    if (file[0] != 'B' || file[1] != 'M')
        return BmpFailure::NoSignature;
    const std::uint32_t pixelOffset = read32(file, 10);
    const std::uint32_t infoSize = read32(file, 14);
    // Kept for the reason of a failure below, as the file states them.
    header.infoSize = infoSize;
    header.statedPixelOffset = pixelOffset;
    if (infoSize != kCoreHeaderSize && infoSize < kInfoHeaderSize)
        return BmpFailure::HeaderSize;
    if (kFileHeaderSize + infoSize > size)
        return BmpFailure::TooShort;

    std::int64_t width = 0;
    std::int64_t storedHeight = 0;
    std::uint16_t planes = 0;
    std::uint32_t colorsUsed = 0;
    if (infoSize == kCoreHeaderSize) {
        // The core header holds unsigned 16-bit sizes and no compression.
        width = read16(file, 18);
        storedHeight = read16(file, 20);
        planes = read16(file, 22);
        header.bitsPerPixel = read16(file, 24);
        header.paletteEntrySize = 3;
    } else {
        width = static_cast<std::int32_t>(read32(file, 18));
        storedHeight = static_cast<std::int32_t>(read32(file, 22));
        planes = read16(file, 26);
        header.bitsPerPixel = read16(file, 28);
        header.compression = read32(file, 30);
        colorsUsed = read32(file, 46);
        header.paletteEntrySize = 4;
    }

    if (planes != 1)
        return BmpFailure::Planes;
    if (header.compression > kBitFields)
        return BmpFailure::Compression;
    if (!bitCountAllowed(header.compression, header.bitsPerPixel))
        return BmpFailure::BitCount;
    if (width < 0)
        return BmpFailure::NegativeWidth;
    if (storedHeight == std::numeric_limits<std::int32_t>::min())
        return BmpFailure::HeightOutOfRange;
    // A negative height means the rows run from top to bottom.
    header.topDown = storedHeight < 0;
    header.width = width;
    header.height = storedHeight < 0 ? -storedHeight : storedHeight;
    // Rows are padded to 4 bytes. Width < 2^31 and 32 bits per pixel keep
    // this well inside 64 bits.
    header.rowStride = (static_cast<std::uint64_t>(header.width) * header.bitsPerPixel + 31) / 32 * 4;

    std::uint64_t headersEnd = kFileHeaderSize + infoSize;
    if (header.compression == kBitFields) {
        std::uint64_t maskPos = kFileHeaderSize + kInfoHeaderSize;
        if (infoSize < kHeaderWithMasks) {
            maskPos = headersEnd;
            headersEnd += kMaskBytes;
            if (headersEnd > size)
                return BmpFailure::TooShort;
        }
        header.redMask = read32(file, maskPos);
        header.greenMask = read32(file, maskPos + 4);
        header.blueMask = read32(file, maskPos + 8);
    } else if (header.bitsPerPixel == 16) {
        // 16 bits without masks: 5 bits each of red, green and blue.
        header.redMask = 0x7C00;
        header.greenMask = 0x03E0;
        header.blueMask = 0x001F;
    } else if (header.bitsPerPixel == 32) {
        // Blue, green, red and a fourth byte that carries no colour.
        header.redMask = 0x00FF0000;
        header.greenMask = 0x0000FF00;
        header.blueMask = 0x000000FF;
    }

    // The budget between the headers and the pixel data holds the colour
    // table; entries are read only while it lasts.
    if (pixelOffset < headersEnd)
        return BmpFailure::OffsetInsideHeaders;
    if (pixelOffset > size)
        return BmpFailure::PixelsCut;
    header.pixelOffset = pixelOffset;
    if (header.bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << header.bitsPerPixel;
        const std::uint32_t declared = colorsUsed != 0 && colorsUsed < full ? colorsUsed : full;
        const std::uint64_t room = (pixelOffset - headersEnd) / header.paletteEntrySize;
        header.paletteOffset = headersEnd;
        header.paletteEntries = static_cast<std::uint32_t>(room < declared ? room : declared);
    }

    if (header.runLengthCoded())
        return BmpFailure::None;
    const std::uint64_t available = size - pixelOffset;
    const auto rows = static_cast<std::uint64_t>(header.height);
    if (rows != 0 && header.rowStride > available / rows)
        return BmpFailure::PixelsCut;
    return BmpFailure::None;
}

BmpReader::BmpReader(std::string_view file)
{
    if (file.empty()) {
        // An empty file is an empty picture without readable pixels.
        deviceDependent_ = true;
        return;
    }
    failure_ = readBmpHeader(file, header_);
    if (failure_ != BmpFailure::None) {
        header_ = BmpHeader();
        return;
    }
    deviceDependent_ = header_.runLengthCoded();
    // The header checked both against the file's length.
    palette_ = file.substr(static_cast<std::size_t>(header_.paletteOffset),
                           std::size_t{header_.paletteEntries} * header_.paletteEntrySize);
    if (!deviceDependent_)
        pixels_ = file.substr(static_cast<std::size_t>(header_.pixelOffset));
    readColourTable();
}

BmpReader::BmpReader(const BmpHeader& header, std::string_view palette, std::string_view pixels)
    : palette_(palette), pixels_(pixels), header_(header)
{
    deviceDependent_ = header_.runLengthCoded();
    const std::uint64_t paletteBytes = std::uint64_t{header_.paletteEntries} * header_.paletteEntrySize;
    const std::uint64_t rows = static_cast<std::uint64_t>(header_.height);
    if (palette.size() < paletteBytes
        || (!deviceDependent_ && rows != 0 && pixels.size() / rows < header_.rowStride)) {
        failure_ = BmpFailure::PixelsCut;
        header_ = BmpHeader();
        deviceDependent_ = false;
    }
    readColourTable();
}

std::optional<Rgb> BmpReader::colour(std::int64_t x, std::int64_t y) const
{
    if (failure_ != BmpFailure::None || deviceDependent_ || x < 0 || y < 0 || x >= header_.width ||
        y >= header_.height)
        return std::nullopt;
    std::optional<Rgb> pixel;
    colours(x, y, std::span(&pixel, 1));
    return pixel;
}

void BmpReader::colours(std::int64_t x, std::int64_t y, std::span<std::optional<Rgb>> out) const
{
    if (failure_ != BmpFailure::None || deviceDependent_ || x < 0 || y < 0 || x > header_.width
        || y >= header_.height || out.size() > static_cast<std::uint64_t>(header_.width - x))
        throw std::invalid_argument("no such pixels of a readable bitmap");
    const auto row = static_cast<std::uint64_t>(header_.topDown ? y : header_.height - 1 - y);
    const std::uint64_t rowStart = row * header_.rowStride;
    const auto first = static_cast<std::uint64_t>(x);
    const auto* data = reinterpret_cast<const unsigned char*>(pixels_.data()) + rowStart;

    const std::uint16_t bits = header_.bitsPerPixel;
    if (bits <= 8) {
        // The leftmost pixel is in the highest bits of its byte.
        const unsigned indexMask = (1U << bits) - 1;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::uint64_t bitPos = (first + i) * bits;
            const unsigned shift = 8 - bits - static_cast<unsigned>(bitPos % 8);
            out[i] = tableColours_[(data[bitPos / 8] >> shift) & indexMask];
        }
        return;
    }
    if (bits == 24) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const unsigned char* p = data + (first + i) * 3;
            out[i] = Rgb{p[2], p[1], p[0]};
        }
        return;
    }
    const std::string_view rowBytes = pixels_.substr(static_cast<std::size_t>(rowStart));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t pixel = bits == 16 ? read16(rowBytes, (first + i) * 2) : read32(rowBytes, (first + i) * 4);
        out[i] = Rgb{channel(pixel, header_.redMask), channel(pixel, header_.greenMask),
                     channel(pixel, header_.blueMask)};
    }
}

void BmpReader::readColourTable()
{
    if (failure_ != BmpFailure::None || header_.bitsPerPixel > 8)
        return;
    const auto* palette = reinterpret_cast<const unsigned char*>(palette_.data());
    for (std::uint32_t i = 0; i < header_.paletteEntries && i < tableColours_.size(); ++i) {
        const unsigned char* entry = palette + std::uint64_t{i} * header_.paletteEntrySize;
        tableColours_[i] = Rgb{entry[2], entry[1], entry[0]};
    }
}

void bmpLuminanceRow(const BmpReader& reader, std::int64_t y, std::span<std::uint32_t> row)
{
    if (row.size() != static_cast<std::size_t>(reader.width()))
        throw std::invalid_argument("no such row of a readable bitmap");
    // The colours in pieces, so that the row needs no buffer of its own size.
    std::array<std::optional<Rgb>, 256> colours;
    for (std::size_t x = 0; x < row.size(); x += colours.size()) {
        const std::span piece = std::span(colours).first(std::min(colours.size(), row.size() - x));
        reader.colours(static_cast<std::int64_t>(x), y, piece);
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const std::optional<Rgb>& colour = piece[i];
            row[x + i] = colour ? luminance8(colour->red, colour->green, colour->blue) : 0;
        }
    }
}

} // namespace korvex
