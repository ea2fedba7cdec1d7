#include "show/showdocument.h"

#include "show/sampletext.h"

#include "common/bytearrayreader.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"

#include <algorithm>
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

std::optional<CodePage> statedCodePage(const LineList& lines, std::size_t declarationLine)
{
    constexpr std::u16string_view kStatement = u"code page ";
    for (std::size_t i = 0; i < declarationLine && i < lines.count(); ++i) {
        const std::u16string& line = lines.line(i);
        bool comment = false;
        for (const DialectTraits& d : kDialects)
            comment = comment || line.starts_with(d.commentPrefix);
        const std::size_t at = line.rfind(kStatement);
        if (!comment || at == std::u16string::npos)
            continue;
        const std::u16string_view name = std::u16string_view(line).substr(at + kStatement.size());
        for (const CodePage page : kCodePages) {
            const std::string_view pageName = codePageName(page);
            if (name.size() == pageName.size() && std::equal(name.begin(), name.end(), pageName.begin()))
                return page;
        }
    }
    return std::nullopt;
}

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
    shown.statedCodePage = statedCodePage(lines, source.declarationLine);
    ShowReading reading;
    reading.shown = std::move(shown);
    return reading;
}

std::string showSampleText(Shown& shown, std::string_view text, int screenWidth, int screenHeight,
                           std::vector<std::string>& warnings, std::optional<CodePage> page)
{
    if (!shown.font)
        return "--text draws with a font table, not an array text (" + shown.description + ")";
    const CodePage used = page.value_or(shown.statedCodePage.value_or(kSampleCodePage));
    if (page && shown.statedCodePage && *page != *shown.statedCodePage)
        warnings.push_back("warning: the table states code page " + std::string(codePageName(*shown.statedCodePage))
                           + "; the text is looked up in code page " + std::string(codePageName(*page)));
    const SampleText sample = drawSampleText(*shown.font, text, screenWidth, screenHeight, used);
    for (std::string& warning : sampleTextWarnings(sample))
        warnings.push_back(std::move(warning));
    shown.picture = sample.screen;
    shown.description +=
        "; the text on a " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + " screen";
    // Windows-1252 by default goes unsaid, as it always has.
    if (page || shown.statedCodePage)
        shown.description += " in code page " + std::string(codePageName(used))
            + (page ? std::string() : std::string(", as the table states"));
    return {};
}

} // namespace korvex
