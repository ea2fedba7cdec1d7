#pragma once
// The packed array: a screen or an area in page layout, run-length coded.
//
// The stream is the array's items in order. The first item is the control
// byte cb (1 to 255). After it, each item b other than cb is one byte b; cb
// followed by 0 is one byte of value cb (an escape); cb followed by k (4 to
// 255) and v is k bytes v (a run). The declared size of the array is the
// number of items, cb included.

#include "bitmapconv/arraytext.h"
#include "common/dialect.h"
#include "common/linelist.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvex {

// The number of bytes equal to b; 0 for no bytes.
std::size_t countOf(std::span<const std::uint8_t> bytes, std::uint8_t b);

// The control byte for bytes: the highest value from 255 down to 1 that does
// not occur in them; when all occur, the value with the fewest bytes (the
// higher on a tie). 0 (no control byte) when even that value fills more than
// half of the bytes, which cannot happen for 1 to 3840 bytes.
std::uint8_t chooseControlByte(std::span<const std::uint8_t> bytes);

// The packed stream of bytes with control byte cb (1 to 255): cb first, then
// for each stretch: a byte equal to cb as the escape cb, 0; 4 to 255 equal
// bytes as the run cb, k, v; 1 to 3 equal bytes as that many literals.
// Throws std::invalid_argument for cb 0.
std::vector<std::uint8_t> encodePacked(std::span<const std::uint8_t> bytes, std::uint8_t cb);

// Reads a packed stream back into bytes. Nothing when the stream is not one:
// empty, a control byte of 0, or an escape or run cut off by the end.
std::optional<std::vector<std::uint8_t>> decodePacked(std::span<const std::uint8_t> items);

// The packed text of bytes (the N bytes of a screen or an area in page
// layout) with control byte cb: the frame of the normal text (see
// writeArrayText) with the stream's items, "_packed" after the array name and
// the number of items T as the size. The rows take no account of runs and
// escapes: one may begin at the end of a row and end in the next. Returns T.
std::size_t writePackedArray(LineList& text, const PictureLabel& label, Dialect dialect,
                          std::span<const std::uint8_t> bytes, std::uint8_t cb);

} // namespace korvex
