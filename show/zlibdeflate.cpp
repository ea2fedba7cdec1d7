#include "show/zlibdeflate.h"

// The compressor of stb_image_write (Debian's libstb-dev), which every build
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
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpragmas"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

namespace korvex {

std::string deflateZlib(std::string_view bytes)
{
    if (bytes.size() > INT_MAX)
        throw std::bad_alloc();
    int length = 0;
    // Quality 8: the window of matches that stb_image_write's PNG files use.
    const std::unique_ptr<unsigned char, decltype(&std::free)> stream(
        stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                           static_cast<int>(bytes.size()), &length, 8),
        &std::free);
    if (!stream)
        throw std::bad_alloc();
    return std::string(reinterpret_cast<const char*>(stream.get()), static_cast<std::size_t>(length));
}

} // namespace korvex
