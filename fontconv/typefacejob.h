#pragma once
// One font's whole way through korvex-convert typeface once its bytes are
// read: the table or the sizes, and the lines printed about them. The command
// line's helper program and the page in the browser both run it, so that
// both print the same lines and write the same bytes.

#include "fontconv/typeface.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvex {

struct TypefaceJob {
    bool converted = false;
    TypefaceTable table; // its lines are the output once converted
    // The lines to print before the result (the warnings), or the failure's
    // line; UTF-8, one line each.
    std::vector<std::string> messages;
    std::string done; // the line to print once the table is in place
};

TypefaceJob runTypefaceJob(std::string_view fontBytes, const TypefaceRequest& request);

struct TypefaceSizesJob {
    bool listed = false;
    TypefaceSizes sizes;
    std::string text;    // what --list-sizes writes
    std::string message; // the failure's line when not listed
};

TypefaceSizesJob runTypefaceSizesJob(std::string_view fontBytes);

} // namespace korvex
