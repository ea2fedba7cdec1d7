#pragma once
// The whole conversion of an accepted picture into its array text, as the
// "Normal" and "Packed" commands run it: pack the pixels into the byte buffer
// in the layout of the picture's kind, then write the normal, packed or icon
// text.

#include "bitmapconv/arraytext.h"
#include "common/dialect.h"
#include "common/linelist.h"
#include "bitmapconv/loadkind.h"
#include "bitmapconv/onebitpicture.h"
#include "bitmapconv/pixelpacking.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

enum class ArrayForm : std::uint8_t {
    Normal, // one item per byte
    Packed, // run-length coded (screens and areas only)
};

// Converts picture, loaded as kind from the file named fileName (no folder,
// extension included), into text (its lines are replaced), in dialect:
// - a screen or an area is packed in page layout; Normal writes the normal
//   text, Packed the packed text, or the normal text when no control byte can
//   be found;
// - an icon is packed in column layout and written as the icon text with
//   Normal; Packed does nothing at all for an icon (no bytes, no text).
// Returns the size of the array written, for conversionMessage; nothing when nothing was
// done. Throws std::invalid_argument for a picture that its kind does not
// accept (see acceptance()).
// nameSuffix follows the name made from fileName (a frame's "_3"); the
// array's name goes to arrayNameWritten when given.
std::optional<std::size_t> convertPicture(const OneBitPicture& picture, LoadKind kind, std::u16string_view fileName,
                                          Dialect dialect, ArrayForm form, ByteBuffer& bytes, LineList& text,
                                          std::u16string_view nameSuffix = {},
                                          std::u16string* arrayNameWritten = nullptr);

} // namespace korvex
