#pragma once
// Recognition of font sources written by "GLCD Font Creator 1.1.0 - mE
// Edition" in each dialect of common/dialect.h, and the number reader that
// recognition and conversion share.
//
// Errors: the number reader throws NumberError. recognizeFont and convertFont
// (fontconversion.h) catch every error at their edge and give the outcome
// "application error" instead, so callers only look at outcomes.

#include "fontconv/fontmessages.h"
#include "fontconv/fonttableinfo.h"
#include "common/linelist.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvex {

// The warning comment that opens every font source of the font tool, after
// the dialect's comment prefix: a variable-width source's, a fixed-width
// source's.
inline constexpr std::u16string_view kVariableWidthSourceWarning = u"WARNING: This Font Require X-GLCD Lib.";
inline constexpr std::u16string_view kFixedWidthSourceWarning = u"WARNING: This Font is usable only with MikroE GLCD Lib.";
// The warning comment that a conversion writes in their place: the mark of a
// Korvex font table, which is no font source any more.
inline constexpr std::u16string_view kKorvexTableWarning = u"WARNING: This font requires Korvex library";

// A text that is no number where the font source needs one.
class NumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a signed 32-bit whole number: leading spaces, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x", "0X" or
// any dialect's hexPrefix.
// Nothing may follow the digits. Throws NumberError for an empty text, a text
// of spaces, anything after the digits, or a value outside the signed 32-bit
// range.
std::int32_t readNumber(std::u16string_view text);

enum class RecognitionOutcome {
    Recognised,       // the status text names the font and asks for the font offset
    NotAFontFile,     // FontMessage::NotAFontFile
    WrongTableSize,   // FontMessage::WrongTableSize
    ApplicationError, // FontMessage::ApplicationError: a size that is no number, or any other error
};

struct RecognitionResult {
    RecognitionOutcome outcome = RecognitionOutcome::ApplicationError;
    // The status label's text. On Recognised it has two lines, split by a
    // lone CR: "<fontName> fixed-width font file read." (or variable-width)
    // and "Set font offset (default is 32 which corresponds to Space char).".
    std::u16string status;
    // Why, in one line under the status, for every outcome but Recognised:
    // the line (counted from 1), what belongs there and what was found
    // ("line 20: a '//GLCD FontSize : W x H' line belongs here, found
    // '//Comment'"), or what is missing ("no '//GLCD FontName' line"); the
    // declared size and the size counted after a WrongTableSize. Empty on
    // Recognised. The window shows it below its status label, the command
    // line and the page print it after the status. UTF-8 (common/messages.h).
    std::string reason;
};

// The characters a font's name states at its end, as the font tool names a
// font made of some characters only: "Liberation_Sans11x14 46 to 57" states
// 46 to 57 ("to" in any case, blanks between the three words). Nothing when
// the name states no such range, or one whose first code is above its last.
struct StatedRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
std::optional<StatedRange> statedRange(std::u16string_view fontName);

// Decides whether the lines are such a font source and fills info field by
// field as far as it gets; a field that it does not reach keeps its value.
// Reads the lines only. Never throws (see the note at the top). Takes time in
// proportion to the text.
RecognitionResult recognizeFont(const LineList& lines, FontTableInfo& info);

} // namespace korvex
