/*
 * Converts text between file bytes and UTF-16 for four encodings: UTF-8, UTF-16 in either byte
 * order, and the Windows-1252 code page. It also tells or writes the byte-order mark that selects
 * the encoding. takeByteOrderMark gives the encoding a file's head names and the mark length to
 * skip, and then decodeText and appendEncoded pass the text to the matching converter. UTF-8 bytes
 * that form no valid sequence are carried through UTF-16 as lone surrogates U+DC80..U+DCFF, which
 * utf16ToUtf8 writes back as the same bytes. Code page bytes 0x80..0x9F map through one 32-entry
 * table in both directions.
 */
#include "common/textcodec.h"

#include "common/blockcopy.h"
#include "common/codepage.h"
#include "common/textchars.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace korvex {
namespace {

// Windows-1252 bytes 0x80..0x9F; the unassigned ones keep their own value.
constexpr std::array<char16_t, 32> kAnsiHigh = [] {
    // Entry k is the character for byte 0x80 + k; a zero in the base table marks an unassigned
    // byte, which maps to U+0080 + k so that ansiHighByte can give the same byte back.
    std::array<char16_t, 32> high{};
    for (std::size_t k = 0; k < high.size(); ++k)
        high[k] = kWindows1252Upper[k] != 0 ? kWindows1252Upper[k] : static_cast<char16_t>(0x80 + k);
    return high;
}();

constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF stand for raw bytes 80..FF

// The plain cases (ASCII, the direct part of the code page) are converted in
// blocks copied to a local array first: the compiler then knows that the
// output cannot overlap the input and makes the loops vector code.
constexpr std::size_t kBlock = 32;

// A continuation byte has top bits 10, e.g. 0xA9 & 0xC0 == 0x80.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
bool isEscapedByte(char16_t c) { return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF; }

// The bytes that utf16ToUtf8 makes of the character at text[i], and how many
// code units it takes (2 for a surrogate pair).
std::size_t utf8Size(std::u16string_view text, std::size_t i, std::size_t& units)
{
    const char16_t c = text[i];
    units = 1;
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    // The branch order matches utf16ToUtf8's loop (pair before escaped byte), so the measured size
    // equals the bytes later written into the presized string.
    if (startsSurrogatePair(text, i)) {
        units = 2;
        return 4;
    }
    if (isEscapedByte(c))
        return 1;
    return 3;
}

// Writes cp as 1 to 4 bytes and returns the position after them, e.g. 0x20AC gives E2 82 AC; the
// caller must have room for them.
char* putUtf8(char* out, char32_t cp)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The code page's byte for a character outside 0..7F and A0..FF; -1 when it
// has none.
int ansiHighByte(char16_t c)
{
    // Linear search of the 32 entries; the first match gives the byte.
    for (std::size_t k = 0; k < kAnsiHigh.size(); ++k)
        if (kAnsiHigh[k] == c)
            return static_cast<int>(0x80 + k);
    return -1;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view bytes)
{
    // Every sequence gives at most as many code units as it has bytes.
    std::u16string out(bytes.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // After a block with other bytes than ASCII, its bytes go one by one.
    std::size_t oneByOneUntil = 0;
    while (i < n) {
        // A block is tried only past the last mixed block and while 32 bytes remain; ORing its
        // bytes shows in one pass whether all are below 0x80.
        if (i >= oneByOneUntil && n - i >= kBlock) {
            unsigned char block[kBlock];
            std::memcpy(block, p + i, kBlock);
            unsigned char any = 0;
            for (std::size_t k = 0; k < kBlock; ++k)
                any |= block[k];
            if (any < 0x80) {
                for (std::size_t k = 0; k < kBlock; ++k)
                    o[k] = block[k];
                o += kBlock;
                i += kBlock;
                continue;
            }
            // A mixed block is then decoded byte by byte without being tested again at each step;
            // a sequence may run past the block's end, since that path reads p directly.
            oneByOneUntil = i + kBlock;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        // Length and smallest code point of the sequence that b starts.
        std::size_t len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // Lead bytes C0, C1 and F5..FF keep len 0 and become escaped bytes; e.g. C3 A9 gives cp
        // 0x03, then (0x03 << 6) | 0x29 = U+00E9.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2; cp = b & 0x1F; min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3; cp = b & 0x0F; min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4; cp = b & 0x07; min = 0x10000;
        }
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = isContinuation(p[i + k]);
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 gives cp 0, below 0x800), values past U+10FFFF and
        // encoded surrogates, which would clash with the escape range.
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        // Only the lead byte is escaped; the bytes after it are read again from the next position.
        if (!ok) {
            *o++ = static_cast<char16_t>(kEscapeBase + b);
            ++i;
            continue;
        }
        // F0 9F 98 80 gives cp 0x1F600; less 0x10000 is 0xF600, so the pair is D800 + 0x3D = D83D
        // and DC00 + 0x200 = DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    // Measure first, so that the text is written once into a string of its size.
    const std::size_t n = text.size();
    std::size_t size = 0;
    // utf8Size sets units, so that a surrogate pair is stepped over as a whole.
    for (std::size_t i = 0, units = 1; i < n; i += units)
        size += utf8Size(text, i, units);

    std::string out(size, '\0');
    // Every unit gives at least one byte, so size == n holds only when each unit gave exactly one.
    if (size == n) {
        // Only characters of one byte each: ASCII and escaped raw bytes.
        for (std::size_t i = 0; i < n; ++i) {
            const char16_t c = text[i];
            // An escaped unit less 0xDC00 is its raw byte, e.g. U+DCE9 gives 0xE9.
            out[i] = static_cast<char>(c < 0x80 ? c : c - kEscapeBase);
        }
        return out;
    }
    char* o = out.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (startsSurrogatePair(text, i)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i below steps past
            // the low half.
            o = putUtf8(o, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (isEscapedByte(c)) {
            *o++ = static_cast<char>(c - kEscapeBase);
        } else {
            o = putUtf8(o, c);
        }
    }
    return out;
}

std::u16string ansiToUtf16(std::string_view bytes)
{
    // Bytes outside 80..9F are their own character; those inside come from the table.
    std::u16string out(bytes.size(), u'\0');
    // Bytes below 0x80 and from 0xA0 keep their value; only when some byte has the top bit set are
    // bytes 0x80..0x9F (b & 0xE0 == 0x80) replaced from the table.
    const auto widen = [](const char* from, char16_t* to) {
        unsigned char block[kBlock];
        std::memcpy(block, from, sizeof block);
        unsigned char any = 0;
        char16_t wide[kBlock];
        for (std::size_t k = 0; k < kBlock; ++k) {
            wide[k] = block[k];
            any |= block[k];
        }
        if (any & 0x80) {
            for (std::size_t k = 0; k < kBlock; ++k)
                if ((block[k] & 0xE0) == 0x80)
                    wide[k] = kAnsiHigh[block[k] - 0x80];
        }
        std::memcpy(to, wide, sizeof wide);
    };
    convertInBlocks<kBlock>(bytes.data(), bytes.size(), out.data(), widen);
    return out;
}

std::optional<std::string> utf16ToAnsi(std::u16string_view text)
{
    const std::size_t n = text.size();
    std::string out(n, '\0');
    char* o = out.data();
    // A short last block is zero-padded, so the padding cannot disturb the OR test, and only size
    // bytes are copied out.
    for (std::size_t i = 0; i < n; i += kBlock) {
        const std::size_t size = n - i < kBlock ? n - i : kBlock;
        char16_t block[kBlock] = {};
        std::memcpy(block, text.data() + i, size * sizeof(char16_t));
        char16_t any = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            any |= block[k];
        if (any < 0x80) {
            char narrow[kBlock];
            for (std::size_t k = 0; k < kBlock; ++k)
                narrow[k] = static_cast<char>(block[k]);
            std::memcpy(o + i, narrow, size);
            continue;
        }
        for (std::size_t k = 0; k < size; ++k) {
            const char16_t c = block[k];
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                o[i + k] = static_cast<char>(c);
                continue;
            }
            const int byte = ansiHighByte(c);
            // The first character the page lacks ends the conversion, and the partly written
            // string is dropped.
            if (byte < 0)
                return std::nullopt;
            o[i + k] = static_cast<char>(byte);
        }
    }
    return out;
}

std::u16string fromAscii(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

char16_t utf16UnitAt(std::string_view bytes, std::size_t at, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    // Both bytes at and at + 1 must lie within bytes; e.g. 20 AC gives U+20AC big-endian and
    // U+AC20 little-endian.
    return static_cast<char16_t>(bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

namespace {

constexpr std::string_view kMarkUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarkUtf16LE = "\xFF\xFE";
constexpr std::string_view kMarkUtf16BE = "\xFE\xFF";

bool startsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    // An odd final byte is dropped by the halving.
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = utf16UnitAt(bytes, 2 * i, bigEndian);
    return out;
}


void appendUtf16(std::string& out, std::u16string_view text, bool bigEndian)
{
    const std::size_t at = out.size();
    // Grows out once by two bytes per unit, then fills each pair in place, high byte first for
    // big-endian.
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
    convertInBlocks<kBlock>(text.data(), n, o, narrow);
    // any is the OR of every unit, so below 0x80 means the line was ASCII and its bytes stand;
    // otherwise they are removed, leaving out as it was for the caller's full conversion.
    if (any < 0x80)
        return true;
    out.resize(at);
    return false;
}

void appendUtf8(std::string& out, std::u16string_view text)
{
    if (!appendAscii(out, text))
        out += utf16ToUtf8(text);
}

void appendAnsi(std::string& out, std::u16string_view text)
{
    if (appendAscii(out, text))
        return;
    // A line the code page cannot hold appends nothing.
    if (const auto ansi = utf16ToAnsi(text))
        out += *ansi;
}


} // namespace

std::size_t takeByteOrderMark(std::string_view head, TextEncoding& encoding)
{
    // No mark is a prefix of another, so the order of the checks does not decide the result; a
    // head shorter than a mark cannot match it.
    if (startsWith(head, kMarkUtf16LE)) {
        encoding = TextEncoding::Utf16LE;
        return kMarkUtf16LE.size();
    }
    if (startsWith(head, kMarkUtf16BE)) {
        encoding = TextEncoding::Utf16BE;
        return kMarkUtf16BE.size();
    }
    if (startsWith(head, kMarkUtf8)) {
        encoding = TextEncoding::Utf8;
        return kMarkUtf8.size();
    }
    // Without a mark the code page is assumed and no bytes are skipped.
    encoding = TextEncoding::Ansi;
    return 0;
}

std::string_view byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return kMarkUtf16LE;
    case TextEncoding::Utf16BE:
        return kMarkUtf16BE;
    case TextEncoding::Utf8:
        return kMarkUtf8;
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

std::u16string decodeText(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return utf8ToUtf16(bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return decodeUtf16(bytes, encoding == TextEncoding::Utf16BE);
    case TextEncoding::Ansi:
        break;
    }
    return ansiToUtf16(bytes);
}

void appendEncoded(std::string& out, std::u16string_view text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        appendUtf16(out, text, encoding == TextEncoding::Utf16BE);
        break;
    case TextEncoding::Utf8:
        appendUtf8(out, text);
        break;
    case TextEncoding::Ansi:
        appendAnsi(out, text);
        break;
    }
}

bool codePageHolds(std::u16string_view text)
{
    char16_t any = 0;
    for (const char16_t c : text)
        any |= c;
    // The OR of all units shows whether every one is below 0x80, which skips building a converted
    // copy for ASCII text.
    return any < 0x80 || utf16ToAnsi(text).has_value();
}

} // namespace korvex
