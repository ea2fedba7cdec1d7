#pragma once
// Our reader of Windows bitmap files (.bmp).
//
// A bitmap file is untrusted input. The reader works in stages: readBmpHeader
// parses the headers into a plain BmpHeader and gives the first reason they
// fail; BmpReader then reads pixel colours trusting only that struct. Every
// offset and size is checked against the real length of the file, in 64-bit
// arithmetic, before it is used; nothing is allocated, and no read goes past
// the bytes handed in.
//
// Read: the 14-byte file header beginning "BM"; the 12-byte core header or an
// information header of 40 bytes or more (V2, V3, V4, V5); plane count 1;
// 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit-field masks
// of any width and position; rows bottom-up or top-down; colour tables
// shorter than 2^bits. Run-length coded files (RLE8, RLE4) and a file of zero
// bytes are read as device-dependent pictures, which have a size but no
// readable pixels.

#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace korvex {

// Why a file is not a readable bitmap: one kind per fault, each with one short
// text in bmpFailureText(). The load commands show every kind as "Error
// reading file!".
enum class BmpFailure : std::uint8_t {
    None,
    TooShort,            // shorter than the file header and the information header
    NoSignature,         // does not begin with "BM"
    HeaderSize,          // information header neither 12 bytes nor 40 bytes or more
    Planes,              // plane count other than 1
    Compression,         // a compression other than none, bit fields, RLE8 and RLE4
    BitCount,            // bits per pixel that the compression does not allow
    NegativeWidth,       // no picture can be formed
    HeightOutOfRange,    // stored height -2^31: its absolute value does not fit
    OffsetInsideHeaders, // pixel data would begin inside the headers or masks
    PixelsCut,           // fewer pixel bytes than width, height and bits per pixel need
};

// The short text of a failure kind ("pixel data shorter than the header
// declares"); an empty text for BmpFailure::None.
std::string_view bmpFailureText(BmpFailure failure);

// A pixel's colour.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The headers of a bitmap file as readBmpHeader found them. Every position and
// size in it has been checked against the file's length.
struct BmpHeader {
    std::uint32_t infoSize = 0;      // 12 (core header), or 40 and more
    std::int64_t width = 0;          // pixels, never negative
    std::int64_t height = 0;         // pixels, the absolute value of the stored one
    bool topDown = false;            // a negative stored height: rows run top to bottom
    std::uint16_t bitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = 0;   // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t redMask = 0;       // 16 and 32 bits per pixel: where each colour lies
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint64_t paletteOffset = 0; // first colour-table entry, from the start of the file
    std::uint32_t paletteEntries = 0;   // entries present (1, 4 and 8 bits per pixel)
    std::uint32_t paletteEntrySize = 0; // 3 after a core header, else 4 (blue, green, red, unused)
    std::uint64_t pixelOffset = 0;   // first byte of the pixel rows
    std::uint64_t rowStride = 0;     // bytes of one stored row, padded to 4 bytes
    // The pixel-data offset as the file states it, also where it is refused
    // (for the reason of a failure; infoSize, width, height, bitsPerPixel,
    // compression and rowStride too hold what was read before the failure).
    std::uint32_t statedPixelOffset = 0;

    bool runLengthCoded() const { return compression == 1 || compression == 2; }
};

// Parses the headers of a file's bytes into header and returns the first
// reason they fail, BmpFailure::None when the file can be read. An empty file
// gives TooShort here; BmpReader counts it as device-dependent instead.
BmpFailure readBmpHeader(std::string_view file, BmpHeader& header);

// How many bytes from the start of a file the headers are read from (file
// header, information header up to its masks, or the masks that follow a
// 40-byte header); the colour table and the pixel rows lie beyond.
constexpr std::size_t kBmpHeadSize = 66;

// The same judgement from the first bytes of a file alone: head holds the
// first min(fileSize, kBmpHeadSize) bytes, and fileSize is the length of the
// whole file, against which every position is checked. A file's pixels are
// never needed to judge it.
BmpFailure readBmpHeader(std::string_view head, std::uint64_t fileSize, BmpHeader& header);

// One bitmap file, read. The bytes must outlive the reader.
class BmpReader {
public:
    explicit BmpReader(std::string_view file);
    // A picture whose headers readBmpHeader accepted, read without the rest
    // of its file: palette holds the colour table's header.paletteEntries
    // entries (from header.paletteOffset), pixels the header.height stored
    // rows of header.rowStride bytes (from header.pixelOffset). Shorter views
    // are refused as PixelsCut. Both must outlive the reader.
    BmpReader(const BmpHeader& header, std::string_view palette, std::string_view pixels);

    // BmpFailure::None when the file can be read (device-dependent or not).
    BmpFailure failure() const { return failure_; }
    bool readable() const { return failure_ == BmpFailure::None; }

    // A run-length coded file or a file of zero bytes: it has a size (0 by 0
    // for the empty file) but no pixels that can be read.
    bool deviceDependent() const { return deviceDependent_; }

    // The picture's size in pixels; 0 by 0 when the file cannot be read.
    std::int64_t width() const { return header_.width; }
    std::int64_t height() const { return header_.height; }
    const BmpHeader& header() const { return header_; }

    // The colour of pixel (x, y): column x from the left, row y from the top.
    // Nothing when the pixel's colour-table index lies beyond the table: such
    // a pixel has no colour. Only for a readable picture that is not
    // device-dependent and a pixel inside it; anything else gives nothing.
    std::optional<Rgb> colour(std::int64_t x, std::int64_t y) const;

    // The colours of out.size() pixels of row y from column x on, as colour()
    // gives each, in one pass. Throws std::invalid_argument unless the picture
    // is readable and not device-dependent and the pixels lie inside it.
    void colours(std::int64_t x, std::int64_t y, std::span<std::optional<Rgb>> out) const;

private:
    void readColourTable();

    std::string_view palette_; // the colour table's entries
    std::string_view pixels_;  // the stored rows
    BmpHeader header_;
    BmpFailure failure_ = BmpFailure::None;
    bool deviceDependent_ = false;
    // Up to 8 bits a pixel: the colour of each index; nothing for an index
    // beyond the table.
    std::array<std::optional<Rgb>, 256> tableColours_{};
};

// The luminance of row y (0 to the height - 1, from the top) of a readable,
// not device-dependent bitmap into row, which holds the picture's width
// luminances (greyreduction.h). A pixel without a colour (its colour-table index lies beyond
// the table) counts as black, as it is ink under the pure-white rule.
void bmpLuminanceRow(const BmpReader& reader, std::int64_t y, std::span<std::uint32_t> row);

} // namespace korvex
