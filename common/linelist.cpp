#include "common/linelist.h"

#include "common/textcodec.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace korvex {
namespace {

// Makes the lines of a file from its bytes, given whole or in pieces: the
// encoding from the mark at its start, the lines split at CR LF, a lone CR
// and a lone LF and each decoded on its own. Neither break is part of a UTF-8
// sequence or of another UTF-16 code unit, so these are the lines of the
// whole decoded text.
class LineSplitter {
public:
    void add(std::string_view piece)
    {
        if (markKnown_) {
            addBody(piece);
            return;
        }
        // The mark takes up to 3 bytes; a piece that holds them is not copied.
        if (head_.empty() && piece.size() >= kLongestByteOrderMark) {
            addBody(piece.substr(takeMark(piece)));
            return;
        }
        const std::size_t take = std::min(piece.size(), kLongestByteOrderMark - head_.size());
        head_.append(piece.substr(0, take));
        if (head_.size() < kLongestByteOrderMark)
            return;
        const std::string head = std::move(head_);
        addBody(std::string_view(head).substr(takeMark(head)));
        addBody(piece.substr(take));
    }

    // At the end of the file: hands over the lines and what the file told of
    // itself.
    void finish(std::vector<std::u16string>& fileLines, std::string& fileStrayByte, TextEncoding& fileEncoding,
                bool& fileEndedWithLineBreak)
    {
        if (!markKnown_) {
            const std::string head = std::move(head_);
            addBody(std::string_view(head).substr(takeMark(head)));
        }
        if (!pending_.empty())
            lines.push_back(decode(pending_));
        pending_.clear();
        fileLines = std::move(lines);
        // Half a code unit at the end of a UTF-16 file is no line's text.
        fileStrayByte = std::move(oddByte_);
        fileEncoding = encoding;
        fileEndedWithLineBreak = endsWithBreak_;
    }

private:
    std::vector<std::u16string> lines;
    TextEncoding encoding = TextEncoding::Ansi;

    bool utf16() const { return isUtf16(encoding); }

    // Tells the encoding from the first bytes; gives the mark's length.
    std::size_t takeMark(std::string_view head)
    {
        markKnown_ = true;
        return takeByteOrderMark(head, encoding);
    }

    std::u16string decode(std::string_view bytes) const { return decodeText(bytes, encoding); }

    // Bytes after the mark; for UTF-16 a code unit cut in two by a piece
    // boundary is put together first.
    void addBody(std::string_view bytes)
    {
        if (utf16()) {
            if (!oddByte_.empty() && !bytes.empty()) {
                const char unit[2] = {oddByte_[0], bytes[0]};
                oddByte_.clear();
                bytes.remove_prefix(1);
                addText(std::string_view(unit, 2));
            }
            if (bytes.size() % 2 != 0) {
                oddByte_.assign(1, bytes.back());
                bytes.remove_suffix(1);
            }
        }
        addText(bytes);
    }

    // Text of whole code units: each break ends a line; what follows the last
    // break waits for the next piece.
    void addText(std::string_view text)
    {
        if (text.empty())
            return;
        std::size_t start = 0;
        if (afterCr_) {
            // A CR ended the text before: an LF right after it belongs to it.
            afterCr_ = false;
            if (isLf(text, 0))
                start = unitSize();
        }
        if (utf16())
            start = splitUtf16(text, start);
        else
            start = splitBytes(text, start);
        pending_.append(text.substr(start));
        endsWithBreak_ = start == text.size();
    }

    std::size_t unitSize() const { return utf16() ? 2 : 1; }

    char16_t unitOf(std::string_view text, std::size_t at) const
    {
        if (!utf16())
            return static_cast<unsigned char>(text[at]);
        return utf16UnitAt(text, at, encoding == TextEncoding::Utf16BE);
    }

    bool isLf(std::string_view text, std::size_t at) const { return unitOf(text, at) == u'\n'; }

    // The line that ends at the break at stop; gives where the next one starts.
    std::size_t endLine(std::string_view text, std::size_t start, std::size_t stop)
    {
        const std::string_view tail = text.substr(start, stop - start);
        if (pending_.empty()) {
            lines.push_back(decode(tail));
        } else {
            pending_.append(tail);
            lines.push_back(decode(pending_));
            pending_.clear();
        }
        const std::size_t next = stop + unitSize();
        if (unitOf(text, stop) == u'\r') {
            if (next == text.size())
                afterCr_ = true;
            else if (isLf(text, next))
                return next + unitSize();
        }
        return next;
    }

    std::size_t splitBytes(std::string_view text, std::size_t start)
    {
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        // The next CR and the next LF are each looked up once and kept until
        // passed, so a text with only one kind of break is still scanned once.
        const auto find = [end](const char* from, char c) {
            const void* hit = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
            return hit ? static_cast<const char*>(hit) : end;
        };
        const char* nextCr = find(begin + start, '\r');
        const char* nextLf = find(begin + start, '\n');
        while (start < text.size()) {
            if (nextCr < begin + start)
                nextCr = find(begin + start, '\r');
            if (nextLf < begin + start)
                nextLf = find(begin + start, '\n');
            const char* stop = nextCr < nextLf ? nextCr : nextLf;
            if (stop == end)
                break;
            start = endLine(text, start, static_cast<std::size_t>(stop - begin));
        }
        return start;
    }

    std::size_t splitUtf16(std::string_view text, std::size_t start)
    {
        for (std::size_t i = start; i < text.size(); i += 2) {
            const char16_t c = unitOf(text, i);
            if (c != u'\r' && c != u'\n')
                continue;
            start = endLine(text, start, i);
            i = start - 2;
        }
        return start;
    }

    bool markKnown_ = false;
    std::string head_;     // the first bytes, while they are too few to tell the mark
    std::string pending_;  // the start of a line that a piece boundary cut
    std::string oddByte_;  // UTF-16: half a code unit, so far
    bool afterCr_ = false; // the text so far ends with a CR
    bool endsWithBreak_ = false;
};

// Pieces of 1 MiB: a large file is never held whole beside its lines.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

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

// The encoding a file of the lines is written in: the one remembered, but
// UTF-8 for code page text with a character that the code page lacks.
TextEncoding writtenEncoding(TextEncoding remembered, const std::vector<std::u16string>& lines)
{
    if (remembered != TextEncoding::Ansi)
        return remembered;
    const bool held = std::all_of(lines.begin(), lines.end(), [](const std::u16string& l) { return codePageHolds(l); });
    return held ? remembered : TextEncoding::Utf8;
}

// The bytes of a file of the lines, written in encoding with its mark: each
// line followed by CR LF, the last one only when breakAfterLast. The bytes
// gather in out; each time a line brings them to pieceSize or more, and at
// the end, handOn(out) is called, which passes them on and empties out.
template <class HandOn>
void encodeText(const std::vector<std::u16string>& lines, TextEncoding encoding, std::string_view strayByte,
                bool breakAfterLast, std::size_t pieceSize, std::string& out, HandOn handOn)
{
    out += byteOrderMark(encoding);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        appendEncoded(out, lines[i], encoding);
        if (i + 1 < lines.size() || breakAfterLast)
            appendEncoded(out, u"\r\n", encoding);
        if (out.size() >= pieceSize)
            handOn(out);
    }
    if (isUtf16(encoding))
        out += strayByte;
    handOn(out);
}

} // namespace

void LineList::readBytes(std::string_view bytes)
{
    // Everything is built aside first: if memory runs out, the list stays as it was.
    LineSplitter splitter;
    splitter.add(bytes);
    splitter.finish(lines_, strayByte_, encoding_, endedWithLineBreak_);
}

IoResult LineList::readFile(const std::filesystem::path& path)
{
    LineSplitter splitter;
    const IoResult result =
        readFileInPieces(path, kPieceSize, [&splitter](std::string_view piece) { splitter.add(piece); });
    if (!result)
        return result;
    splitter.finish(lines_, strayByte_, encoding_, endedWithLineBreak_);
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

// Text that the code page cannot hold is written as UTF-8 with its mark, so
// that nothing is lost.
std::string LineList::toBytes(FinalBreak finalBreak) const
{
    // The bytes are written straight from the lines, without the joined text.
    const bool breakAfterLast = finalBreak == FinalBreak::Always || endedWithLineBreak_;
    const TextEncoding encoding = writtenEncoding(encoding_, lines_);
    const std::size_t units = joinedSize(lines_, breakAfterLast);
    std::string bytes;
    bytes.reserve(isUtf16(encoding) ? 2 + 2 * units + strayByte_.size() : kLongestByteOrderMark + units);
    encodeText(lines_, encoding, strayByte_, breakAfterLast, static_cast<std::size_t>(-1), bytes,
               [](std::string&) {});
    return bytes;
}

// The bytes go to the file in pieces of about 1 MiB, made in one buffer: a
// large text is never held a second time as bytes.
void LineList::encodeInPieces(FinalBreak finalBreak, const PieceSink& put) const
{
    const bool breakAfterLast = finalBreak == FinalBreak::Always || endedWithLineBreak_;
    const TextEncoding encoding = writtenEncoding(encoding_, lines_);
    // Room for a piece and the line that ends it, or for the whole text when
    // it is smaller: a small file never touches a megabyte of fresh memory.
    std::string buffer;
    buffer.reserve(std::min(2 * kPieceSize, 3 * joinedSize(lines_, breakAfterLast) + strayByte_.size() + 3));
    encodeText(lines_, encoding, strayByte_, breakAfterLast, kPieceSize, buffer, [&put](std::string& out) {
        put(out);
        out.clear();
    });
}

IoResult LineList::write(const std::filesystem::path& path, FinalBreak finalBreak) const
{
    return writeFileAtomicallyInPieces(path, [&](const PieceSink& put) { encodeInPieces(finalBreak, put); });
}

std::u16string LineList::text() const { return joined(lines_, true); }

} // namespace korvex
