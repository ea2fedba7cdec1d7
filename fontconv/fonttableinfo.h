#pragma once
// What recognition learned about an opened font source; the conversion reads
// it and updates tableSize.

#include "common/dialect.h"

#include <cstdint>
#include <string>

namespace korvex {

struct FontTableInfo {
    // The dialect of the source; also the settings value "Compiler".
    Dialect dialect = kDefaultDialect;
    // Line of the warning comment; -1 when none was found.
    std::int32_t warningLine = -1;
    // True: every character takes bytesPerColumn x width bytes. False: every
    // character takes one byte more, its own width, in front of its pixel bytes.
    bool fixedWidth = false;
    // The name after "FontName: ", exactly as the source writes it.
    std::u16string fontName;
    std::int32_t width = 0;  // pixel columns
    std::int32_t height = 0; // pixel rows
    // (height + 7) / 8: the bytes one pixel column takes.
    std::int32_t bytesPerColumn = 0;
    // The line right after the declaration line ("const ...").
    std::int32_t firstDataLine = 0;
    // Size of the table in bytes; after a conversion, the converted table's size.
    std::int32_t tableSize = 0;
    std::int32_t charCount = 0;

    friend bool operator==(const FontTableInfo&, const FontTableInfo&) = default;
};

} // namespace korvex
