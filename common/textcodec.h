#pragma once
// Conversions between the byte encodings of text files and the UTF-16 text
// that the line list holds.

#include <optional>
#include <string>
#include <string_view>

namespace korvex {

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
