#pragma once
// The options of korvex-convert typeface. They are parsed here, beside the
// command's usage, and run in the helper program (typefacerun.cpp), the only
// one that links FreeType.

#include "cli/batch.h"

#include "fontconv/typefacerequest.h"

#include <optional>
#include <string>
#include <vector>

namespace korvex::cli {

struct TypefaceOptions {
    TypefaceRequest request;
    bool sizeGiven = false;
    bool listSizes = false;
    bool version = false; // print FreeType's version and nothing else
    OutputChoice output;
    std::optional<std::string> font;
    DialectChoice dialectChoice; // from --dialect and --output
};

// The command's arguments as options; a wrong command line is a UsageError.
TypefaceOptions parseTypefaceOptions(const std::vector<std::string>& args);

} // namespace korvex::cli
