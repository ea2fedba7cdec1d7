#pragma once
// Writes PNG files for the tests, through libspng's encoder: a picture given
// as its samples in any colour type and bit depth, interlaced or not, with a
// palette and transparency where the colour type has them. And reads them
// back through libspng's decoder, for differential checks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::testing {

struct PngPicture {
    int width = 0;
    int height = 0;
    std::uint8_t colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    std::uint8_t bitDepth = 8;   // 1, 2, 4, 8 or 16 as the colour type allows
    bool interlaced = false;     // Adam7
    // The samples row by row from the top, each pixel's channels in PNG
    // order (a palette index for colour type 3), at the bit depth.
    std::vector<std::uint16_t> samples;
    // Colour type 3: red, green, blue, alpha of each entry (alpha below 255
    // goes into a tRNS chunk).
    std::vector<std::array<std::uint8_t, 4>> palette;
    // Colour types 0 and 2: the colour that is transparent (tRNS chunk), as
    // grey or as red, green and blue.
    std::optional<std::array<std::uint16_t, 3>> transparentColour;
};

// The PNG file's bytes; throws std::runtime_error when libspng refuses.
std::string writePng(const PngPicture& picture);

// libspng's reading of a file's samples, the reference that our own
// decoding is compared with: the rows from the top, as the file stores them
// (16-bit samples big-endian); nothing when libspng refuses the file.
std::optional<std::vector<unsigned char>> readPngSamples(const std::string& file);

} // namespace korvex::testing
