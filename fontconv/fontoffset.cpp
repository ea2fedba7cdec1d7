#include "fontconv/fontoffset.h"

#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/textchars.h"

#include <algorithm>

namespace korvex {
namespace {

constexpr std::u16string_view kCodeForChar = u"Code for char";

// Only the space: a tab after "Code for char" is the tab character's name.
bool isBlank(char16_t c) { return c == u' '; }

// A code as a message names it: the character too where it is printable ASCII.
std::string codeName(std::int64_t code)
{
    if (code == 32)
        return "the space (32)";
    if (code > 32 && code < 127)
        return "'" + std::string(1, static_cast<char>(code)) + "' (" + std::to_string(code) + ")";
    return std::to_string(code);
}

bool offsetInRange(std::int64_t code) { return code >= kMinFontOffset && code <= kMaxFontOffset; }

// The records that recognition counted, as far as the lines hold them.
std::size_t recordCount(const LineList& lines, const FontTableInfo& info)
{
    if (info.firstDataLine < 0 || info.charCount <= 0 || static_cast<std::size_t>(info.firstDataLine) >= lines.count())
        return 0;
    return std::min(static_cast<std::size_t>(info.charCount), lines.count() - static_cast<std::size_t>(info.firstDataLine));
}

// Every text this file prints, in one table.
enum class OffsetMessage : std::uint8_t {
    FromRecords,         // code: the first record's
    FromName,            // first, last: the name's range
    RecordsOutOfRange,   // code: the first record's
    NameOutOfRange,      // first, last
    NameAndRecords,      // first, last, code
    NameAndCount,        // first, last, count
    NotConsecutive,      // record (from 1), line (from 0), code, expected
};

struct MessageFacts {
    std::int64_t code = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t count = 0;
    std::int64_t record = 0;
    std::size_t line = 0;
    std::int64_t expected = 0;
};

std::string offsetMessage(OffsetMessage message, const MessageFacts& f)
{
    const std::string range = std::to_string(f.first) + " to " + std::to_string(f.last);
    const std::string tableCodes = "a table starts at a code from " + std::to_string(kMinFontOffset) + " to "
        + std::to_string(kMaxFontOffset);
    switch (message) {
    case OffsetMessage::FromRecords:
        return "the first record's comment names " + codeName(f.code);
    case OffsetMessage::FromName:
        return "the font's name states its characters as " + range;
    case OffsetMessage::RecordsOutOfRange:
        return "the first record's comment names " + codeName(f.code) + ", but " + tableCodes;
    case OffsetMessage::NameOutOfRange:
        return "the font's name states its characters as " + range + ", but " + tableCodes;
    case OffsetMessage::NameAndRecords:
        return "warning: the font's name states its characters as " + range + ", but the first record's comment names "
            + codeName(f.code);
    case OffsetMessage::NameAndCount:
        return "warning: the font's name states its characters as " + range + ", " + std::to_string(f.last - f.first + 1)
            + " of them, but the table holds " + std::to_string(f.count);
    case OffsetMessage::NotConsecutive:
        return "warning: record " + std::to_string(f.record) + " (line " + std::to_string(f.line + 1) + ") names "
            + codeName(f.code) + " where " + codeName(f.expected)
            + " follows the records before it: the records' characters are not consecutive";
    }
    return {}; // not reached: every message has its case
}

// What a row's comment holds after "Code for char", trailing blanks
// stripped; nothing for a row without such a comment.
std::optional<std::u16string_view> commentAfterCodeForChar(std::u16string_view row)
{
    const std::size_t at = row.find(kCodeForChar);
    if (at == std::u16string_view::npos)
        return std::nullopt;
    std::u16string_view rest = row.substr(at + kCodeForChar.size());
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    return rest;
}

} // namespace

std::optional<std::int32_t> commentedCode(std::u16string_view row)
{
    const std::optional<std::u16string_view> comment = commentAfterCodeForChar(row);
    if (!comment)
        return std::nullopt;
    std::u16string_view rest = *comment;
    if (rest.empty())
        return 32; // the space, whose blank went with the trailing blanks
    if (!isBlank(rest.front()))
        return std::nullopt; // "Code for charm" is no such comment
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.size() == 1 && rest[0] > u' ' && rest[0] < 0x7F)
        return static_cast<std::int32_t>(rest[0]);
    constexpr std::u16string_view kNum = u"num ";
    if (rest.size() > kNum.size() && rest.substr(0, kNum.size()) == kNum && rest.size() - kNum.size() <= 6) {
        std::int32_t value = 0;
        for (const char16_t c : rest.substr(kNum.size())) {
            if (!isDecimalDigit(c))
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        return value;
    }
    return std::nullopt;
}

std::optional<std::int32_t> recordsFirstCode(const LineList& lines, const FontTableInfo& info)
{
    if (recordCount(lines, info) == 0)
        return std::nullopt;
    return commentedCode(lines.line(static_cast<std::size_t>(info.firstDataLine)));
}

OffsetChoice chooseFontOffset(const LineList& lines, const FontTableInfo& info)
{
    const auto noted = [](std::int64_t offset, const std::string& why) {
        return OffsetChoice{static_cast<int>(offset), "font offset " + std::to_string(offset) + ": " + why};
    };
    std::string passedOver; // why the records' code was not taken
    if (const std::optional<std::int32_t> code = recordsFirstCode(lines, info)) {
        MessageFacts facts;
        facts.code = *code;
        if (offsetInRange(*code))
            return noted(*code, offsetMessage(OffsetMessage::FromRecords, facts));
        passedOver = "; " + offsetMessage(OffsetMessage::RecordsOutOfRange, facts);
    }
    if (const std::optional<StatedRange> range = statedRange(info.fontName)) {
        MessageFacts facts;
        facts.first = range->first;
        facts.last = range->last;
        if (offsetInRange(range->first))
            return noted(range->first, offsetMessage(OffsetMessage::FromName, facts) + passedOver);
        return noted(kDefaultFontOffset, offsetMessage(OffsetMessage::NameOutOfRange, facts) + passedOver);
    }
    if (!passedOver.empty())
        return noted(kDefaultFontOffset, passedOver.substr(2));
    return {kDefaultFontOffset, {}};
}

std::vector<std::string> recordWarnings(const LineList& lines, const FontTableInfo& info)
{
    std::vector<std::string> warnings;
    const std::size_t count = recordCount(lines, info);
    const auto first = static_cast<std::size_t>(std::max(info.firstDataLine, 0));
    const std::optional<std::int32_t> firstCode = recordsFirstCode(lines, info);
    if (const std::optional<StatedRange> range = statedRange(info.fontName)) {
        MessageFacts facts;
        facts.first = range->first;
        facts.last = range->last;
        if (firstCode && *firstCode != range->first) {
            facts.code = *firstCode;
            warnings.push_back(offsetMessage(OffsetMessage::NameAndRecords, facts));
        }
        if (std::int64_t{range->last} - range->first + 1 != info.charCount) {
            facts.count = info.charCount;
            warnings.push_back(offsetMessage(OffsetMessage::NameAndCount, facts));
        }
    }
    // Record k names the code of the first record that names one, plus the
    // records between them.
    std::optional<std::int64_t> base;
    for (std::size_t k = 0; k < count; ++k) {
        const std::optional<std::int32_t> code = commentedCode(lines.line(first + k));
        if (!code)
            continue;
        if (!base) {
            base = std::int64_t{*code} - static_cast<std::int64_t>(k);
            continue;
        }
        // The font tool writes nothing for a character it cannot show, which
        // reads as the space: such a record is no sign of a gap.
        if (*code != *base + static_cast<std::int64_t>(k) && !commentAfterCodeForChar(lines.line(first + k))->empty()) {
            MessageFacts facts;
            facts.record = static_cast<std::int64_t>(k) + 1;
            facts.line = first + k;
            facts.code = *code;
            facts.expected = *base + static_cast<std::int64_t>(k);
            warnings.push_back(offsetMessage(OffsetMessage::NotConsecutive, facts));
            break;
        }
    }
    return warnings;
}

} // namespace korvex
