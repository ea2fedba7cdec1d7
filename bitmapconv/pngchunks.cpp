#include "bitmapconv/pngchunks.h"

#include <cstring>

namespace korvex {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kLargestLength = 0x7FFF'FFFF; // 2^31 - 1: lengths, width and height
constexpr std::size_t kChunkFrame = 12;               // length, type and checksum around the data

std::uint32_t bigEndian32(std::string_view bytes, std::size_t offset)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint16_t bigEndian16(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) << 8 |
                                      static_cast<unsigned char>(bytes[offset + 1]));
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A chunk whose type's first letter is a capital is critical.
bool isCritical(std::string_view type) { return type[0] >= 'A' && type[0] <= 'Z'; }

bool allowedDepth(std::uint8_t colourType, std::uint8_t depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

PngChunks failed(PngChunks chunks, PngFailure failure, std::string_view type = {})
{
    chunks.failure = failure;
    chunks.failedChunk = std::string(type);
    chunks.pixelData.clear();
    return chunks;
}

// A tRNS chunk's transparency, where its length fits the colour type and the
// palette; false (the chunk dropped) where it does not.
bool takeTransparency(std::string_view data, PngChunks& chunks)
{
    const PngHeader& h = chunks.header;
    switch (h.colourType) {
    case 0:
        if (data.size() != 2)
            return false;
        chunks.transparentColour = std::array<std::uint16_t, 3>{bigEndian16(data, 0), 0, 0};
        return true;
    case 2:
        if (data.size() != 6)
            return false;
        chunks.transparentColour =
            std::array<std::uint16_t, 3>{bigEndian16(data, 0), bigEndian16(data, 2), bigEndian16(data, 4)};
        return true;
    case 3:
        if (data.empty() || data.size() > chunks.palette.size())
            return false;
        for (std::size_t i = 0; i < data.size(); ++i)
            chunks.palette[i].alpha = static_cast<std::uint8_t>(data[i]);
        return true;
    default: // an alpha channel leaves no place for tRNS
        return false;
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
    case PngFailure::BadChecksum:
        return "PNG chunk checksum wrong";
    case PngFailure::BadChunk:
        return "damaged or misplaced PNG chunk";
    case PngFailure::PixelsCut:
        return "PNG pixel data cut short";
    case PngFailure::BadPixels:
        return "PNG pixel data cannot be decoded";
    }
    return "";
}

std::string pngFailureReason(const PngChunks& chunks)
{
    std::string reason(pngFailureText(chunks.failure));
    if (!chunks.failedChunk.empty())
        reason += " (" + chunks.failedChunk + ")";
    return reason;
}

bool isPng(std::string_view file)
{
    return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB8'8320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

unsigned PngHeader::channels() const
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

PngChunks readPngHeader(std::string_view file)
{
    PngChunks chunks;
    if (!isPng(file))
        return failed(std::move(chunks), PngFailure::NoSignature);
    // The IHDR chunk: length 13, type, 13 bytes of data, checksum.
    if (file.size() < kPngHeadSize || bigEndian32(file, 8) != 13 || file.substr(12, 4) != "IHDR")
        return failed(std::move(chunks), PngFailure::BadHeader);
    // Its checksum before any of its fields, so that a damaged size is never
    // judged.
    if (crc32(file.substr(12, 17)) != bigEndian32(file, 29))
        return failed(std::move(chunks), PngFailure::BadChecksum, "IHDR");
    PngHeader& h = chunks.header;
    h.width = bigEndian32(file, 16);
    h.height = bigEndian32(file, 20);
    h.bitDepth = static_cast<std::uint8_t>(file[24]);
    h.colourType = static_cast<std::uint8_t>(file[25]);
    const auto compression = static_cast<std::uint8_t>(file[26]);
    const auto filter = static_cast<std::uint8_t>(file[27]);
    const auto interlace = static_cast<std::uint8_t>(file[28]);
    h.interlaced = interlace == 1;
    if (h.width == 0 || h.height == 0 || h.width > kLargestLength || h.height > kLargestLength ||
        !allowedDepth(h.colourType, h.bitDepth) || compression != 0 || filter != 0 || interlace > 1) {
        chunks.header = {};
        return failed(std::move(chunks), PngFailure::BadHeader);
    }
    return chunks;
}

PngChunks readPngChunks(std::string_view file)
{
    PngChunks chunks = readPngHeader(file);
    if (chunks.failure != PngFailure::None)
        return chunks;
    const PngHeader& h = chunks.header;
    bool havePalette = false;
    bool haveTransparency = false;
    bool inPixelData = false;    // the last chunk was IDAT
    bool pixelDataEnded = false; // another chunk followed the IDAT chunks
    std::size_t pixelChunks = 0;
    std::size_t at = kPngHeadSize;
    // A file that ends without IEND, or inside a chunk, is read as far as
    // its whole chunks go: the pixel data decides whether that is enough.
    while (file.size() - at >= kChunkFrame) {
        const std::uint32_t length = bigEndian32(file, at);
        const std::string_view type = file.substr(at + 4, 4);
        if (length > kLargestLength || !isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) ||
            !isLetter(type[3]))
            return failed(std::move(chunks), PngFailure::BadChunk);
        if (length > file.size() - at - kChunkFrame)
            break;
        const std::string_view data = file.substr(at + 8, length);
        const bool intact = crc32(file.substr(at + 4, 4 + std::size_t{length})) == bigEndian32(file, at + 8 + length);
        at += kChunkFrame + length;
        if (isCritical(type) && !intact)
            return failed(std::move(chunks), PngFailure::BadChecksum, type);
        if (type == "IDAT") {
            if (pixelDataEnded || (h.colourType == 3 && !havePalette))
                return failed(std::move(chunks), PngFailure::BadChunk, type);
            inPixelData = true;
            ++pixelChunks;
            chunks.pixelData.append(data);
            continue;
        }
        pixelDataEnded = pixelDataEnded || inPixelData;
        inPixelData = false;
        if (type == "IEND") {
            if (!data.empty())
                return failed(std::move(chunks), PngFailure::BadChunk, type);
            break;
        }
        if (type == "PLTE") {
            // At most one, before the pixel data, whole entries, no more than
            // the bit depth can index; grey pictures have none.
            const std::size_t entries = data.size() / 3;
            const std::size_t most = h.colourType == 3 ? std::size_t{1} << h.bitDepth : 256;
            if (havePalette || pixelChunks > 0 || h.colourType == 0 || h.colourType == 4 || data.size() % 3 != 0 ||
                entries == 0 || entries > most)
                return failed(std::move(chunks), PngFailure::BadChunk, type);
            havePalette = true;
            // A suggested palette of an RGB picture is of no use here.
            if (h.colourType == 3)
                for (std::size_t i = 0; i < entries; ++i)
                    chunks.palette.push_back({static_cast<std::uint8_t>(data[3 * i]),
                                              static_cast<std::uint8_t>(data[3 * i + 1]),
                                              static_cast<std::uint8_t>(data[3 * i + 2]), 255});
            continue;
        }
        if (isCritical(type))
            return failed(std::move(chunks), PngFailure::BadChunk, type);
        // Ancillary: only an intact tRNS, once, after the palette and before
        // the pixel data, is used; every other is dropped.
        if (type == "tRNS" && intact && !haveTransparency && pixelChunks == 0 && (h.colourType != 3 || havePalette))
            haveTransparency = takeTransparency(data, chunks);
    }
    if (pixelChunks == 0)
        return failed(std::move(chunks), h.colourType == 3 && !havePalette ? PngFailure::BadChunk : PngFailure::PixelsCut,
                      h.colourType == 3 && !havePalette ? "PLTE" : "IDAT");
    return chunks;
}

} // namespace korvex
