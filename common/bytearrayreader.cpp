/*
 * Finds and reads a constant byte array written as source text in one of several dialects.
 * readByteArray scans the lines from firstLine for the first declaration ("const ... = (" or "=
 * {"), and that declaration's dialect fixes the comment marker, the hex prefix and the closing
 * character. It then walks the items from just after the opening, over later lines too, taking
 * item and comma in turn until the closing character. Each failure stops the reading and is
 * recorded with its kind, one-based line and quoted text, which byteArrayMessage turns into a
 * sentence.
 */
#include "common/bytearrayreader.h"

#include "common/textchars.h"
#include "common/textcodec.h"

#include <algorithm>
#include <string_view>

namespace korvex {
namespace {

constexpr auto npos = std::u16string_view::npos;
// What a message quotes of a text that is no item.
constexpr std::size_t kQuoteLength = 20;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

std::u16string_view trim(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The line without its comment.
std::u16string_view withoutComment(std::u16string_view line, std::u16string_view marker)
{
    const std::size_t at = line.find(marker);
    return at == npos ? line : line.substr(0, at);
}

// A line is looked at as a declaration before its dialect is known, so every
// dialect's comment marker ends it.
std::u16string_view withoutAnyComment(std::u16string_view line)
{
    // Cutting at each marker in turn leaves the line ended at the earliest marker of all,
    // whichever dialect it belongs to.
    for (const DialectTraits& d : kDialects)
        line = withoutComment(line, d.commentPrefix);
    return line;
}

struct Declaration {
    Dialect dialect = kDefaultDialect;
    std::u16string name;
    // Set only when the first "[" and the first "]" after "const" enclose one to nine characters,
    // all decimal digits.
    std::optional<std::size_t> size;
    std::size_t itemsStart = 0; // where the items begin in the line: after the opening
};

// Trims first, then walks back to the nearest blank: "Byte data" gives "data", and a text without
// blanks comes back whole.
std::u16string_view lastWord(std::u16string_view s)
{
    s = trim(s);
    std::size_t start = s.size();
    while (start > 0 && !isBlank(s[start - 1]))
        --start;
    return s.substr(start);
}

// "const ... = (" or "const ... = {", its comment aside; items may follow
// the opening on the same line.
std::optional<Declaration> readDeclaration(std::u16string_view fullLine)
{
    const std::u16string_view uncommented = withoutAnyComment(fullLine);
    std::size_t indent = 0;
    while (indent < uncommented.size() && isBlank(uncommented[indent]))
        ++indent;
    const std::u16string_view line = uncommented.substr(indent);
    // Needs at least "const", a blank and one more character; "CONST" counts as well, but
    // "constant" does not, since the sixth character must be a blank.
    if (line.size() < 7 || !equalsIgnoringAsciiCase(line.substr(0, 5), u"const") || !isBlank(line[5]))
        return std::nullopt;
    const std::size_t equals = line.find(u'=');
    if (equals == npos)
        return std::nullopt;
    std::size_t at = equals + 1;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at == line.size())
        return std::nullopt;
    const std::u16string_view head = line.substr(0, equals + 1);
    const std::u16string_view body = head.substr(6); // after "const "
    // The first non-blank after "=" is the opening; the dialect is picked from it and the text
    // between "const " and "=", and no dialect means no declaration.
    const DialectTraits* dialect = dialectOfDeclaration(body, line[at]);
    if (!dialect)
        return std::nullopt;

    Declaration d;
    d.dialect = dialect->dialect;
    // An offset into the full line: for "  const a = {" indent is 2, at is 10 and the items start
    // at 13, the line's end.
    d.itemsStart = indent + at + 1;
    // The name ends where the dialect's declaration goes on, else at the "=".
    std::size_t nameEnd = findIgnoringAsciiCase(body, dialect->nameEnd);
    if (nameEnd == npos)
        nameEnd = body.size() - 1;
    const std::u16string_view nameText = body.substr(0, nameEnd);
    // A type named before the array leaves the name as the last word.
    d.name = std::u16string(dialect->typeBeforeName ? lastWord(nameText) : trim(nameText));
    const std::size_t open = body.find(u'[');
    const std::size_t close = body.find(u']');
    if (open != npos && close != npos && close > open + 1 && close - open <= 10) {
        std::size_t size = 0;
        bool digits = true;
        for (std::size_t i = open + 1; i < close && digits; ++i) {
            digits = isDecimalDigit(body[i]);
            size = size * 10 + static_cast<std::size_t>(body[i] - u'0');
        }
        if (digits)
            d.size = size;
    }
    return d;
}

// The text that stands where an item belongs, for the message.
std::u16string quote(std::u16string_view rest)
{
    std::size_t end = 0;
    while (end < rest.size() && end < kQuoteLength && !isBlank(rest[end]) && rest[end] != u',')
        ++end;
    // At most kQuoteLength characters, up to a blank or comma, yet never empty: a stray "," is
    // quoted as ",".
    return std::u16string(rest.substr(0, end == 0 ? 1 : end));
}

} // namespace

std::string byteArrayMessage(const ByteArrayFailureDetail& f)
{
    const std::string at = "line " + std::to_string(f.line) + ": ";
    const std::string closing(1, static_cast<char>(f.closing));
    switch (f.kind) {
    case ByteArrayFailure::None:
        return {};
    case ByteArrayFailure::NoDeclaration:
        return "no constant array in the text (a line \"const ... = (\" or \"const ... = {\")";
    case ByteArrayFailure::NotAnItem:
        return at + "\"" + utf16ToUtf8(f.text) + "\" where an item, a \",\" or the closing \"" + closing
            + "\" belongs";
    case ByteArrayFailure::NotAByte:
        return at + "the item " + utf16ToUtf8(f.text) + " is more than a byte holds";
    case ByteArrayFailure::CutOff:
        // With a declared count the message gives both counts; without one, only the number found.
        if (f.hasDeclared)
            return "declared " + std::to_string(f.declared) + " items, found " + std::to_string(f.found)
                + ": the text ends before the closing \"" + closing + "\"";
        return "the array is cut off: the text ends after " + std::to_string(f.found)
            + " items, before the closing \"" + closing + "\"";
    case ByteArrayFailure::NoItems:
        return at + "the array has no items";
    case ByteArrayFailure::CountMismatch:
        return "declared " + std::to_string(f.declared) + " items, found " + std::to_string(f.found);
    }
    return {};
}

ByteArrayReading readByteArray(const LineList& lines, std::size_t firstLine)
{
    ByteArrayReading reading;
    ByteArrayFailureDetail& failure = reading.failure;

    std::size_t first = firstLine;
    std::optional<Declaration> declaration;
    for (; first < lines.count() && !declaration; ++first)
        declaration = readDeclaration(lines.line(first));
    if (!declaration) {
        failure.kind = ByteArrayFailure::NoDeclaration;
        return reading;
    }
    // The loop steps one past the line it read the declaration from.
    const std::size_t declarationLine = first - 1;
    const std::size_t itemsStart = declaration->itemsStart;

    ByteArraySource array;
    array.dialect = declaration->dialect;
    array.name = std::move(declaration->name);
    array.declaredSize = declaration->size;
    array.declarationLine = declarationLine;

    const DialectTraits& traits = traitsOf(array.dialect);
    const std::u16string_view comment = traits.commentPrefix;
    const std::u16string_view prefix = traits.hexPrefix;
    const char16_t closing = traits.closing;
    failure.closing = closing;
    // Filled before the scan, so that any failure below carries the closing character and the
    // declared count.
    failure.hasDeclared = array.declaredSize.has_value();
    failure.declared = array.declaredSize.value_or(0);

    // Item and comma alternate across line ends. The closing is tested first, so "{0x01,}" is
    // accepted despite its trailing comma, while "0x01 0x02" without a comma fails at the second
    // item.
    bool expectItem = true;
    bool closed = false;
    for (std::size_t l = declarationLine; l < lines.count() && !closed; ++l) {
        std::u16string_view row = withoutComment(lines.line(l), comment);
        if (l == declarationLine)
            row = row.substr(std::min(row.size(), itemsStart));
        failure.line = l + 1;
        std::size_t i = 0;
        while (i < row.size()) {
            const char16_t ch = row[i];
            if (isBlank(ch)) {
                ++i;
            } else if (ch == closing) {
                closed = true;
                array.closingLine = l;
                break;
            } else if (!expectItem && ch == u',') {
                expectItem = true;
                ++i;
            } else if (expectItem && equalsIgnoringAsciiCase(row.substr(i, prefix.size()), prefix)) {
                std::size_t end = i + prefix.size();
                unsigned value = 0;
                std::size_t digits = 0;
                while (end < row.size() && hexDigitValue(row[end]) >= 0) {
                    // The value stops growing above 0xFFFF, so a long run of digits cannot
                    // overflow; anything above 0xFF is refused below anyway, as 0x1FF (511) is.
                    if (value <= 0xFFFF)
                        value = value * 16 + static_cast<unsigned>(hexDigitValue(row[end]));
                    ++end;
                    ++digits;
                }
                // A prefix with no digits after it, as in "0xg", is no item.
                if (digits == 0) {
                    failure.kind = ByteArrayFailure::NotAnItem;
                    failure.text = quote(row.substr(i));
                    failure.found = array.items.size();
                    return reading;
                }
                if (value > 0xFF) {
                    failure.kind = ByteArrayFailure::NotAByte;
                    failure.text = std::u16string(row.substr(i, end - i));
                    return reading;
                }
                array.items.push_back(static_cast<std::uint8_t>(value));
                expectItem = false;
                i = end;
            } else {
                failure.kind = ByteArrayFailure::NotAnItem;
                failure.text = quote(row.substr(i));
                failure.found = array.items.size();
                return reading;
            }
        }
    }
    failure.found = array.items.size();
    if (!closed) {
        failure.kind = ByteArrayFailure::CutOff;
        return reading;
    }
    // Reached only when the opening and closing have nothing but blanks between them; failure.line
    // is then the closing's line.
    if (array.items.empty()) {
        failure.kind = ByteArrayFailure::NoItems;
        return reading;
    }
    if (array.declaredSize && *array.declaredSize != array.items.size()) {
        failure.kind = ByteArrayFailure::CountMismatch;
        return reading;
    }
    // Only here does the array reach the reading; every earlier return leaves it out.
    reading.array = std::move(array);
    return reading;
}

} // namespace korvex
