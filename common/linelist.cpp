#include "linelist.h"

#include "textcodec.h"

#include <iterator>

namespace korvex {
namespace {

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out(bytes.size() / 2, u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
        const unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
        out[i] = static_cast<char16_t>((hi << 8) | lo);
    }
    return out;
}

std::string encodeUtf16(std::u16string_view text, bool bigEndian)
{
    std::string out(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hi = static_cast<char>(text[i] >> 8);
        const auto lo = static_cast<char>(text[i] & 0xFF);
        out[2 * i] = bigEndian ? hi : lo;
        out[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

bool startsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

constexpr std::string_view kMarkUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarkUtf16LE = "\xFF\xFE";
constexpr std::string_view kMarkUtf16BE = "\xFE\xFF";

std::u16string joined(const std::vector<std::u16string>& lines, bool breakAfterLast)
{
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || breakAfterLast)
            text += u"\r\n";
    }
    return text;
}

} // namespace

void LineList::readBytes(std::string_view bytes)
{
    std::u16string text;
    strayByte_.clear();
    if (startsWith(bytes, kMarkUtf16LE) || startsWith(bytes, kMarkUtf16BE)) {
        if (bytes.size() % 2 != 0)
            strayByte_ = bytes.substr(bytes.size() - 1);
    }
    if (startsWith(bytes, kMarkUtf16LE)) {
        encoding_ = TextEncoding::Utf16LE;
        text = decodeUtf16(bytes.substr(2), false);
    } else if (startsWith(bytes, kMarkUtf16BE)) {
        encoding_ = TextEncoding::Utf16BE;
        text = decodeUtf16(bytes.substr(2), true);
    } else if (startsWith(bytes, kMarkUtf8)) {
        encoding_ = TextEncoding::Utf8;
        text = utf8ToUtf16(bytes.substr(3));
    } else {
        encoding_ = TextEncoding::Ansi;
        text = ansiToUtf16(bytes);
    }

    lines_.clear();
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines_.emplace_back(text, start, i - start);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    endedWithLineBreak_ = n > 0 && start == n;
    if (start < n)
        lines_.emplace_back(text, start, n - start);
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
    const bool breakAfterLast = finalBreak == FinalBreak::Always || endedWithLineBreak_;
    const std::u16string text = joined(lines_, breakAfterLast);
    switch (encoding_) {
    case TextEncoding::Utf16LE:
        return std::string(kMarkUtf16LE) + encodeUtf16(text, false) + strayByte_;
    case TextEncoding::Utf16BE:
        return std::string(kMarkUtf16BE) + encodeUtf16(text, true) + strayByte_;
    case TextEncoding::Utf8:
        return std::string(kMarkUtf8) + utf16ToUtf8(text);
    case TextEncoding::Ansi:
        break;
    }
    if (auto ansi = utf16ToAnsi(text))
        return std::move(*ansi);
    return std::string(kMarkUtf8) + utf16ToUtf8(text);
}

IoResult LineList::write(const std::filesystem::path& path, FinalBreak finalBreak) const
{
    return writeFileAtomically(path, toBytes(finalBreak));
}

std::u16string LineList::text() const { return joined(lines_, true); }

} // namespace korvex
