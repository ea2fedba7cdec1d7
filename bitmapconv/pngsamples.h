#pragma once
// The pixel data of a PNG file back into its samples: inflated, unfiltered
// and, for an Adam7 picture, its seven passes put together.

#include "bitmapconv/pngchunks.h"

#include <vector>

namespace korvex {

// The samples of the picture whose chunks readPngChunks read without a
// failure, as the file stores them: rows from the top, each of
// ceil(width x channels x depth / 8) bytes, samples below 8 bits packed from
// the high bits of each byte, 16-bit samples big-endian. Only for a picture
// of at most 240 x 128 (picturelimits.h); throws std::invalid_argument for a
// larger one. Returns PixelsCut when the pixel data ends before the last row,
// BadPixels when it cannot be decoded, PngFailure::None otherwise. The
// chunks' pixel data is used up.
PngFailure decodePngSamples(PngChunks& chunks, std::vector<unsigned char>& samples);

} // namespace korvex
