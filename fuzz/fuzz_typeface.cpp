// A font table from any bytes read as a font through FreeType. The first four
// bytes of the input pick the request (height, range, code page, width,
// dialect, and monochrome or a threshold); the bytes after them are the font.
//
// Besides crashes it stops on a broken promise: a failure without a message,
// or a table whose size or cells do not match the request, or a text that
// reads back as other lines. FreeType's own limits bound its memory and time;
// the heights stay below 40 pixels so that each input is quick.

#include "fuzz/fuzzcheck.h"

#include "common/linelist.h"
#include "fontconv/typeface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace korvex;
using korvex::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    TypefaceRequest request;
    request.pixels = data[0] % 40; // 0 asks for a height no table has
    request.first = 32 + data[1] % 97;
    request.last = request.first + data[2] % 64;
    request.dialect = kDialects[data[3] % kDialectCount].dialect;
    request.width = static_cast<TypefaceWidth>((data[3] / kDialectCount) % 3);
    if (data[1] & 0x80)
        request.threshold = 1 + (data[3] * 7) % 255;
    request.codePage = static_cast<CodePage>(data[2] / 64 % 5);
    const std::string_view font(reinterpret_cast<const char*>(data) + 4, size - 4);

    const TypefaceSizes sizes = typefaceSizes(font);
    check(sizes.failure == TypefaceFailure::None || sizes.failure == TypefaceFailure::NotAFont
              || sizes.failure == TypefaceFailure::NoStrikes,
          "listing the sizes fails only for no font or a font without sizes");

    const TypefaceTable table = makeTypeface(font, request);
    if (table.failure != TypefaceFailure::None) {
        check(!typefaceFailureText(table.failure, table.detail).empty(), "every failure has a message");
        check(table.failure != TypefaceFailure::TableNotMade, "the written source always converts");
        return 0;
    }
    const int chars = request.last - request.first + 1;
    check(table.charCount == chars, "the table holds every character of the range");
    check(table.height == request.pixels, "the table is as high as asked");
    check(table.width >= 0 && table.width <= kMaxTypefaceCellWidth, "no cell is wider than a byte can say");
    check(table.warnings.missing.size() <= static_cast<std::size_t>(chars), "only characters of the range are missing");
    check(!table.lines.empty() && table.tableSize > 0, "a table was written");

    // What is written reads back as the same lines.
    const std::string bytes = table.lines.toBytes(FinalBreak::Always);
    LineList back;
    back.readBytes(bytes);
    check(back.lines() == table.lines.lines(), "the written text reads back as the same lines");
    return 0;
}
