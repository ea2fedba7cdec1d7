#pragma once
// Our reading of PNG files: every colour type and bit depth, interlaced or
// not, with or without transparency.
//
// A PNG file is untrusted input. PngReader reads the header (the signature and
// the IHDR chunk, its checksum first) when it is made, so that a picture of a
// size that no load accepts is refused before any other chunk is read or any
// pixel decoded. The other chunks are read and checked (pngchunks.h) only for
// a picture whose size a load accepts, and only the pixels of a picture of at
// most 240 x 128 are decoded.

#include "bitmapconv/pngchunks.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace korvex {

// One PNG file, read. The bytes must outlive the reader.
class PngReader {
public:
    explicit PngReader(std::string_view file);

    // PngFailure::None when the header can be read.
    PngFailure failure() const { return chunks_.failure; }
    bool readable() const { return failure() == PngFailure::None; }
    // Why the file cannot be read, in one line for the command line.
    std::string reason() const { return pngFailureReason(chunks_); }

    // The picture's size in pixels as the header declares it; 0 by 0 when the
    // header cannot be read.
    std::int64_t width() const { return chunks_.header.width; }
    std::int64_t height() const { return chunks_.header.height; }

    // Whether the size lies within 240 x 128, so that the pixels can be
    // decoded.
    bool decodable() const;

    // Reads the chunks after the header, decodes the pixels, lays each over
    // white by its transparency (alpha channel, tRNS chunk or transparent
    // palette entry) and gives its luminance (greyreduction.h) one row at a
    // time: sink gets each row's width luminances, from the top row down.
    // Only once, for a decodable picture; throws std::invalid_argument
    // otherwise. Returns the failure, PngFailure::None when every pixel was
    // decoded; after a failure, failure() and reason() tell it.
    using LuminanceRowSink = std::function<void(std::span<const std::uint32_t>)>;
    PngFailure decodeLuminanceRows(const LuminanceRowSink& sink);

private:
    std::string_view file_;
    PngChunks chunks_;
    bool decoded_ = false;
};

} // namespace korvex
