#pragma once
// Conversions between the byte encodings of text files and the UTF-16 text
// that the line list holds: the encodings themselves, and telling and writing
// a file's encoding by the byte-order mark at its start.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

// The encodings of a text file, told by its byte-order mark.
enum class TextEncoding {
    Ansi,    // 8-bit code page (Windows-1252), no mark
    Utf8,    // EF BB BF
    Utf16LE, // FF FE
    Utf16BE, // FE FF
};

inline bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// The longest byte-order mark, in bytes: what must be read to tell any.
inline constexpr std::size_t kLongestByteOrderMark = 3;

// The encoding that a file's first bytes (at least kLongestByteOrderMark of
// them, or the whole file) name by their mark; the code page without one.
// Gives the mark's length in bytes.
std::size_t takeByteOrderMark(std::string_view head, TextEncoding& encoding);

// The mark that starts a file in the encoding (none for the code page).
std::string_view byteOrderMark(TextEncoding encoding);

// The text of bytes in the encoding (no mark; UTF-16: an even number of bytes).
std::u16string decodeText(std::string_view bytes, TextEncoding encoding);

// The UTF-16 code unit of the two bytes at bytes[at].
char16_t utf16UnitAt(std::string_view bytes, std::size_t at, bool bigEndian);

// Appends the text in the encoding, without a mark. In the code page, text
// with a character that the page lacks adds nothing (see codePageHolds).
void appendEncoded(std::string& out, std::u16string_view text, TextEncoding encoding);

// Whether the 8-bit code page holds every character of the text.
bool codePageHolds(std::u16string_view text);

// UTF-8 to UTF-16. A byte that is not part of a valid UTF-8 sequence becomes
// the lone surrogate U+DC80 + byte, so that utf16ToUtf8 gives it back as the
// same byte: any byte string survives the round trip.
std::u16string utf8ToUtf16(std::string_view bytes);

// UTF-16 to UTF-8. Lone surrogates U+DC80..U+DCFF become the raw byte they
// stand for; any other lone surrogate is written as its three-byte form.
std::string utf16ToUtf8(std::u16string_view text);

// The 8-bit code page: Windows-1252, whose five unassigned bytes 81, 8D, 8F,
// 90 and 9D stand for U+0081, U+008D, U+008F, U+0090 and U+009D, so every byte
// value maps to one character and back.
std::u16string ansiToUtf16(std::string_view bytes);

// Nothing when the text holds a character that the code page lacks.
std::optional<std::string> utf16ToAnsi(std::u16string_view text);

// Plain ASCII text as UTF-16 (for the fixed texts of the system).
std::u16string fromAscii(std::string_view ascii);

} // namespace korvex
