#include "linelist.h"

#include "textcodec.h"

#include <cstring>
#include <iterator>

namespace korvex {
namespace {

constexpr std::string_view kMarkUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarkUtf16LE = "\xFF\xFE";
constexpr std::string_view kMarkUtf16BE = "\xFE\xFF";

bool startsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

// Splits 8-bit text (code page or UTF-8) at CR LF, a lone CR and a lone LF and
// decodes each line on its own. Neither byte occurs inside a UTF-8 sequence,
// so this gives the lines of the decoded whole text. Gives whether the text
// ends with a line break.
template <class Decode>
bool splitBytes(std::string_view text, std::vector<std::u16string>& lines, Decode decode)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The next CR and the next LF are each looked up once and kept until
    // passed, so a text with only one kind of break is still scanned once.
    const auto find = [end](const char* from, char c) {
        const void* hit = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* nextCr = find(begin, '\r');
    const char* nextLf = find(begin, '\n');
    const char* start = begin;
    while (start < end) {
        if (nextCr < start)
            nextCr = find(start, '\r');
        if (nextLf < start)
            nextLf = find(start, '\n');
        const char* stop = nextCr < nextLf ? nextCr : nextLf;
        lines.push_back(decode(std::string_view(start, static_cast<std::size_t>(stop - start))));
        if (stop == end)
            return false;
        start = stop + ((*stop == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1);
    }
    return !text.empty();
}

// UTF-16 code units from two bytes each.
char16_t unitAt(const unsigned char* p, bool bigEndian)
{
    return static_cast<char16_t>(bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

std::u16string decodeUtf16(const unsigned char* p, std::size_t units, bool bigEndian)
{
    std::u16string out(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
        out[i] = unitAt(p + 2 * i, bigEndian);
    return out;
}

// The same split for UTF-16 text of whole code units.
bool splitUtf16(std::string_view text, bool bigEndian, std::vector<std::u16string>& lines)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size() / 2;
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = unitAt(p + 2 * i, bigEndian);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back(decodeUtf16(p + 2 * start, i - start, bigEndian));
        if (c == u'\r' && i + 1 < n && unitAt(p + 2 * (i + 1), bigEndian) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(decodeUtf16(p + 2 * start, n - start, bigEndian));
    return n > 0 && start == n;
}

// The number of code units of the lines joined by CR LF.
std::size_t joinedSize(const std::vector<std::u16string>& lines, bool breakAfterLast)
{
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    if (!lines.empty() && !breakAfterLast)
        size -= 2;
    return size;
}

std::u16string joined(const std::vector<std::u16string>& lines, bool breakAfterLast)
{
    std::u16string text;
    text.reserve(joinedSize(lines, breakAfterLast));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || breakAfterLast)
            text += u"\r\n";
    }
    return text;
}

void appendUtf16(std::string& out, std::u16string_view text, bool bigEndian)
{
    const std::size_t at = out.size();
    out.resize(at + 2 * text.size());
    auto* o = reinterpret_cast<unsigned char*>(out.data() + at);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hi = static_cast<unsigned char>(text[i] >> 8);
        const auto lo = static_cast<unsigned char>(text[i] & 0xFF);
        o[2 * i] = bigEndian ? hi : lo;
        o[2 * i + 1] = bigEndian ? lo : hi;
    }
}

// Lines of characters below U+0080 are their own UTF-8 and code page text.
// The characters go through a local block, so that the compiler knows the
// output cannot overlap the line and makes the loops vector code.
bool appendAscii(std::string& out, std::u16string_view text)
{
    constexpr std::size_t kBlock = 32;
    const std::size_t at = out.size();
    const std::size_t n = text.size();
    out.resize(at + n);
    char* o = out.data() + at;
    char16_t any = 0;
    const auto narrow = [&any](const char16_t* from, char* to) {
        char16_t block[kBlock];
        std::memcpy(block, from, sizeof block);
        char bytes[kBlock];
        for (std::size_t k = 0; k < kBlock; ++k) {
            bytes[k] = static_cast<char>(block[k]);
            any |= block[k];
        }
        std::memcpy(to, bytes, sizeof bytes);
    };
    std::size_t i = 0;
    for (; n - i >= kBlock; i += kBlock)
        narrow(text.data() + i, o + i);
    if (i < n) {
        // The last, shorter block goes through padded copies.
        char16_t tail[kBlock] = {};
        std::memcpy(tail, text.data() + i, (n - i) * sizeof(char16_t));
        char bytes[kBlock];
        narrow(tail, bytes);
        std::memcpy(o + i, bytes, n - i);
    }
    if (any < 0x80)
        return true;
    out.resize(at);
    return false;
}

// Writes the lines, each followed by CR LF but the last one only when
// breakAfterLast, through encodeLine(out, line); false as soon as a line
// cannot be written.
template <class EncodeLine>
bool encodeLines(std::string& out, const std::vector<std::u16string>& lines, bool breakAfterLast,
                 EncodeLine encodeLine)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!encodeLine(out, lines[i]))
            return false;
        if (i + 1 < lines.size() || breakAfterLast)
            encodeLine(out, u"\r\n");
    }
    return true;
}

bool appendUtf8(std::string& out, std::u16string_view text)
{
    if (!appendAscii(out, text))
        out += utf16ToUtf8(text);
    return true;
}

bool appendAnsi(std::string& out, std::u16string_view text)
{
    if (appendAscii(out, text))
        return true;
    const auto ansi = utf16ToAnsi(text);
    if (ansi)
        out += *ansi;
    return ansi.has_value();
}

} // namespace

void LineList::readBytes(std::string_view bytes)
{
    // Everything is built aside first: if memory runs out, the list stays as it was.
    std::vector<std::u16string> lines;
    std::string strayByte;
    TextEncoding encoding = TextEncoding::Ansi;
    bool endedWithLineBreak = false;
    if (startsWith(bytes, kMarkUtf16LE) || startsWith(bytes, kMarkUtf16BE)) {
        encoding = startsWith(bytes, kMarkUtf16LE) ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        if (bytes.size() % 2 != 0)
            strayByte.assign(1, bytes.back());
        endedWithLineBreak = splitUtf16(bytes.substr(2), encoding == TextEncoding::Utf16BE, lines);
    } else if (startsWith(bytes, kMarkUtf8)) {
        encoding = TextEncoding::Utf8;
        endedWithLineBreak = splitBytes(bytes.substr(3), lines, [](std::string_view line) { return utf8ToUtf16(line); });
    } else {
        endedWithLineBreak = splitBytes(bytes, lines, [](std::string_view line) { return ansiToUtf16(line); });
    }
    lines_ = std::move(lines);
    strayByte_ = std::move(strayByte);
    encoding_ = encoding;
    endedWithLineBreak_ = endedWithLineBreak;
}

IoResult LineList::readFile(const std::filesystem::path& path)
{
    std::string bytes;
    IoResult result = readWholeFile(path, bytes);
    if (result)
        readBytes(bytes);
    return result;
}

const std::u16string& LineList::line(std::size_t index) const
{
    static const std::u16string kEmpty;
    return index < lines_.size() ? lines_[index] : kEmpty;
}

void LineList::setLine(std::size_t index, std::u16string text)
{
    if (index < lines_.size())
        lines_[index] = std::move(text);
    else
        append(std::move(text));
}

void LineList::append(std::u16string text) { lines_.push_back(std::move(text)); }

void LineList::insert(std::size_t index, std::u16string text)
{
    if (index > lines_.size())
        index = lines_.size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void LineList::insert(std::size_t index, std::vector<std::u16string> texts)
{
    if (index > lines_.size())
        index = lines_.size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
}

void LineList::clear()
{
    lines_.clear();
    strayByte_.clear();
}

std::string LineList::toBytes(FinalBreak finalBreak) const
{
    // The bytes are written straight from the lines, without the joined text.
    const bool breakAfterLast = finalBreak == FinalBreak::Always || endedWithLineBreak_;
    const std::size_t units = joinedSize(lines_, breakAfterLast);
    std::string out;
    switch (encoding_) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool bigEndian = encoding_ == TextEncoding::Utf16BE;
        out.reserve(2 + 2 * units + strayByte_.size());
        out += bigEndian ? kMarkUtf16BE : kMarkUtf16LE;
        encodeLines(out, lines_, breakAfterLast, [bigEndian](std::string& o, std::u16string_view line) {
            appendUtf16(o, line, bigEndian);
            return true;
        });
        out += strayByte_;
        return out;
    }
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Ansi:
        out.reserve(units);
        if (encodeLines(out, lines_, breakAfterLast, appendAnsi))
            return out;
        out.clear();
        break;
    }
    // UTF-8 with its mark, also for code page text with a character that the
    // code page lacks.
    out.reserve(kMarkUtf8.size() + units);
    out += kMarkUtf8;
    encodeLines(out, lines_, breakAfterLast, appendUtf8);
    return out;
}

IoResult LineList::write(const std::filesystem::path& path, FinalBreak finalBreak) const
{
    return writeFileAtomically(path, toBytes(finalBreak));
}

std::u16string LineList::text() const { return joined(lines_, true); }

} // namespace korvex
