#pragma once
// Inputs for the benchmarks, made in code: Windows bitmap files and font
// sources as the font tool writes them. Nothing here is read from disk, so no
// large file needs to live in the repository.

#include "common/dialect.h"

#include <cstdint>
#include <string>

namespace korvex::bench {

// What a picture shows. Every pixel is pure black (ink) or pure white, at
// every depth, so the same picture stored at 1, 8 or 24 bits per pixel gives
// the same one-bit picture and every tool sees the same black and white.
enum class Content {
    White, // no ink
    Black, // all ink
    Noise, // each pixel ink or not, at random (seeded: the same each run)
};

const char* contentName(Content content);

// A bottom-up bitmap file with a 40-byte information header: 1 bit per pixel
// (a colour table of black and white), 8 (256 greys) or 24 (no table).
std::string makeBmp(int width, int height, int bitsPerPixel, Content content, std::uint32_t seed = 1);

// An animated GIF 89a of frames frames, each the whole width x height screen
// in two colours (black and white, a global table), a delay of 100 ms and no
// disposal: a filled disc moving along a diagonal over a frame of lines,
// LZW-coded as an encoder of such files codes them (a table of up to 4,096
// codes, cleared when full).
std::string makeAnimatedGif(int width, int height, int frames);

struct FontShape {
    int chars = 256;
    int width = 32;  // pixel columns
    int height = 32; // pixel rows
    // Fixed width: every row holds bytesPerColumn x width items. Variable
    // width: one more in front, the character's own width.
    bool fixedWidth = false;
    Dialect dialect = Dialect::MikroC;
    std::uint32_t seed = 1;
};

// The font source, lines ended by CR LF, 8-bit text.
std::string makeFontSource(const FontShape& shape);

// The bytes one table row of shape takes in the source (for sizing a file).
std::size_t fontRowBytes(const FontShape& shape);

} // namespace korvex::bench
