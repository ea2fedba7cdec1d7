#include "fontrecognition.h"

#include "textcodec.h"

#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace korvex {
namespace {

constexpr auto npos = std::u16string_view::npos;

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// The search texts are plain ASCII, so only ASCII letters fold; everything
// else compares as it is.
bool equalIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// The first place from p on (before end) that holds a or b; end when none.
// Blocks of 32 characters are first checked as a whole, which the compiler
// makes vector code: most blocks hold neither.
const char16_t* findEither(const char16_t* p, const char16_t* end, char16_t a, char16_t b)
{
    constexpr std::size_t kBlock = 32;
    for (; end - p >= static_cast<std::ptrdiff_t>(kBlock); p += kBlock) {
        char16_t block[kBlock];
        std::memcpy(block, p, sizeof block);
        unsigned short hit = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            hit |= static_cast<unsigned short>((block[k] == a) | (block[k] == b));
        if (hit != 0)
            break;
    }
    for (; p != end; ++p)
        if (*p == a || *p == b)
            return p;
    return end;
}

bool containsIgnoringCase(std::u16string_view text, std::u16string_view what)
{
    if (what.size() > text.size())
        return false;
    // Only the places that hold the first character, in either case, are compared.
    const char16_t lower = lowerAscii(what.front());
    const char16_t upper = static_cast<char16_t>(lower >= u'a' && lower <= u'z' ? lower - 32 : lower);
    const char16_t* const end = text.data() + (text.size() - what.size()) + 1;
    for (const char16_t* p = findEither(text.data(), end, lower, upper); p != end; p = findEither(p + 1, end, lower, upper))
        if (equalIgnoringCase(std::u16string_view(p, what.size()), what))
            return true;
    return false;
}

// The text after the first colon and the one character that follows it; the
// line less its first character when there is no colon.
std::u16string_view afterColon(std::u16string_view line)
{
    const std::size_t colon = line.find(u':');
    const std::size_t start = colon == npos ? 1 : colon + 2;
    return start < line.size() ? line.substr(start) : std::u16string_view();
}

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<std::int32_t> parseNumber(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;
    // The magnitude of the most negative value is one more than the largest.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

constexpr std::u16string_view kWarnings[] = {
    u"//WARNING: This Font Require X-GLCD Lib.",
    u"'WARNING: This Font Require X-GLCD Lib.",
    u"//WARNING: This Font is usable only with MikroE GLCD Lib.",
    u"'WARNING: This Font is usable only with MikroE GLCD Lib.",
};

RecognitionResult outcome(RecognitionOutcome o, std::u16string_view text) { return {o, std::u16string(text), {}}; }

// A line as a message quotes it: at most 60 characters.
std::string quotedLine(std::u16string_view line)
{
    constexpr std::size_t kShown = 60;
    std::string shown = utf16ToUtf8(line.substr(0, kShown));
    if (line.size() > kShown)
        shown += "...";
    return "\"" + shown + "\"";
}

// The table's size as its rows hold it: the data rows from firstRow on that
// hold an item marker, each of bytesPerChar bytes.
std::string wrongSizeReason(const LineList& lines, const FontTableInfo& info, std::size_t firstRow, char16_t marker,
                            std::int64_t bytesPerChar, bool declared)
{
    if (info.width < 0 || info.height < 0)
        return "the font size " + std::to_string(info.width) + " x " + std::to_string(info.height) + " is negative";
    std::size_t rows = 0;
    while (firstRow + rows < lines.count() && lines.line(firstRow + rows).find(marker) != npos)
        ++rows;
    const std::string counted = std::to_string(static_cast<std::int64_t>(rows) * bytesPerChar) + " bytes ("
        + std::to_string(rows) + " rows of " + std::to_string(bytesPerChar) + " bytes)";
    if (!declared)
        return "the table counts " + counted + ", more than a table can hold";
    return "the table is declared as " + std::to_string(info.tableSize) + " bytes; its rows hold " + counted;
}

RecognitionResult recognize(const LineList& lines, FontTableInfo& info, std::size_t& numberLine)
{
    const RecognitionResult notAFont = outcome(RecognitionOutcome::NotAFontFile, kNotAFontFileText);
    const std::size_t count = lines.count();
    // Line numbers are signed 32-bit in the record; a longer list cannot be described.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 2)
        return outcome(RecognitionOutcome::ApplicationError, kApplicationErrorText);

    info.dialect = CompilerKind::MikroPascal;
    info.fixedWidth = false;

    // The warning line: the first text in the order of kWarnings that matches
    // a whole line wins, wherever the lines stand. One pass finds all four.
    std::size_t found[4] = {npos, npos, npos, npos};
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string& line = lines.line(i);
        for (int w = 0; w < 4; ++w)
            if (found[w] == npos && equalIgnoringCase(line, kWarnings[w]))
                found[w] = i;
        if (found[0] != npos)
            break;
    }
    int warning = 0;
    while (warning < 4 && found[warning] == npos)
        ++warning;
    info.warningLine = warning < 4 ? static_cast<std::int32_t>(found[warning]) : -1;
    if (warning == 4)
        return notAFont;
    if (warning == 1 || warning == 3)
        info.dialect = CompilerKind::MikroBasic;
    if (warning >= 2)
        info.fixedWidth = true;

    // The FontName line; line 0 is never looked at.
    std::size_t nameLine = 1;
    while (nameLine < count && !containsIgnoringCase(lines.line(nameLine), u"FontName"))
        ++nameLine;
    if (nameLine >= count)
        return notAFont;
    info.fontName = std::u16string(afterColon(lines.line(nameLine)));

    // The FontSize line, directly below: "<width> x <height>".
    const std::size_t sizeLine = nameLine + 1;
    if (!containsIgnoringCase(lines.line(sizeLine), u"FontSize"))
        return notAFont;
    const std::u16string_view sizeText = afterColon(lines.line(sizeLine));
    const std::size_t x = sizeText.find(u'x');
    // The x and the one character on each side of it are dropped.
    const std::u16string_view widthText = (x == npos || x < 1) ? std::u16string_view() : sizeText.substr(0, x - 1);
    const std::size_t heightStart = x == npos ? 1 : x + 2;
    const std::u16string_view heightText = heightStart < sizeText.size() ? sizeText.substr(heightStart) : std::u16string_view();
    numberLine = sizeLine;
    info.width = readNumber(widthText);
    info.height = readNumber(heightText);
    info.bytesPerColumn = static_cast<std::int32_t>((std::int64_t{info.height} + 7) / 8);

    // The declaration line, from the FontSize line itself on.
    std::size_t declLine = sizeLine;
    while (declLine < count && !containsIgnoringCase(lines.line(declLine), u"const"))
        ++declLine;
    if (declLine >= count)
        return notAFont;
    info.firstDataLine = static_cast<std::int32_t>(declLine + 1);
    {
        const std::u16string_view decl = lines.line(declLine);
        const std::size_t open = decl.find(u'[');
        const std::size_t close = decl.find(u']');
        // Both counted from 1: o is just after "[" (1 without one), c is "]" (0 without one).
        const std::size_t o = open == npos ? 1 : open + 2;
        const std::size_t c = close == npos ? 0 : close + 1;
        if (o == c)
            info.dialect = CompilerKind::MikroC;
        else if (o < c) {
            numberLine = declLine;
            info.tableSize = readNumber(decl.substr(o - 1, c - o));
        }
        else
            return notAFont;
    }

    // Count the items of the first data row by their markers.
    const bool mikroC = info.dialect == CompilerKind::MikroC;
    const char16_t marker = mikroC ? u'x' : u'$';
    const std::size_t step = mikroC ? 5 : 4;
    const std::u16string_view firstRow = lines.line(declLine + 1);
    std::int64_t items = 0;
    for (std::size_t d = firstRow.find(marker); d != npos; d = firstRow.find(marker, d + step))
        ++items;
    if (items == 0)
        return notAFont;
    const std::int64_t perChar = std::int64_t{info.bytesPerColumn} * info.width;
    if (items == perChar)
        info.fixedWidth = true;
    else if (items != perChar + 1 || info.fixedWidth)
        return notAFont;
    const std::int64_t bytesPerChar = perChar + (info.fixedWidth ? 0 : 1);

    // mikroC gives no size: one character per row up to the closing "};".
    if (mikroC) {
        std::size_t closeLine = declLine + 2;
        while (closeLine < count && !containsIgnoringCase(lines.line(closeLine), u"};"))
            ++closeLine;
        if (closeLine >= count)
            return notAFont;
        const std::int64_t size = bytesPerChar * static_cast<std::int64_t>(closeLine - declLine - 1);
        if (size > std::numeric_limits<std::int32_t>::max()) {
            RecognitionResult wrong = outcome(RecognitionOutcome::WrongTableSize, kWrongTableSizeText);
            wrong.reason = wrongSizeReason(lines, info, declLine + 1, marker, bytesPerChar, false);
            return wrong;
        }
        info.tableSize = static_cast<std::int32_t>(size);
    }

    // A negative size cannot describe a table: it would give a negative
    // number of characters and a header that no library reads.
    if (info.tableSize < 0 || info.width < 0 || info.height < 0 || info.tableSize % bytesPerChar != 0) {
        RecognitionResult wrong = outcome(RecognitionOutcome::WrongTableSize, kWrongTableSizeText);
        wrong.reason = wrongSizeReason(lines, info, declLine + 1, marker, bytesPerChar, true);
        return wrong;
    }
    info.charCount = static_cast<std::int32_t>(info.tableSize / bytesPerChar);

    std::u16string status = info.fontName;
    status += info.fixedWidth ? u" fixed-width" : u" variable-width";
    status += u" font file read.\rSet font offset (default is 32 which corresponds to Space char).";
    return {RecognitionOutcome::Recognised, std::move(status), {}};
}

} // namespace

std::int32_t readNumber(std::u16string_view text)
{
    if (auto value = parseNumber(text))
        return *value;
    constexpr std::size_t kShown = 40;
    std::string shown = utf16ToUtf8(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "...";
    throw NumberError("'" + shown + "' is not a valid integer value");
}

RecognitionResult recognizeFont(const LineList& lines, FontTableInfo& info)
{
    std::size_t numberLine = 0;
    try {
        return recognize(lines, info, numberLine);
    } catch (const NumberError& e) {
        RecognitionResult failed = outcome(RecognitionOutcome::ApplicationError, kApplicationErrorText);
        try {
            failed.reason = "line " + std::to_string(numberLine + 1) + " (" + quotedLine(lines.line(numberLine))
                + "): " + e.what();
        } catch (const std::exception&) {
            failed.reason.clear();
        }
        return failed;
    } catch (const std::exception&) {
        return outcome(RecognitionOutcome::ApplicationError, kApplicationErrorText);
    }
}

} // namespace korvex
