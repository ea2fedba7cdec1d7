#pragma once
// The first character of a recognised font source as the source states it:
// in its records' "Code for char" comments and in its name ("46 to 57"); the
// font offset taken from them when none is chosen, and warnings where they
// disagree with each other or with the number of records.

#include "fontconv/fonttableinfo.h"
#include "common/linelist.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// The code that a data row's comment names after "Code for char", as the font
// tool writes it: one printable ASCII character is that character's code;
// nothing (the space, its trailing blank stripped) is 32; "num N" is N.
// Nothing for any other comment, or for a row without one.
std::optional<std::int32_t> commentedCode(std::u16string_view row);

// The code that the first record's comment names; nothing when it names none.
// lines and info as recognition left them (before a conversion).
std::optional<std::int32_t> recordsFirstCode(const LineList& lines, const FontTableInfo& info);

struct OffsetChoice {
    int offset = 0;
    // Which the offset came from, one line, UTF-8; empty when nothing stated
    // a first character and the default was taken.
    std::string note;
};

// The font offset of a source without a chosen one: the first record's
// code, else the first code of the range that the font's name states, else
// kDefaultFontOffset; a code outside kMinFontOffset to kMaxFontOffset is
// passed over, and the note says so.
OffsetChoice chooseFontOffset(const LineList& lines, const FontTableInfo& info);

// "warning: ..." lines, UTF-8, where the name's range, the records' comments
// and the number of records disagree, or where the records' characters are
// not consecutive (the first such record). Empty when they agree.
std::vector<std::string> recordWarnings(const LineList& lines, const FontTableInfo& info);

} // namespace korvex
