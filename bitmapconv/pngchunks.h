#pragma once
// The chunk layer of a PNG file, checked before any pixel is decoded.
//
// A PNG file is the 8-byte signature and then chunks: a 4-byte big-endian
// length, a 4-byte type, the data and a CRC-32 of type and data. The first
// chunk is IHDR (13 bytes: width, height, bit depth, colour type,
// compression, filter and interlace method). Critical chunks (a capital
// first letter: IHDR, PLTE, IDAT, IEND) must be whole and right; an
// ancillary chunk that is damaged, out of place or of no use here is dropped,
// and only tRNS is used.
//
// Nothing is copied but the pixel data, which is never more than the file
// itself: a file can make the reader allocate no more than its own size.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// Why a file is not a readable PNG: one kind per fault, each with one short
// text in pngFailureText(). The load commands show every kind as "Error
// reading file!".
enum class PngFailure : std::uint8_t {
    None,
    NoSignature, // does not begin with the 8-byte PNG signature
    BadHeader,   // no valid IHDR chunk: size 0, bit depth, colour type or method not allowed
    BadChecksum, // a critical chunk's checksum is wrong
    BadChunk,    // a critical chunk's length, order or contents are wrong, or one is unknown
    PixelsCut,   // the pixel data ends before the last row of pixels
    BadPixels,   // the compressed pixel data cannot be decoded
};

// The short text of a failure kind; an empty text for PngFailure::None.
// UTF-8: only the command line prints it (common/messages.h).
std::string_view pngFailureText(PngFailure failure);

// Whether the bytes begin with the 8-byte PNG signature.
bool isPng(std::string_view file);

// The bytes of a file up to the end of its IHDR chunk: enough to judge it.
constexpr std::size_t kPngHeadSize = 33;

// The IHDR chunk's fields.
struct PngHeader {
    std::uint32_t width = 0;  // 1 to 2^31 - 1
    std::uint32_t height = 0; // 1 to 2^31 - 1
    std::uint8_t bitDepth = 0;   // 1, 2, 4, 8 or 16 as the colour type allows
    std::uint8_t colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;     // Adam7

    // Samples per pixel: 1, 2, 3 or 4.
    unsigned channels() const;
};

// A palette entry with its opacity from tRNS (255 where tRNS gives none).
struct PngPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// What the chunks of a file hold, as far as a picture needs it.
struct PngChunks {
    PngFailure failure = PngFailure::None;
    // The type of the chunk at fault ("IDAT"), when one chunk is.
    std::string failedChunk;
    PngHeader header;
    std::vector<PngPaletteEntry> palette; // colour type 3: 1 to 2^depth entries
    // Colour types 0 and 2: the sample values of the one transparent colour
    // (grey in the first), at the bit depth.
    std::optional<std::array<std::uint16_t, 3>> transparentColour;
    // The IDAT chunks' data, joined: the zlib stream of the filtered rows.
    // A file cut short inside a chunk gives the whole chunks before it.
    std::string pixelData;
};

// Reads the signature and the IHDR chunk (checksum first, then its fields):
// the header, or the failure. Needs only the first kPngHeadSize bytes.
PngChunks readPngHeader(std::string_view file);

// Reads every chunk up to IEND (or the end of the file) after the header.
PngChunks readPngChunks(std::string_view file);

// The failure's reason for the command line: its text, naming the chunk at
// fault where there is one.
std::string pngFailureReason(const PngChunks& chunks);

// The CRC-32 of PNG and zlib (polynomial 0xEDB88320) of bytes, continued
// from crc (0 to begin).
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

} // namespace korvex
