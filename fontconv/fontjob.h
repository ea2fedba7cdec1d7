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
    // The status line as the window shows it after opening the source (its
    // lines split), for a page that shows the source before converting it.
    std::vector<std::string> recognitionStatus;
    // The lines to print when the source is refused (its status and the
    // reason), UTF-8, one line each; empty when converted.
    std::vector<std::string> messages;
    std::string done; // the line to print once the converted text is in place
};

// Recognises lines and converts them in place, with the font offset fontOffset
// (kDefaultFontOffset when none is given).
FontJob convertFontSource(LineList& lines, std::optional<int> fontOffset);

} // namespace korvex
