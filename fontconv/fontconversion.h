#pragma once
// Rewriting a recognised font source into the Korvex font table, in place:
// a header row goes in front of the data rows; a variable-width font gets its
// rows cut to each character's width and a table of 16-bit offsets; the
// declaration line and the two warning lines are rewritten.

#include "fontconv/fonttableinfo.h"
#include "common/linelist.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvex {

// The font offset (code of the table's first character) that convertFont takes.
inline constexpr int kMinFontOffset = 32;
inline constexpr int kMaxFontOffset = 128;
inline constexpr int kDefaultFontOffset = 32;

enum class ConversionOutcome {
    Converted,
    NotEnoughLines,   // "Not enough lines in font table!": nothing was changed
    ErrorInTable,     // "Error found in font table!": a variable-width row without an item
    ApplicationError, // "Application error!": a width item that is no number, or any other error
};

// Who shows the status text: the window has also put the text on the
// clipboard and says so; the command line does not.
enum class StatusAudience { Window, CommandLine };

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::ApplicationError;
    std::int32_t oldTableSize = 0; // tableSize before the conversion
    std::int32_t newTableSize = 0; // the converted table's size; 0 unless Converted
    // Why, in one line for the command line, after an ApplicationError from a
    // width item that is no number (its line and text); empty otherwise. The
    // windows show only the status text.
    // UTF-8: only the command line prints it (common/messages.h).
    std::string reason;

    // The status text of the outcome. On Converted: "Font file successfully
    // converted and placed in Clipboard." (Window) or "Font file successfully
    // converted." (CommandLine); when the table got smaller, followed by a
    // lone CR and "Font table size reduced from <old> to <new> bytes.".
    std::u16string statusText(StatusAudience audience = StatusAudience::Window) const;
};

// Converts the lines that recognizeFont recognised into info (call it only
// after the outcome Recognised), with fontOffset from kMinFontOffset to
// kMaxFontOffset (another value gives ApplicationError, nothing changed).
// On Converted, info.tableSize becomes the new table size. The warning line
// and the line below it get the Korvex warning wherever the warning stands
// now; a warning right above the declaration gets its second line inserted,
// so the declaration stays.
// On NotEnoughLines nothing has changed. On ErrorInTable and ApplicationError
// the data rows already cut to their width stay cut, no other line has
// changed and info is as it was; a further call starts from the lines as
// they now stand.
// Never throws. Takes time in proportion to the text.
ConversionResult convertFont(LineList& lines, FontTableInfo& info, int fontOffset);

// The array's name in the declaration line: fontName without leading and
// trailing blanks, every character other than an ASCII letter, digit or "_"
// made "_", "_" in front of a leading digit; "Font" when nothing is left.
std::u16string arrayNameFor(std::u16string_view fontName);

} // namespace korvex
