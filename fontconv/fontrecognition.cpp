#include "fontconv/fontrecognition.h"

#include "fontconv/fontmessages.h"
#include "common/textchars.h"
#include "common/textcodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace korvex {
namespace {

constexpr auto npos = std::u16string_view::npos;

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
    const char16_t lower = asciiLower(what.front());
    const char16_t upper = asciiUpper(lower);
    const char16_t* const end = text.data() + (text.size() - what.size()) + 1;
    for (const char16_t* p = findEither(text.data(), end, lower, upper); p != end; p = findEither(p + 1, end, lower, upper))
        if (equalsIgnoringAsciiCase(std::u16string_view(p, what.size()), what))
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
    } else {
        // Any dialect's own hexadecimal prefix, so that a data row's items read in every dialect.
        for (const DialectTraits& d : kDialects)
            if (base == 10 && equalsIgnoringAsciiCase(text.substr(i, d.hexPrefix.size()), d.hexPrefix)) {
                base = 16;
                i += d.hexPrefix.size();
            }
    }
    if (i == text.size())
        return std::nullopt;
    // The magnitude of the most negative value is one more than the largest.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// The warning comment that opens every font source of the font tool: a
// dialect's comment prefix and one of two texts, which tell the width kind.
// The first row (texts first, then dialects in table order) whose text
// matches a whole line wins. Dialects that share a comment prefix write the
// same warning; the first of them is taken, and the declaration tells them
// apart later.
struct WarningText {
    std::u16string_view text;
    bool fixedWidth;
};
constexpr WarningText kWarningTexts[] = {
    {kVariableWidthSourceWarning, false},
    {kFixedWidthSourceWarning, true},
};
struct WarningRow {
    std::u16string_view prefix;
    std::u16string_view text;
    Dialect dialect;
    bool fixedWidth;
};
constexpr std::size_t kWarningCount = std::size(kWarningTexts) * kDialectCount;
constexpr std::array<WarningRow, kWarningCount> warningRows()
{
    std::array<WarningRow, kWarningCount> rows{};
    std::size_t r = 0;
    for (const WarningText& w : kWarningTexts)
        for (const DialectTraits& d : kDialects)
            rows[r++] = {d.commentPrefix, w.text, d.dialect, w.fixedWidth};
    return rows;
}
constexpr std::array<WarningRow, kWarningCount> kWarnings = warningRows();

bool isWarning(std::u16string_view line, const WarningRow& row)
{
    return line.size() == row.prefix.size() + row.text.size()
        && equalsIgnoringAsciiCase(line.substr(0, row.prefix.size()), row.prefix)
        && equalsIgnoringAsciiCase(line.substr(row.prefix.size()), row.text);
}

// A line as a message quotes it: at most 60 characters.
// At most the first shown code units of text, as UTF-8, and "..." when more
// follow; a character outside the basic plane is never cut in half.
std::string shortened(std::u16string_view text, std::size_t shown)
{
    if (text.size() <= shown)
        return utf16ToUtf8(text);
    if (shown > 0 && isHighSurrogate(text[shown - 1]))
        --shown;
    return utf16ToUtf8(text.substr(0, shown)) + "...";
}

std::string quotedLine(std::u16string_view line) { return "\"" + shortened(line, 60) + "\""; }

// What a refusal's reason quotes: a line as found, in single quotes, at most
// 60 characters; the end of the file where the line is beyond it.
std::string found(const LineList& lines, std::size_t line)
{
    if (line >= lines.count())
        return "the end of the file";
    return "'" + shortened(lines.line(line), 60) + "'";
}

std::string lineNumber(std::size_t line) { return "line " + std::to_string(line + 1); }

// Why a source is not a font source of the font tool: one kind for each
// place where recognition stops, with the facts its text names.
enum class FontRefusal : std::uint8_t {
    PngPicture,          // the file begins with the PNG signature
    BinaryFile,          // line: the first one that holds a NUL
    KorvexTable,         // line: the warning that a conversion writes
    NoWarning,           // no warning line of the font tool
    WarningNotWhole,     // line: the tool's warning with more on its line
    NoFontName,
    FontNameOnFirstLine, // the only FontName line is the first, which is not read for it
    NoFontSize,          // line: the one below the FontName line
    SizeNotANumber,      // line: the FontSize line; text: what is no number
    NoDeclaration,       // line: the FontSize line
    NoBrackets,          // line: the declaration
    NoItems,             // line: the first data row
    ItemCount,           // line: the first data row; items, perChar
    RowsSplit,           // the same, the row's items going on in the next line
    VariableUnderFixedWarning, // line: the first data row; other: the warning line
    NoClosing,           // line: the first data row
};

struct Refusal {
    FontRefusal kind = FontRefusal::NoWarning;
    std::size_t line = 0;  // counted from 0
    std::size_t other = 0; // a second line, counted from 0
    std::int64_t items = 0;
    std::int64_t perChar = 0;
    std::u16string_view text;
    std::u16string_view prefix = kDialects[0].commentPrefix; // the dialect's comment prefix
};

// The reason of a refusal, one line; a switch without default, so that a new
// kind without its text does not compile.
std::string refusalText(const Refusal& r, const LineList& lines, const FontTableInfo& info)
{
    const std::string prefix = utf16ToUtf8(r.prefix);
    const std::string at = lineNumber(r.line) + ": ";
    const std::string sizeLine = "'" + prefix + "GLCD FontSize : W x H'";
    const std::string size = std::to_string(info.width) + " x " + std::to_string(info.height);
    const std::string rowItems = "a " + size + " font's row holds " + std::to_string(r.perChar) + " (fixed-width) or "
        + std::to_string(r.perChar + 1) + " (variable-width, its width first)";
    switch (r.kind) {
    case FontRefusal::PngPicture:
        return "this is a PNG picture, not the text of a font source";
    case FontRefusal::BinaryFile:
        return lineNumber(r.line) + " holds a NUL byte: this is a binary file, not the text of a font source";
    case FontRefusal::KorvexTable:
        return at + found(lines, r.line) + ": this is a Korvex font table already (converted, or made by typeface); "
            + "it needs no conversion";
    case FontRefusal::NoWarning:
        return "no '" + prefix + utf16ToUtf8(kVariableWidthSourceWarning) + "' line, nor another warning line of the font tool";
    case FontRefusal::WarningNotWhole:
        return at + "the font tool's warning must be the whole line, found " + found(lines, r.line);
    case FontRefusal::NoFontName:
        return "no '" + prefix + "GLCD FontName' line";
    case FontRefusal::FontNameOnFirstLine:
        return "no '" + prefix + "GLCD FontName' line below line 1 (line 1 is not read for it)";
    case FontRefusal::NoFontSize:
        return at + "a " + sizeLine + " line belongs here, found " + found(lines, r.line);
    case FontRefusal::SizeNotANumber:
        return at + "a " + sizeLine + " line belongs here, found " + found(lines, r.line) + " ('"
            + shortened(r.text, 40) + "' is not a whole number)";
    case FontRefusal::NoDeclaration:
        return "no declaration ('const ...') from " + lineNumber(r.line) + ", the FontSize line, on";
    case FontRefusal::NoBrackets:
        return at + "a declaration with the table's size in brackets ('[SIZE]', or '[]') belongs here, found "
            + found(lines, r.line);
    case FontRefusal::NoItems:
        return at + "the table's first row of items ('" + utf16ToUtf8(traitsOf(info.dialect).hexPrefix)
            + "..') belongs here, found " + found(lines, r.line);
    case FontRefusal::ItemCount:
        return at + "the table's first row holds " + std::to_string(r.items) + " items; " + rowItems;
    case FontRefusal::RowsSplit:
        return at + "the table's first row holds " + std::to_string(r.items) + " items and goes on in the next line; "
            + rowItems + ", each character on one row";
    case FontRefusal::VariableUnderFixedWarning:
        return at + "the table's first row holds " + std::to_string(r.items)
            + " items, a variable-width row, but the warning on " + lineNumber(r.other)
            + " is the one of fixed-width fonts";
    case FontRefusal::NoClosing:
        return "no line with '" + std::string(1, static_cast<char>(traitsOf(info.dialect).closing))
            + utf16ToUtf8(traitsOf(info.dialect).statementEnd) + "' below the table's first row (" + lineNumber(r.line)
            + "): the table has no end";
    }
    return {}; // not reached: every kind has its case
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

// A stage either goes on (nothing) or ends recognition with an outcome.
using StageEnd = std::optional<RecognitionOutcome>;

// Finds the warning line and takes the dialect and width kind of its row. All
// rows are looked for in one pass, which stops early once the first row is found.
// What a file without the font tool's warning is, as far as its lines tell.
Refusal missingWarning(const LineList& lines)
{
    Refusal why;
    const std::u16string_view first = lines.line(0);
    // The PNG signature begins with the byte 0x89 and "PNG".
    if (first.size() >= 4 && first[0] >= 0x80 && first.substr(1, 3) == u"PNG") {
        why.kind = FontRefusal::PngPicture;
        return why;
    }
    for (std::size_t i = 0; i < lines.count(); ++i)
        if (lines.line(i).find(u'\0') != npos) {
            why.kind = FontRefusal::BinaryFile;
            why.line = i;
            return why;
        }
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const std::u16string_view line = lines.line(i);
        for (const DialectTraits& d : kDialects)
            if (line.size() == d.commentPrefix.size() + kKorvexTableWarning.size()
                && equalsIgnoringAsciiCase(line.substr(0, d.commentPrefix.size()), d.commentPrefix)
                && equalsIgnoringAsciiCase(line.substr(d.commentPrefix.size()), kKorvexTableWarning)) {
                why.kind = FontRefusal::KorvexTable;
                why.line = i;
                why.prefix = d.commentPrefix;
                return why;
            }
        for (const WarningText& w : kWarningTexts)
            if (containsIgnoringCase(line, w.text)) {
                why.kind = FontRefusal::WarningNotWhole;
                why.line = i;
                return why;
            }
    }
    return why;
}

StageEnd findWarning(const LineList& lines, FontTableInfo& info, Refusal& why)
{
    std::size_t found[kWarningCount];
    std::fill(std::begin(found), std::end(found), npos);
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const std::u16string& line = lines.line(i);
        for (std::size_t w = 0; w < kWarningCount; ++w)
            if (found[w] == npos && isWarning(line, kWarnings[w]))
                found[w] = i;
        if (found[0] != npos)
            break;
    }
    std::size_t row = 0;
    while (row < kWarningCount && found[row] == npos)
        ++row;
    if (row == kWarningCount) {
        info.warningLine = -1;
        why = missingWarning(lines);
        return RecognitionOutcome::NotAFontFile;
    }
    info.warningLine = static_cast<std::int32_t>(found[row]);
    info.dialect = kWarnings[row].dialect;
    info.fixedWidth = kWarnings[row].fixedWidth;
    why.prefix = kWarnings[row].prefix;
    return std::nullopt;
}

// The FontName line (line 0 is never looked at) and the FontSize line
// directly below it, "<width> x <height>". sizeLine gets the FontSize line.
StageEnd readNameAndSize(const LineList& lines, FontTableInfo& info, std::size_t& sizeLine, std::size_t& numberLine,
                         Refusal& why)
{
    const std::size_t count = lines.count();
    std::size_t nameLine = 1;
    while (nameLine < count && !containsIgnoringCase(lines.line(nameLine), u"FontName"))
        ++nameLine;
    if (nameLine >= count) {
        why.kind = containsIgnoringCase(lines.line(0), u"FontName") ? FontRefusal::FontNameOnFirstLine
                                                                     : FontRefusal::NoFontName;
        return RecognitionOutcome::NotAFontFile;
    }
    info.fontName = std::u16string(afterColon(lines.line(nameLine)));

    sizeLine = nameLine + 1;
    why.line = sizeLine;
    if (!containsIgnoringCase(lines.line(sizeLine), u"FontSize")) {
        why.kind = FontRefusal::NoFontSize;
        return RecognitionOutcome::NotAFontFile;
    }
    numberLine = sizeLine;
    const std::u16string_view sizeText = afterColon(lines.line(sizeLine));
    const std::size_t x = sizeText.find(u'x');
    // The x and the one character on each side of it are dropped.
    const std::u16string_view widthText = (x == npos || x < 1) ? std::u16string_view() : sizeText.substr(0, x - 1);
    const std::size_t heightStart = x == npos ? 1 : x + 2;
    const std::u16string_view heightText = heightStart < sizeText.size() ? sizeText.substr(heightStart) : std::u16string_view();
    // A size that is no number is an application error; its reason says what
    // the line should hold.
    const auto sizeNumber = [&why](std::u16string_view text) {
        try {
            return readNumber(text);
        } catch (const NumberError&) {
            why.kind = FontRefusal::SizeNotANumber;
            why.text = text;
            throw;
        }
    };
    info.width = sizeNumber(widthText);
    info.height = sizeNumber(heightText);
    info.bytesPerColumn = static_cast<std::int32_t>((std::int64_t{info.height} + 7) / 8);
    return std::nullopt;
}

// The declaration line, from the FontSize line itself on: the size between
// its brackets, or the dialect whose font sources give none when the
// brackets are empty ("[]").
StageEnd readDeclaration(const LineList& lines, FontTableInfo& info, std::size_t sizeLine, std::size_t& declLine,
                         std::size_t& numberLine, Refusal& why)
{
    declLine = sizeLine;
    while (declLine < lines.count() && !containsIgnoringCase(lines.line(declLine), u"const"))
        ++declLine;
    if (declLine >= lines.count()) {
        why.kind = FontRefusal::NoDeclaration;
        why.line = sizeLine;
        return RecognitionOutcome::NotAFontFile;
    }
    info.firstDataLine = static_cast<std::int32_t>(declLine + 1);
    const std::u16string_view decl = lines.line(declLine);
    const std::size_t open = decl.find(u'[');
    const std::size_t close = decl.find(u']');
    // Both counted from 1: o is just after "[" (1 without one), c is "]" (0 without one).
    const std::size_t o = open == npos ? 1 : open + 2;
    const std::size_t c = close == npos ? 0 : close + 1;
    if (o == c)
        info.dialect = sizelessSourceDialect();
    else if (o < c) {
        numberLine = declLine;
        info.tableSize = readNumber(decl.substr(o - 1, c - o));
    }
    else {
        why.kind = FontRefusal::NoBrackets;
        why.line = declLine;
        return RecognitionOutcome::NotAFontFile;
    }
    return std::nullopt;
}

// Counts the items of the first data row by their markers and decides the
// width kind: one item more than a character's pixel bytes is a
// variable-width row. bytesPerChar gets the bytes one character takes.
StageEnd countItems(const LineList& lines, FontTableInfo& info, std::size_t declLine, std::int64_t& bytesPerChar,
                    Refusal& why)
{
    const DialectTraits& traits = traitsOf(info.dialect);
    const char16_t marker = traits.itemMarker;
    // An item and the "," after it: "$1F," or "0x1F,".
    const std::size_t step = traits.hexPrefix.size() + 3;
    const std::u16string_view firstRow = lines.line(declLine + 1);
    std::int64_t items = 0;
    for (std::size_t d = firstRow.find(marker); d != npos; d = firstRow.find(marker, d + step))
        ++items;
    why.line = declLine + 1;
    if (items == 0) {
        why.kind = FontRefusal::NoItems;
        return RecognitionOutcome::NotAFontFile;
    }
    const std::int64_t perChar = std::int64_t{info.bytesPerColumn} * info.width;
    if (items == perChar)
        info.fixedWidth = true;
    else if (items != perChar + 1 || info.fixedWidth) {
        why.items = items;
        why.perChar = perChar;
        why.other = static_cast<std::size_t>(info.warningLine);
        if (items == perChar + 1)
            why.kind = FontRefusal::VariableUnderFixedWarning;
        else if (items < perChar && lines.line(declLine + 2).find(traits.hexPrefix) != npos
                 && firstRow.find(u"Code for char") == npos)
            why.kind = FontRefusal::RowsSplit;
        else
            why.kind = FontRefusal::ItemCount;
        return RecognitionOutcome::NotAFontFile;
    }
    bytesPerChar = perChar + (info.fixedWidth ? 0 : 1);
    return std::nullopt;
}

// The table's size and character count. A dialect whose font sources give no
// size has one character per row up to its closing and statement end ("};").
StageEnd readTableSize(const LineList& lines, FontTableInfo& info, std::size_t declLine, std::int64_t bytesPerChar,
                       std::string& reason, Refusal& why)
{
    const DialectTraits& traits = traitsOf(info.dialect);
    if (!declaresSize(traits.sourceDeclaration)) {
        std::u16string end(1, traits.closing);
        end += traits.statementEnd;
        std::size_t closeLine = declLine + 2;
        while (closeLine < lines.count() && !containsIgnoringCase(lines.line(closeLine), end))
            ++closeLine;
        if (closeLine >= lines.count()) {
            why.kind = FontRefusal::NoClosing;
            why.line = declLine + 1;
            return RecognitionOutcome::NotAFontFile;
        }
        const std::int64_t size = bytesPerChar * static_cast<std::int64_t>(closeLine - declLine - 1);
        if (size > std::numeric_limits<std::int32_t>::max()) {
            reason = wrongSizeReason(lines, info, declLine + 1, traits.itemMarker, bytesPerChar, false);
            return RecognitionOutcome::WrongTableSize;
        }
        info.tableSize = static_cast<std::int32_t>(size);
    }
    // A negative size cannot describe a table: it would give a negative
    // number of characters and a header that no library reads.
    if (info.tableSize < 0 || info.width < 0 || info.height < 0 || info.tableSize % bytesPerChar != 0) {
        reason = wrongSizeReason(lines, info, declLine + 1, traits.itemMarker, bytesPerChar, true);
        return RecognitionOutcome::WrongTableSize;
    }
    info.charCount = static_cast<std::int32_t>(info.tableSize / bytesPerChar);
    return std::nullopt;
}

RecognitionResult ended(RecognitionOutcome outcome)
{
    FontMessage message = FontMessage::ApplicationError;
    if (outcome == RecognitionOutcome::NotAFontFile)
        message = FontMessage::NotAFontFile;
    else if (outcome == RecognitionOutcome::WrongTableSize)
        message = FontMessage::WrongTableSize;
    return {outcome, std::u16string(fontMessage(message)), {}};
}

// The FontName lines from line 1 on, when there are several: the file then
// holds several fonts, and a refusal's reason says so.
std::string severalFonts(const LineList& lines)
{
    std::vector<std::size_t> names;
    for (std::size_t i = 1; i < lines.count(); ++i)
        if (containsIgnoringCase(lines.line(i), u"FontName"))
            names.push_back(i);
    if (names.size() < 2)
        return {};
    std::string list;
    for (std::size_t k = 0; k < names.size() && k < 4; ++k)
        list += (k == 0 ? "" : ", ") + std::to_string(names[k] + 1);
    if (names.size() > 4)
        list += ", ...";
    return "; the file holds " + std::to_string(names.size()) + " fonts (FontName on lines " + list
        + "): give each its own file";
}

RecognitionResult recognize(const LineList& lines, FontTableInfo& info, std::size_t& numberLine, Refusal& why)
{
    // Line numbers are signed 32-bit in the record; a longer list cannot be described.
    if (lines.count() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 2)
        return ended(RecognitionOutcome::ApplicationError);

    info.dialect = kDefaultDialect;
    info.fixedWidth = false;
    std::size_t sizeLine = 0;
    std::size_t declLine = 0;
    std::int64_t bytesPerChar = 0;
    std::string reason;
    StageEnd end = findWarning(lines, info, why);
    if (!end)
        end = readNameAndSize(lines, info, sizeLine, numberLine, why);
    if (!end)
        end = readDeclaration(lines, info, sizeLine, declLine, numberLine, why);
    if (!end)
        end = countItems(lines, info, declLine, bytesPerChar, why);
    if (!end)
        end = readTableSize(lines, info, declLine, bytesPerChar, reason, why);
    if (end) {
        RecognitionResult result = ended(*end);
        if (*end == RecognitionOutcome::NotAFontFile)
            reason = refusalText(why, lines, info) + severalFonts(lines);
        result.reason = std::move(reason);
        return result;
    }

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
    throw NumberError("'" + shortened(text, 40) + "' is not a valid integer value");
}

std::optional<StatedRange> statedRange(std::u16string_view fontName)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    // The last word of text (blanks behind it dropped), and text before it.
    const auto takeWord = [&blank](std::u16string_view& text) {
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        std::size_t start = text.size();
        while (start > 0 && !blank(text[start - 1]))
            --start;
        const std::u16string_view word = text.substr(start);
        text = text.substr(0, start);
        return word;
    };
    // A code of one to six decimal digits.
    const auto code = [](std::u16string_view word) -> std::optional<std::int32_t> {
        if (word.empty() || word.size() > 6)
            return std::nullopt;
        std::int32_t value = 0;
        for (const char16_t c : word) {
            if (!isDecimalDigit(c))
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    std::u16string_view text = fontName;
    const std::optional<std::int32_t> last = code(takeWord(text));
    if (!last || !equalsIgnoringAsciiCase(takeWord(text), u"to"))
        return std::nullopt;
    const std::optional<std::int32_t> first = code(takeWord(text));
    if (!first || *first > *last)
        return std::nullopt;
    return StatedRange{*first, *last};
}

RecognitionResult recognizeFont(const LineList& lines, FontTableInfo& info)
{
    std::size_t numberLine = 0;
    Refusal why;
    try {
        return recognize(lines, info, numberLine, why);
    } catch (const NumberError& e) {
        RecognitionResult failed = ended(RecognitionOutcome::ApplicationError);
        try {
            if (why.kind == FontRefusal::SizeNotANumber)
                failed.reason = refusalText(why, lines, info);
            else
                failed.reason = "line " + std::to_string(numberLine + 1) + " (" + quotedLine(lines.line(numberLine))
                    + "): " + e.what();
        } catch (const std::exception&) {
            failed.reason.clear();
        }
        return failed;
    } catch (const std::exception&) {
        return ended(RecognitionOutcome::ApplicationError);
    }
}

} // namespace korvex
