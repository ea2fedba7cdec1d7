#pragma once
// Mending a fuzzed PNG file's chunk checksums, so that the fuzzer gets past
// them into the chunks and the pixel data.

#include "bitmapconv/pngchunks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvex::fuzz {

// The file with every whole chunk's checksum made right: after the 8-byte
// signature, each chunk is a 4-byte length, a 4-byte type, its data and a
// 4-byte checksum of type and data.
inline std::string withRightChecksums(std::string file)
{
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file[i])); };
        const std::uint64_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (length > file.size() - at - 12)
            break;
        const std::size_t end = at + 8 + static_cast<std::size_t>(length);
        const std::uint32_t crc = crc32(std::string_view(file).substr(at + 4, 4 + static_cast<std::size_t>(length)));
        for (int i = 0; i < 4; ++i)
            file[end + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
        at = end + 4;
    }
    return file;
}

} // namespace korvex::fuzz
