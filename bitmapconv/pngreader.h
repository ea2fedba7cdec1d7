#pragma once
// Our reading of PNG files, through libspng: every colour type and bit depth,
// interlaced or not, with or without transparency.
//
// A PNG file is untrusted input. PngReader reads the header (the signature and
// the IHDR chunk) when it is made, so that a picture of a size that no load
// accepts is refused before any pixel is decoded. libspng is held to what an
// accepted picture needs: at most 240 x 128 pixels, and metadata chunks
// (text, ICC profile, Exif and the like) of at most 256 KiB together, no more
// than the largest decoded picture takes. A file that declares a larger
// picture is still measured from its header, so that its refusal can say that
// it is too big.

#include "bitmapconv/loadkind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

struct spng_ctx;

namespace korvex {

// Why a file is not a readable PNG: one kind per fault, each with one short
// text in pngFailureText(). The load commands show every kind as "Error
// reading file!".
enum class PngFailure : std::uint8_t {
    None,
    NoSignature,   // does not begin with the 8-byte PNG signature
    BadHeader,     // no valid IHDR chunk: size 0, bit depth, colour type or method not allowed
    BadChunk,      // a chunk's checksum, length, order or contents are wrong
    TooMuchMetadata, // metadata chunks beyond the 256 KiB limit
    PixelsCut,     // the file ends before the last row of pixels
    BadPixels,     // the compressed pixel data cannot be decoded
};

// The short text of a failure kind; an empty text for PngFailure::None.
// UTF-8: only the command line prints it (common/messages.h).
std::string_view pngFailureText(PngFailure failure);

// Whether the bytes begin with the 8-byte PNG signature.
bool isPng(std::string_view file);

// The largest metadata that libspng may hold for one file, in bytes.
constexpr std::size_t kPngMetadataLimit = 256 * 1024;

// One PNG file, read. The bytes must outlive the reader. Pixels are decoded
// only for a picture within largestWidth x largestHeight (a picture to be
// turned or fitted before the load rules may be larger than they accept).
class PngReader {
public:
    explicit PngReader(std::string_view file, std::int64_t largestWidth = kMaxPictureWidth,
                       std::int64_t largestHeight = kMaxPictureHeight);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // PngFailure::None when the header can be read.
    PngFailure failure() const { return failure_; }
    bool readable() const { return failure_ == PngFailure::None; }

    // The picture's size in pixels as the header declares it; 0 by 0 when the
    // header cannot be read.
    std::int64_t width() const { return width_; }
    std::int64_t height() const { return height_; }

    // Whether the size lies within the largest size given (by default
    // 240 x 128), so that the pixels can be decoded.
    bool decodable() const;

    // Decodes the pixels, lays each over white by its transparency (alpha
    // channel, tRNS chunk or transparent palette entry) and gives its
    // luminance (greyreduction.h) one row at a time: sink gets each row's
    // width luminances, from the top row down, while the next row is still
    // undecoded. Only once, for a decodable picture; throws
    // std::invalid_argument otherwise. Rows already given stand when a later
    // row fails. Returns the failure, PngFailure::None when every pixel was
    // decoded.
    using LuminanceRowSink = std::function<void(std::span<const std::uint32_t>)>;
    PngFailure decodeLuminanceRows(const LuminanceRowSink& sink);

private:
    struct ContextFree {
        void operator()(spng_ctx* context) const;
    };
    std::unique_ptr<spng_ctx, ContextFree> context_;
    PngFailure failure_ = PngFailure::None;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::int64_t largestWidth_;
    std::int64_t largestHeight_;
    std::uint8_t colourType_ = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    std::uint8_t bitDepth_ = 0;
    bool interlaced_ = false; // Adam7
    bool decoded_ = false;
};

} // namespace korvex
