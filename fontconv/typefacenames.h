#pragma once
// The names a drawn font table is given: its array's name when none is
// asked for, and the comment line that says where it came from.

#include "fontconv/typeface.h"

#include <string>

namespace korvex {

// The family and style (a plain style left out), made an array name, with
// the cell's size: "DejaVuSansMono8x16".
std::u16string defaultName(const TypefaceCells& cells, int width);

// A comment line in the request's dialect that says where the table came
// from, for the converted text.
std::u16string originLine(const TypefaceRequest& request, const TypefaceCells& cells);

} // namespace korvex
