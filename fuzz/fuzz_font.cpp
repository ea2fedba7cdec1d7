// Font recognition and conversion on any file, in every encoding (the bytes
// are read as a file is: by their byte-order mark), with any font offset from
// 32 to 128. The last byte of the input picks the offset; the bytes before it
// are the file.
//
// Besides crashes it stops on a broken promise: a failed conversion that
// changed more than it may, or a written file that reads back as other lines.

#include "fuzz/fuzzcheck.h"

#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace korvex;
using korvex::fuzz::check;

namespace {

// The lines outside the data rows [first, first + count) are those of before.
bool sameOutsideRows(const LineList& now, const LineList& before, std::size_t first, std::size_t count)
{
    if (now.count() != before.count())
        return false;
    for (std::size_t i = 0; i < now.count(); ++i) {
        if ((i < first || i >= first + count) && now.line(i) != before.line(i))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int offset = kMinFontOffset + data[size - 1] % (kMaxFontOffset - kMinFontOffset + 1);
    const std::string_view file(reinterpret_cast<const char*>(data), size - 1);

    LineList lines;
    lines.readBytes(file);
    const LineList read = lines;

    FontTableInfo info;
    const RecognitionResult recognition = recognizeFont(lines, info);
    check(!recognition.status.empty(), "recognition always has a status text");
    if (recognition.outcome != RecognitionOutcome::Recognised)
        return 0;
    check(info.charCount >= 0 && info.firstDataLine >= 1 && info.width >= 0 && info.height >= 0,
          "a recognised font has sizes that describe a table");

    const FontTableInfo recognised = info;
    const ConversionResult conversion = convertFont(lines, info, offset);
    check(!conversion.statusText(StatusAudience::CommandLine).empty(), "conversion always has a status text");
    switch (conversion.outcome) {
    case ConversionOutcome::NotEnoughLines:
        check(lines.lines() == read.lines() && info == recognised, "too few lines change nothing");
        break;
    case ConversionOutcome::ErrorInTable:
    case ConversionOutcome::ApplicationError:
        check(info == recognised, "a failed conversion keeps the font's record");
        check(sameOutsideRows(lines, read, static_cast<std::size_t>(recognised.firstDataLine),
                              static_cast<std::size_t>(recognised.charCount)),
              "a failed conversion changes data rows only");
        break;
    case ConversionOutcome::Converted:
        check(info.tableSize == conversion.newTableSize && conversion.newTableSize >= 0,
              "the record holds the new table size");
        check(lines.count() > read.count(), "a conversion puts the header row in");
        break;
    }

    // What the save writes reads back as the same lines: nothing is lost.
    const std::string bytes = lines.toBytes(FinalBreak::AsRead);
    LineList back;
    back.readBytes(bytes);
    check(back.lines() == lines.lines(), "the written file reads back as the same lines");
    return 0;
}
