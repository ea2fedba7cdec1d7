#include "bitmapconv/zlibinflate.h"

// The inflater of stb_image (Debian's libstb-dev), which every build
// compiles: only its zlib part is used, in this file alone.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wpragmas"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace korvex {
namespace {

// Bytes of padding after the stream: more than the 4 that the decoder reads
// ahead, so that every bit it takes is counted.
constexpr std::size_t kPadding = 8;

// The longest match of deflate, in bytes.
constexpr std::size_t kLongestMatch = 258;

std::uint32_t adler32(std::span<const unsigned char> bytes)
{
    constexpr std::uint32_t kBase = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const unsigned char byte : bytes) {
        a = (a + byte) % kBase;
        b = (b + a) % kBase;
    }
    return b << 16 | a;
}

} // namespace

PngFailure inflateZlib(std::string& stream, std::vector<unsigned char>& out, std::size_t size)
{
    const std::size_t length = stream.size();
    stream.append(kPadding, '\0');
    // Room for the longest match beyond the rows, so that a stream that
    // holds more than the rows fills them all before it is stopped.
    out.assign(size + kLongestMatch, 0);
    stbi__zbuf z{};
    auto* start = reinterpret_cast<stbi_uc*>(stream.data());
    z.zbuffer = start;
    z.zbuffer_end = start + stream.size();
    const bool inflated = stbi__do_zlib(&z, reinterpret_cast<char*>(out.data()), static_cast<int>(out.size()), 0, 1) != 0;
    const auto produced = static_cast<std::size_t>(z.zout - z.zout_start);
    // The bits taken: those read, less those read ahead and not used.
    const std::uint64_t bitsTaken = 8 * static_cast<std::uint64_t>(z.zbuffer - start) - static_cast<std::uint64_t>(z.num_bits);
    const bool pastTheEnd = bitsTaken > 8 * std::uint64_t{length};
    out.resize(size);
    if (produced < size)
        return inflated || pastTheEnd ? PngFailure::PixelsCut : PngFailure::BadPixels;
    // Every row is there: whatever follows them is not looked at, but the
    // Adler-32 of a stream that ends with the rows, where it is whole.
    if (inflated && !pastTheEnd && produced == size) {
        const auto end = static_cast<std::size_t>((bitsTaken + 7) / 8);
        if (end + 4 <= length) {
            const auto* checksum = reinterpret_cast<const unsigned char*>(stream.data()) + end;
            const std::uint32_t stored = std::uint32_t{checksum[0]} << 24 | std::uint32_t{checksum[1]} << 16 |
                                         std::uint32_t{checksum[2]} << 8 | checksum[3];
            if (stored != adler32(out))
                return PngFailure::BadPixels;
        }
    }
    return PngFailure::None;
}

} // namespace korvex
