// Makes the PNG twin of every bitmap fixture that has pixels: the same
// colours as RGBA, with every pure white pixel written as fully transparent
// black, so that a twin loads exactly as its bitmap only when transparency is
// laid over white. Every second twin is interlaced (Adam7).
//   korvex-pngtwins FIXTURE_BMP_DIR OUTPUT_DIR

#include "bitmapconv/bmpreader.h"
#include "common/fileio.h"
#include "tests/support/pngwriting.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korvex;

namespace {

std::string readFile(const fs::path& path)
{
    std::string bytes;
    if (const IoResult read = readWholeFile(path, bytes); !read)
        throw std::runtime_error("cannot read " + path.string() + ": " + read.reason);
    return bytes;
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    if (const IoResult written = writeFileAtomically(path, bytes); !written)
        throw std::runtime_error("cannot write " + path.string() + ": " + written.reason);
}

// Larger pictures than any load accepts are kept small enough to write fast;
// their twins are refused from the PNG header.
constexpr std::int64_t kLargestTwinSide = 4096;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvex-pngtwins FIXTURE_BMP_DIR OUTPUT_DIR\n");
        return 2;
    }
    try {
        const fs::path out = argv[2];
        fs::create_directories(out);
        std::vector<fs::path> bitmaps;
        for (const auto& entry : fs::directory_iterator(argv[1]))
            if (entry.path().extension() == ".bmp")
                bitmaps.push_back(entry.path());
        std::sort(bitmaps.begin(), bitmaps.end());
        bool interlace = false;
        for (const fs::path& bitmap : bitmaps) {
            const std::string bytes = readFile(bitmap);
            const BmpReader reader(bytes);
            if (!reader.readable() || reader.deviceDependent() || reader.width() < 1 || reader.height() < 1 ||
                reader.width() > kLargestTwinSide || reader.height() > kLargestTwinSide)
                continue;
            testing::PngPicture picture;
            picture.width = static_cast<int>(reader.width());
            picture.height = static_cast<int>(reader.height());
            picture.colourType = 6;
            picture.bitDepth = 8;
            picture.interlaced = interlace;
            interlace = !interlace;
            picture.samples.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const std::optional<Rgb> colour = reader.colour(x, y);
                    if (colour && *colour == Rgb{255, 255, 255})
                        picture.samples.insert(picture.samples.end(), {0, 0, 0, 0});
                    else if (colour)
                        picture.samples.insert(picture.samples.end(), {colour->red, colour->green, colour->blue, 255});
                    else // no colour in the table: ink, as black
                        picture.samples.insert(picture.samples.end(), {0, 0, 0, 255});
                }
            fs::path twin = out / bitmap.filename();
            twin.replace_extension(".png");
            writeFile(twin, testing::writePng(picture));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvex-pngtwins: %s\n", e.what());
        return 1;
    }
    return 0;
}
