#pragma once
// Inflating the zlib stream of a PNG file's pixel data into a buffer of the
// size that the header calls for.

#include "bitmapconv/pngchunks.h"

#include <cstddef>
#include <string>
#include <vector>

namespace korvex {

// Inflates the first size bytes of a zlib stream (2-byte header, deflate
// blocks, Adler-32 of the data) into out. PixelsCut when the stream or its
// bytes end before size bytes; BadPixels when the stream is not zlib or
// cannot be inflated up to size bytes, or when it ends right after them with
// a wrong Adler-32. What a stream holds beyond size bytes, and an Adler-32
// that is cut off, are not looked at. stream gets a few bytes appended, so
// that the decoder never reads past it.
PngFailure inflateZlib(std::string& stream, std::vector<unsigned char>& out, std::size_t size);

} // namespace korvex
