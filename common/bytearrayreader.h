#pragma once
// Reading back a constant byte array from source text in any of the dialects
// (common/dialect.h), as the array texts and the converted font tables write
// it, for example:
//
//     const frame_bmp: array [8] of byte = (
//         $FF,$81,$85,$89,$91,$A1,$81,$FF);
//
// The first line that begins with "const" and has a dialect's opening after
// its "=" (its comment aside) is the declaration; the items follow it up to
// the dialect's closing. Items are the dialect's hexadecimal prefix and
// hexadecimal digits in either case, separated by commas; line breaks,
// blanks and the dialect's comments may stand between them. Whatever stands
// before the declaration and after the closing is not read.

#include "common/dialect.h"
#include "common/linelist.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex {

enum class ByteArrayFailure : std::uint8_t {
    None,
    NoDeclaration, // no line "const ... = (" or "const ... = {"
    NotAnItem,     // text where an item, a comma or the closing belongs
    NotAByte,      // an item above FF
    CutOff,        // the text ends before the closing
    NoItems,       // the closing right after the declaration
    CountMismatch, // the size between the brackets differs from the items found
};

struct ByteArrayFailureDetail {
    ByteArrayFailure kind = ByteArrayFailure::None;
    std::size_t line = 0;       // line number counted from 1, where the failure lies
    std::u16string text;        // the text that is no item, or the item that is no byte
    std::size_t declared = 0;   // CountMismatch, CutOff with a size
    bool hasDeclared = false;
    std::size_t found = 0;      // items read
    char16_t closing = u')';    // the closing that was missing
};

// One message per kind of failure, such as "declared 128 items, found 120".
// UTF-8: only the command line prints it (common/messages.h).
std::string byteArrayMessage(const ByteArrayFailureDetail& failure);

struct ByteArraySource {
    Dialect dialect = kDefaultDialect;
    std::u16string name;                    // the array's name in the declaration
    std::optional<std::size_t> declaredSize; // the number between "[" and "]", when there is one
    std::size_t declarationLine = 0;        // counted from 0
    std::size_t closingLine = 0;            // the line of the closing, counted from 0
    std::vector<std::uint8_t> items;
};

struct ByteArrayReading {
    std::optional<ByteArraySource> array;
    ByteArrayFailureDetail failure;
};

// Reads the first constant byte array of lines whose declaration is on line
// firstLine (counted from 0) or below; the next one of a text of several
// starts on the line after the closingLine of the one before. The dialect
// follows from the declaration (dialectOfDeclaration in common/dialect.h).
// Takes time in proportion to the text read.
ByteArrayReading readByteArray(const LineList& lines, std::size_t firstLine = 0);

} // namespace korvex
