// Makes the seed corpus of fuzz_png in the build folder: small PNG pictures
// of every colour type and bit depth, plain and interlaced, with a palette
// and transparency where they fit, and one of 240 x 128.
//
//     korvex_fuzz_pngseeds OUT

#include "tests/support/pngwriting.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using korvex::testing::PngPicture;

namespace {

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

PngPicture pattern(int width, int height, std::uint8_t colourType, std::uint8_t depth)
{
    PngPicture p;
    p.width = width;
    p.height = height;
    p.colourType = colourType;
    p.bitDepth = depth;
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::uint32_t top = (1u << depth) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                p.samples.push_back(static_cast<std::uint16_t>(((x * 7 + y * 13 + c * 5) % 4 == 0) ? 0 : top));
    if (colourType == 3)
        for (std::uint32_t i = 0; i <= top; ++i)
            p.palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i), 255,
                                 static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 255)});
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvex_fuzz_pngseeds OUT\n");
        return 2;
    }
    try {
        const fs::path out = argv[1];
        fs::create_directories(out);
        const struct {
            std::uint8_t colourType;
            std::uint8_t depths[5];
        } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
        for (const auto& kind : kinds)
            for (const std::uint8_t depth : kind.depths) {
                if (depth == 0)
                    continue;
                for (const bool interlaced : {false, true}) {
                    PngPicture p = pattern(16, 8, kind.colourType, depth);
                    p.interlaced = interlaced;
                    if (kind.colourType == 0 || kind.colourType == 2)
                        p.transparentColour = std::array<std::uint16_t, 3>{0, 0, 0};
                    const std::string name = "type" + std::to_string(kind.colourType) + "-" + std::to_string(depth) +
                                             "bit" + (interlaced ? "-adam7" : "") + ".png";
                    writeFile(out / name, korvex::testing::writePng(p));
                }
            }
        writeFile(out / "screen-240x128-rgba.png", korvex::testing::writePng(pattern(240, 128, 6, 8)));
        writeFile(out / "icon-7x5-grey.png", korvex::testing::writePng(pattern(7, 5, 0, 8)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvex_fuzz_pngseeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
