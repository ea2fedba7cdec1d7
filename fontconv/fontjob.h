#pragma once
// One font source's whole way through korvex-convert font once its lines are
// read: the recognition, the conversion and the lines printed about them. The
// command line and the page in the browser both run it, so that both print
// the same lines and write the same bytes.

#include "common/linelist.h"

#include <optional>
#include <string>
#include <vector>

namespace korvex {

struct FontJob {
    bool converted = false;
    // The status as the window shows it after opening the source (its lines
    // split), and below it the reason when the source is refused, for a page
    // that shows the source before converting it.
    std::vector<std::string> recognitionStatus;
    // The lines to print when the source is refused (its status and the
    // reason) or its conversion fails, UTF-8, one line each; empty when
    // converted.
    std::vector<std::string> messages;
    // Lines to print before the result, converted or not: where the offset
    // came from when none was chosen, and the warnings of recordWarnings
    // (fontconv/fontoffset.h).
    std::vector<std::string> notes;
    std::string done; // the line to print once the converted text is in place
};

// Recognises lines and converts them in place, with the font offset
// fontOffset. Without it the offset that chooseFontOffset finds: the first
// record's "Code for char" comment, else the first code that the font's name
// states ("Liberation_Sans11x14 46 to 57" starts at 46), else
// kDefaultFontOffset; a note says which, unless it is the default.
FontJob convertFontSource(LineList& lines, std::optional<int> fontOffset);

} // namespace korvex
