/*
 * Reads a text file's bytes and decides what they hold: an array text (one or several picture
 * arrays, each named by a comment above its declaration), drawn as its picture, or a font table,
 * drawn as a sheet of its characters; anything else becomes a ShowReading with only a one-line
 * message. readShowable reads the first array declaration and then its picture comment. When a
 * comment is found, readPictureArrays reads the remaining arrays through readAllArrays and stacks
 * their pictures one under another, kArrayGap rows apart. Without a comment, the items are read as
 * a font table. showSampleText can later replace a font table's picture with text drawn on a
 * screen.
 */
#include "show/showdocument.h"

#include "show/sampletext.h"

#include "common/bytearrayreader.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"
#include "common/textchars.h"
#include "common/textcodec.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvex {
namespace {

// A refusal leaves shown empty, so callers can tell it apart from a drawn reading and report
// message as it stands.
ShowReading refuse(std::string message)
{
    ShowReading reading;
    reading.message = std::move(message);
    return reading;
}

// Asked only after the text failed as an array text or font table, so that an unconverted font
// source gets its own refusal; the table info is discarded.
bool isFontSource(const LineList& lines)
{
    FontTableInfo info;
    return recognizeFont(lines, info).outcome == RecognitionOutcome::Recognised;
}

bool namesArray(const ByteArraySource& source, std::u16string_view name)
{
    // The comparison follows the traits of this array's own dialect: where names ignore case, a
    // search for "LOGO" finds an array declared "logo".
    return traitsOf(source.dialect).namesIgnoreCase ? equalsIgnoringAsciiCase(source.name, name)
                                                     : source.name == name;
}

// The refusal of a name that no array of the text has, with the names it has.
std::string noArrayNamed(std::string_view name, const std::vector<ByteArraySource>& sources)
{
    std::string names;
    // Set when any array's dialect ignores case, so the refusal adds "(in any case)"; for arrays a
    // and b the refusal reads "no array named 'x'; the text's arrays are a, b".
    bool ignoreCase = false;
    for (const ByteArraySource& source : sources) {
        names += (names.empty() ? "" : ", ") + utf16ToUtf8(source.name);
        ignoreCase = ignoreCase || traitsOf(source.dialect).namesIgnoreCase;
    }
    return "no array named '" + std::string(name) + "'" + (ignoreCase ? " (in any case)" : "")
        + (sources.size() == 1 ? "; the text's array is " : "; the text's arrays are ") + names;
}

ShowReading showOne(PictureArray array, std::u16string name, std::string description)
{
    Shown shown;
    // The picture is taken before the array is moved below; the array is copied into arrays at top
    // row 0 and moved into array.
    shown.picture = array.picture;
    shown.description = std::move(description);
    shown.arrays.push_back({std::move(name), 0, array});
    shown.array = std::move(array);
    ShowReading reading;
    reading.shown = std::move(shown);
    return reading;
}

// Every array of the text from the first on, each with the line its comment
// block may begin on; an empty list and the refusal in message when one of
// them cannot be read.
std::vector<ByteArraySource> readAllArrays(const LineList& lines, ByteArraySource first,
                                           std::vector<std::size_t>& commentFrom, std::string& message)
{
    std::vector<ByteArraySource> sources;
    sources.push_back(std::move(first));
    commentFrom.assign(1, 0);
    for (;;) {
        const std::size_t from = sources.back().closingLine + 1;
        ByteArrayReading next = readByteArray(lines, from);
        if (!next.array) {
            // Running out of declarations is the normal end of the text; any other failure refuses
            // the whole text, numbering the arrays from 1.
            if (next.failure.kind == ByteArrayFailure::NoDeclaration)
                return sources;
            message = "array " + std::to_string(sources.size() + 1) + ": " + byteArrayMessage(next.failure);
            return {};
        }
        // Checked before adding, so a text of exactly kMaxShownArrays arrays is accepted and one
        // more is refused.
        if (sources.size() == kMaxShownArrays) {
            message = "more than " + std::to_string(kMaxShownArrays) + " arrays in the text";
            return {};
        }
        sources.push_back(std::move(*next.array));
        commentFrom.push_back(from);
    }
}

// An array text: its first array's picture comment has been found. Reads the
// arrays after it and draws them all, or the one that arrayName names.
ShowReading readPictureArrays(const LineList& lines, ByteArraySource firstSource, PictureArrayReading first,
                              std::string_view arrayName)
{
    std::vector<std::size_t> commentFrom;
    std::string message;
    const std::vector<ByteArraySource> sources = readAllArrays(lines, std::move(firstSource), commentFrom, message);
    if (sources.empty())
        return refuse(std::move(message));
    // Index 0 hands over the already-read first picture by moving it, so each path reads index 0
    // through this lambda at most once; other indexes are read on demand.
    const auto pictureOf = [&](std::size_t i) {
        return i == 0 ? std::move(first) : readPictureArray(lines, sources[i], commentFrom[i]);
    };
    const auto nameOf = [&](std::size_t i) { return utf16ToUtf8(sources[i].name); };

    // With a name given, only that array's picture is read; the others were only checked as
    // declarations.
    if (!arrayName.empty()) {
        const std::u16string wanted = utf8ToUtf16(arrayName);
        const auto found = std::find_if(sources.begin(), sources.end(),
                                        [&](const ByteArraySource& s) { return namesArray(s, wanted); });
        if (found == sources.end())
            return refuse(noArrayNamed(arrayName, sources));
        const auto i = static_cast<std::size_t>(found - sources.begin());
        PictureArrayReading picture = pictureOf(i);
        if (!picture.array)
            return refuse(nameOf(i) + ": " + picture.message);
        std::string description = nameOf(i) + ": " + describe(*picture.array);
        return showOne(std::move(*picture.array), sources[i].name, std::move(description));
    }
    if (sources.size() == 1) {
        // A lone array's failure is reported without a name or number.
        if (!first.array)
            return refuse(first.message);
        std::string description = describe(*first.array);
        return showOne(std::move(*first.array), sources[0].name, std::move(description));
    }

    // Several: each array's place, then the picture of them all.
    Shown shown;
    // For two 8x8 arrays: the first takes rows 0 to 7 (height 8), the gap brings height to 16, the
    // second's top is 16, and the whole picture is 8x24.
    std::size_t width = 0;
    std::size_t height = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        PictureArrayReading picture = pictureOf(i);
        // One unreadable array refuses the whole text, naming it by its 1-based place and its
        // name.
        if (!picture.array)
            return refuse("array " + std::to_string(i + 1) + ", " + nameOf(i) + ": " + picture.message);
        const OneBitPicture& p = picture.array->picture;
        if (i > 0)
            height += kArrayGap;
        width = std::max(width, static_cast<std::size_t>(p.width()));
        const std::size_t top = height;
        height += static_cast<std::size_t>(p.height());
        // Pictures are at most 240 x 128, so neither product can wrap.
        if (width * height > kMaxShownPixels)
            return refuse("the arrays one under another take more than " + std::to_string(kMaxShownPixels >> 20)
                          + " Mi pixels");
        shown.places.push_back(nameOf(i) + " at row " + std::to_string(top) + ": " + describe(*picture.array));
        shown.arrays.push_back({sources[i].name, static_cast<int>(top), std::move(*picture.array)});
    }
    // The buffer starts blank; each row is copied in at column 0 of row top + y, so narrower
    // pictures are left-aligned with blank space to their right, and gap rows stay blank.
    std::vector<std::uint8_t> ink(width * height);
    for (const PlacedArray& placed : shown.arrays) {
        const OneBitPicture& p = placed.array.picture;
        for (int y = 0; y < p.height(); ++y) {
            const std::span<const std::uint8_t> row = p.row(y);
            std::memcpy(ink.data() + (static_cast<std::size_t>(placed.top) + static_cast<std::size_t>(y)) * width,
                        row.data(), row.size());
        }
    }
    shown.picture = OneBitPicture(static_cast<int>(width), static_cast<int>(height), std::move(ink));
    // A copy of the first array, kept alongside the placed ones.
    shown.array = shown.arrays.front().array;
    shown.description = std::to_string(shown.arrays.size()) + " arrays one under another, "
        + std::to_string(kArrayGap) + " blank rows apart: " + std::to_string(width) + "x" + std::to_string(height)
        + " in all";
    ShowReading reading;
    reading.shown = std::move(shown);
    return reading;
}

} // namespace

std::optional<CodePage> statedCodePage(const LineList& lines, std::size_t declarationLine)
{
    constexpr std::u16string_view kStatement = u"code page ";
    // Only lines above the declaration count, and the first match is returned, so a later
    // statement is ignored.
    for (std::size_t i = 0; i < declarationLine && i < lines.count(); ++i) {
        const std::u16string& line = lines.line(i);
        bool comment = false;
        // A line counts as a comment when it begins with any dialect's comment sign, not only the
        // sign of the table's own dialect.
        for (const DialectTraits& d : kDialects)
            comment = comment || line.starts_with(d.commentPrefix);
        // The last "code page " on the line is used, and everything after it must equal a page's
        // name exactly, so trailing text such as a space makes the line not count.
        const std::size_t at = line.rfind(kStatement);
        if (!comment || at == std::u16string::npos)
            continue;
        const std::u16string_view name = std::u16string_view(line).substr(at + kStatement.size());
        for (const CodePage page : kCodePages) {
            const std::string_view pageName = codePageName(page);
            // The UTF-16 units are compared one by one with the name's chars, so only a name made
            // entirely of the same ASCII characters matches.
            if (name.size() == pageName.size() && std::equal(name.begin(), name.end(), pageName.begin()))
                return page;
        }
    }
    return std::nullopt;
}

ShowReading readShowable(std::string_view fileBytes, int sheetColumns, std::string_view arrayName)
{
    // Refused before any line is read, so an oversized file costs no decoding.
    if (fileBytes.size() > kMaxShowableBytes)
        return refuse("the file is larger than any array text or font table (" + std::to_string(kMaxShowableBytes >> 20)
                      + " MiB)");
    LineList lines;
    lines.readBytes(fileBytes);

    ByteArrayReading read = readByteArray(lines);
    if (!read.array) {
        // A missing declaration is split into two cases: a font source that the font conversion
        // could still turn into a table, and anything else.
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
        picture.failure != PictureArrayFailure::NoComment)
        return readPictureArrays(lines, std::move(*read.array), std::move(picture), arrayName);

    FontTableReading font = readFontTable(source.items);
    if (!font.table) {
        if (!font.isFontTable && isFontSource(lines))
            return refuse("a font source not yet converted: convert it with 'korvex-convert font' first");
        if (!font.isFontTable)
            return refuse("not an array text (no comment line \"GLCD area name: NAME  WxH\" above the array) or a "
                          "Korvex font table: " + font.message);
        return refuse(font.message);
    }
    // A font table is a single array, so a given name must match that array or be refused with its
    // name.
    if (!arrayName.empty() && !namesArray(source, utf8ToUtf16(arrayName)))
        return refuse(noArrayNamed(arrayName, {source}));
    Shown shown;
    // The layout is computed once, used for drawing and kept, so the sheet and its stored layout
    // agree.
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
    // Only a font table has glyphs; an array text is refused with its own description.
    if (!shown.font)
        return "--text draws with a font table, not an array text (" + shown.description + ")";
    // The explicit page wins, then the table's stated page, then the default; with no page given
    // and a table stating 1250, the text is looked up in 1250.
    const CodePage used = page.value_or(shown.statedCodePage.value_or(kSampleCodePage));
    // A warning is raised only when both pages are known and they differ.
    if (page && shown.statedCodePage && *page != *shown.statedCodePage)
        warnings.push_back("warning: the table states code page " + std::string(codePageName(*shown.statedCodePage))
                           + "; the text is looked up in code page " + std::string(codePageName(*page)));
    // drawSampleText throws std::invalid_argument when a screen side is below 1, so this may throw
    // before shown is changed.
    const SampleText sample = drawSampleText(*shown.font, text, screenWidth, screenHeight, used);
    for (std::string& warning : sampleTextWarnings(sample))
        warnings.push_back(std::move(warning));
    // The sheet is replaced by the screen, and the description is extended rather than rewritten.
    shown.picture = sample.screen;
    shown.description +=
        "; the text on a " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + " screen";
    // Windows-1252 by default goes unsaid, as it always has.
    if (page || shown.statedCodePage)
        shown.description += " in code page " + std::string(codePageName(used))
            + (page ? std::string() : std::string(", as the table states"));
    // An empty result means the text was drawn; any warnings are in warnings.
    return {};
}

} // namespace korvex
