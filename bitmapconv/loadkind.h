#pragma once
// What a picture was loaded as. The values are those of the stored image kind
// of the bitmap converter: 0 Screen, 1 Area, 2 Icon.

#include "bitmapconv/picturelimits.h"

#include <cstdint>

namespace korvex {

enum class LoadKind : std::uint8_t {
    Screen = 0, // "Load screen": a whole display, 102, 128, 160 or 240 wide
    Area = 1,   // "Load area": part of a display, any width, height a multiple of 8
    Icon = 2,   // "Load icon": any size up to 240 x 128, column layout
};

} // namespace korvex
