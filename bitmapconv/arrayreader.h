#pragma once
// Reading an array text back into its picture: the normal, packed and icon
// texts that the bitmap converter writes (arraytext.h, packedtext.h), in any
// dialect.
//
// The picture's size and kind come from the comment block's second line,
// "// GLCD area name: frame.bmp  8x8": screens and areas are in page layout,
// icons in column layout. A screen or an area whose array name ends in
// "_packed" is a packed stream and is unpacked first.

#include "common/bytearrayreader.h"
#include "common/dialect.h"
#include "common/linelist.h"
#include "bitmapconv/loadkind.h"
#include "bitmapconv/onebitpicture.h"
#include "bitmapconv/pictureconversion.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace korvex {

// The comment line that names the picture: its kind and size.
struct PictureComment {
    LoadKind kind = LoadKind::Screen;
    std::u16string fileName;
    int width = 0;
    int height = 0;
};

enum class PictureArrayFailure : std::uint8_t {
    None,
    NoComment,       // no comment line naming the picture and its size
    SizeOutOfRange,  // a size outside 1..240 x 1..128
    HeightNotPaged,  // a screen or an area whose height is no multiple of 8
    WrongCount,      // items other than the picture's bytes
    PackedBroken,    // a packed stream that cannot be read
    PackedWrongSize, // a packed stream that unpacks to other than the picture's bytes
};

struct PictureArray {
    PictureComment comment;
    Dialect dialect = kDefaultDialect;
    ArrayForm form = ArrayForm::Normal;
    std::size_t itemCount = 0;
    OneBitPicture picture;
};

struct PictureArrayReading {
    std::optional<PictureArray> array;
    PictureArrayFailure failure = PictureArrayFailure::None;
    std::string message; // why it was refused, one line
};

// Reads the picture of an array text that readByteArray has read. Its comment
// line is looked for from line commentFrom (counted from 0) to the
// declaration: in a text of several arrays, below the array before it.
PictureArrayReading readPictureArray(const LineList& lines, const ByteArraySource& source,
                                     std::size_t commentFrom = 0);

// "8x8 area, normal mikroPascal array of 8 items" (the dialect's name), for
// messages.
std::string describe(const PictureArray& array);

} // namespace korvex
