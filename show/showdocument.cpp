#include "show/showdocument.h"

#include "show/sampletext.h"

#include "common/bytearrayreader.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"

#include <utility>

namespace korvex {
namespace {

ShowReading refuse(std::string message)
{
    ShowReading reading;
    reading.message = std::move(message);
    return reading;
}

bool isFontSource(const LineList& lines)
{
    FontTableInfo info;
    return recognizeFont(lines, info).outcome == RecognitionOutcome::Recognised;
}

} // namespace

ShowReading readShowable(std::string_view fileBytes, int sheetColumns)
{
    if (fileBytes.size() > kMaxShowableBytes)
        return refuse("the file is larger than any array text or font table (" + std::to_string(kMaxShowableBytes >> 20)
                      + " MiB)");
    LineList lines;
    lines.readBytes(fileBytes);

    const ByteArrayReading read = readByteArray(lines);
    if (!read.array) {
        if (read.failure.kind == ByteArrayFailure::NoDeclaration && isFontSource(lines))
            return refuse("a font source not yet converted: convert it with 'korvex-convert font' first");
        if (read.failure.kind == ByteArrayFailure::NoDeclaration)
            return refuse("not an array text or a Korvex font table: " + byteArrayMessage(read.failure));
        return refuse(byteArrayMessage(read.failure));
    }
    const ByteArraySource& source = *read.array;

    // An array text names its picture in a comment above the declaration;
    // without one the items are read as a font table.
    if (PictureArrayReading picture = readPictureArray(lines, source);
        picture.failure != PictureArrayFailure::NoComment) {
        if (!picture.array)
            return refuse(picture.message);
        Shown shown;
        shown.picture = picture.array->picture;
        shown.description = describe(*picture.array);
        shown.array = std::move(picture.array);
        ShowReading reading;
        reading.shown = std::move(shown);
        return reading;
    }

    FontTableReading font = readFontTable(source.items);
    if (!font.table) {
        if (!font.isFontTable && isFontSource(lines))
            return refuse("a font source not yet converted: convert it with 'korvex-convert font' first");
        if (!font.isFontTable)
            return refuse("not an array text (no comment line \"GLCD area name: NAME  WxH\" above the array) or a "
                          "Korvex font table: " + font.message);
        return refuse(font.message);
    }
    Shown shown;
    const SheetLayout layout = sheetLayout(*font.table, sheetColumns);
    shown.picture = drawFontSheet(*font.table, layout);
    shown.description = "font table, " + describe(*font.table);
    shown.font = std::move(font.table);
    shown.layout = layout;
    ShowReading reading;
    reading.shown = std::move(shown);
    return reading;
}

std::string showSampleText(Shown& shown, std::string_view text, int screenWidth, int screenHeight,
                           std::vector<std::string>& warnings)
{
    if (!shown.font)
        return "--text draws with a font table, not an array text (" + shown.description + ")";
    const SampleText sample = drawSampleText(*shown.font, text, screenWidth, screenHeight);
    for (std::string& warning : sampleTextWarnings(sample))
        warnings.push_back(std::move(warning));
    shown.picture = sample.screen;
    shown.description +=
        "; the text on a " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + " screen";
    return {};
}

} // namespace korvex
