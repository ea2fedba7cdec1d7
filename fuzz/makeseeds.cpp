// Makes the seed corpora of the fuzz targets in the build folder from the
// test data (tests/data) and our own seeds:
//
//     korvex_fuzz_seeds TEST_DATA OWN_SEEDS OUT
//
// OUT/bitmap   the bitmap fixtures as they are, and small bitmaps of every
//              header and pixel format, so that the fuzzer has short inputs
//              of each kind to start from
// OUT/font     each font fixture and each of our own font seeds in all four
//              encodings (8-bit, UTF-8, UTF-16 LE and BE, each with its mark
//              but the 8-bit one), followed by the byte that picks the offset
// OUT/settings our own settings seeds, 8-bit and UTF-16 LE
// OUT/packed   page-byte buffers: empty screens, stripes, every value, runs
// OUT/show     our own array texts and converted font tables, as they are

#include "common/textcodec.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<fs::path> filesIn(const fs::path& folder, const std::vector<std::string>& extensions)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string utf16(std::u16string_view text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char hi = static_cast<char>(c >> 8);
        const char lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The four encodings of an 8-bit text, named by their suffix.
std::vector<std::pair<std::string, std::string>> encodings(const std::string& ansi)
{
    const std::u16string text = korvex::ansiToUtf16(ansi);
    return {{".ansi", ansi},
            {".utf8", "\xEF\xBB\xBF" + korvex::utf16ToUtf8(text)},
            {".utf16le", utf16(text, false)},
            {".utf16be", utf16(text, true)}};
}

void makeFontSeeds(const fs::path& fixtures, const fs::path& own, const fs::path& out)
{
    std::vector<fs::path> sources = filesIn(fixtures / "fonts", {".c", ".h", ".cpp"});
    const std::vector<fs::path> ours = filesIn(own / "font", {".txt"});
    sources.insert(sources.end(), ours.begin(), ours.end());
    // Offsets 32, 65 and 128 (the last byte modulo 97, plus 32).
    const char offsetBytes[] = {0, 33, 96};
    std::size_t n = 0;
    for (const fs::path& source : sources) {
        const std::string bytes = readFile(source);
        for (const auto& [suffix, encoded] : encodings(bytes))
            writeFile(out / (source.stem().string() + suffix), encoded + offsetBytes[n++ % 3]);
    }
}

// A bitmap of 8 x 8 pixels (height as given; negative for top-down rows):
// file header, information header of infoSize bytes, masks after a 40-byte
// header with bit fields, colour table, pixel rows.
std::string smallBitmap(std::uint32_t infoSize, std::int32_t height, std::uint16_t bits, std::uint32_t compression)
{
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const bool core = infoSize == 12;
    const std::uint32_t entrySize = core ? 3 : 4;
    const std::uint32_t palette = bits <= 8 ? (1u << bits) * entrySize : 0;
    const std::uint32_t masks = compression == 3 && infoSize == 40 ? 12 : 0;
    const std::uint32_t offset = 14 + infoSize + masks + palette;
    const std::uint32_t stride = (8 * bits + 31) / 32 * 4;
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    const std::uint32_t pixels = compression == 1 || compression == 2 ? 4 : stride * (rows > 64 ? 1 : rows);

    std::string file = "BM";
    le(file, offset + pixels, 4);
    le(file, 0, 4);
    le(file, offset, 4);
    le(file, infoSize, 4);
    if (core) {
        le(file, 8, 2);
        le(file, static_cast<std::uint32_t>(height), 2);
        le(file, 1, 2);
        le(file, bits, 2);
    } else {
        le(file, 8, 4);
        le(file, static_cast<std::uint32_t>(height), 4);
        le(file, 1, 2);
        le(file, bits, 2);
        le(file, compression, 4);
        le(file, pixels, 4);
        le(file, 2835, 4);
        le(file, 2835, 4);
        le(file, 0, 4);
        le(file, 0, 4);
        // The masks of V2 and later headers (565), then the rest of the header.
        for (std::uint32_t at = 40; at < infoSize; at += 4)
            le(file, at == 40 ? 0xF800 : at == 44 ? 0x07E0 : at == 48 ? 0x001F : 0, 4);
    }
    if (masks != 0) {
        le(file, bits == 16 ? 0x7C00 : 0xFF0000, 4);
        le(file, bits == 16 ? 0x03E0 : 0x00FF00, 4);
        le(file, bits == 16 ? 0x001F : 0x0000FF, 4);
    }
    for (std::uint32_t i = 0; i < palette / entrySize; ++i)
        le(file, i % 2 == 0 ? 0xFFFFFF : 0x000000, static_cast<int>(entrySize));
    for (std::uint32_t i = 0; i < pixels; ++i)
        file += static_cast<char>(compression == 1 || compression == 2 ? "\x02\x01\x00\x01"[i % 4] : i * 37);
    return file;
}

void makeBitmapSeeds(const fs::path& fixtures, const fs::path& out)
{
    for (const fs::path& bmp : filesIn(fixtures / "bmp", {".bmp"}))
        fs::copy_file(bmp, out / bmp.filename());
    for (const std::uint16_t bits : {1, 4, 8, 16, 24, 32}) {
        const std::string name = "small-" + std::to_string(bits) + "bpp";
        writeFile(out / (name + ".bmp"), smallBitmap(40, 8, bits, 0));
        writeFile(out / (name + "-topdown.bmp"), smallBitmap(40, -8, bits, 0));
        writeFile(out / (name + "-core.bmp"), smallBitmap(12, 8, bits, 0));
        if (bits == 16 || bits == 32) {
            writeFile(out / (name + "-bitfields-hdr40.bmp"), smallBitmap(40, 8, bits, 3));
            writeFile(out / (name + "-bitfields-hdr124.bmp"), smallBitmap(124, 8, bits, 3));
        }
    }
    writeFile(out / "small-rle8.bmp", smallBitmap(40, 8, 8, 1));
    writeFile(out / "small-rle4.bmp", smallBitmap(40, 8, 4, 2));
    writeFile(out / "small-height-minimum.bmp", smallBitmap(40, INT32_MIN, 1, 0));
    writeFile(out / "small-height-maximum.bmp", smallBitmap(40, INT32_MAX, 1, 0));
}

void makeSettingsSeeds(const fs::path& own, const fs::path& out)
{
    for (const fs::path& source : filesIn(own / "settings", {".ini"})) {
        const std::string bytes = readFile(source);
        writeFile(out / source.filename(), bytes);
        writeFile(out / (source.stem().string() + ".utf16le.ini"), utf16(korvex::ansiToUtf16(bytes), false));
    }
}

void makeShowSeeds(const fs::path& own, const fs::path& out)
{
    for (const fs::path& source : filesIn(own / "show", {".txt"}))
        fs::copy_file(source, out / source.filename());
}

void makePackedSeeds(const fs::path& out)
{
    auto put = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        writeFile(out / name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    put("one-byte", {0x5A});
    put("blank-240x128", std::vector<std::uint8_t>(3840, 0));
    put("ink-128x64", std::vector<std::uint8_t>(1024, 0xFF));
    std::vector<std::uint8_t> every(256 * 15);
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<std::uint8_t>(i);
    put("every-value-15-times", every);
    std::vector<std::uint8_t> runs;
    for (int length = 1; length <= 300 && runs.size() < 3800; length += 7)
        runs.insert(runs.end(), static_cast<std::size_t>(length), static_cast<std::uint8_t>(length));
    put("runs-of-every-length", runs);
    std::vector<std::uint8_t> stripes(102 * 8);
    for (std::size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = (i / 3) % 2 ? 0xFF : 0x81;
    put("stripes-102x64", stripes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvex_fuzz_seeds TEST_DATA OWN_SEEDS OUT\n");
        return 2;
    }
    const fs::path fixtures = argv[1];
    const fs::path own = argv[2];
    const fs::path out = argv[3];
    try {
        for (const char* target : {"bitmap", "font", "settings", "packed", "show"}) {
            fs::remove_all(out / target);
            fs::create_directories(out / target);
        }
        makeBitmapSeeds(fixtures, out / "bitmap");
        makeFontSeeds(fixtures, own, out / "font");
        makeSettingsSeeds(own, out / "settings");
        makePackedSeeds(out / "packed");
        makeShowSeeds(own, out / "show");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvex_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
