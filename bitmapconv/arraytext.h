#pragma once
// The array text: packed display bytes written as the source text of a
// constant byte array in one of the dialects (common/dialect.h). In the
// default dialect:
//
//     // ------------------------------------------------------
//     // GLCD area name: frame.bmp  8x8
//     // Prepared by Picto2Hex
//     // ------------------------------------------------------
//
//     const frame_bmp: array [8] of byte = (
//         $FF,$81,$85,$89,$91,$A1,$81,$FF);
//
// A comment block naming the picture and its size, an empty line, the
// declaration, then the items 16 to a row; the last item's "," becomes the
// closing. Each writer replaces the lines of the list it is given.

#include "common/dialect.h"
#include "common/linelist.h"
#include "bitmapconv/loadkind.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvex {

// What the comment block says about the picture.
struct PictureLabel {
    std::u16string fileName; // the picture file's name without its folder, extension included
    int width = 0;           // pixels
    int height = 0;          // pixels
    LoadKind kind = LoadKind::Screen;
    std::u16string nameSuffix; // follows the array's name: a frame's "_3"
};

// The array's name made from the file name: every character that is not an
// ASCII letter, digit or "_" becomes "_" ("." included), and a name that
// begins with a digit gets "_" in front, so that every compiler accepts it.
// "frame.bmp" gives "frame_bmp", "my logo.bmp" "my_logo_bmp", "2-arrows.bmp"
// "_2_arrows_bmp".
std::u16string arrayName(std::u16string_view fileName);

// The name of a picture's array: arrayName(label.fileName) and the label's
// nameSuffix; a packed array's name has kPackedNameSuffix after it.
std::u16string labelArrayName(const PictureLabel& label);
inline constexpr std::u16string_view kPackedNameSuffix = u"_packed";

// The declaration line of an array of size items: the dialect's
// arrayDeclaration, such as "const NAME: array [SIZE] of byte = (".
std::u16string declarationLine(Dialect dialect, std::u16string_view name, std::size_t size);

// The title of the comment line that names the picture, before its file
// name: " GLCD screen name: ", " GLCD area name: " or " GLCD icon name: ".
constexpr std::u16string_view pictureTitle(LoadKind kind)
{
    switch (kind) {
    case LoadKind::Screen:
        return u" GLCD screen name: ";
    case LoadKind::Area:
        return u" GLCD area name: ";
    case LoadKind::Icon:
        return u" GLCD icon name: ";
    }
    return u"";
}

// The frame shared by the normal, icon and packed texts. Replaces the lines of
// text by: the comment block (commentPrefix, then the title, such as
// " GLCD area name: ", the file name, two spaces and WxH), an empty line, the
// declaration of name with items.size() as the size, the data rows of four
// spaces and 16 items each (hexPrefix and two upper-case hexadecimal digits
// and ","), the last row with the dialect's closing and statement end in
// place of the last ",". Items must not be empty.
void writeArrayText(LineList& text, Dialect dialect, std::u16string_view title, const PictureLabel& label,
                    std::u16string_view name, std::span<const std::uint8_t> items);

// The normal text of a screen or an area in page layout: all of bytes (the N
// bytes of the picture) under the title " GLCD screen name: " for a screen and
// " GLCD area name: " for any other kind. Returns the size written, N.
std::size_t writeNormalArray(LineList& text, const PictureLabel& label, Dialect dialect,
                    std::span<const std::uint8_t> bytes);

// The icon text of an icon in column layout: all of bytes (the S bytes of the
// picture) under the title " GLCD icon name: ". Returns the size written, S.
std::size_t writeIconArray(LineList& text, const PictureLabel& label, Dialect dialect,
                        std::span<const std::uint8_t> bytes);

// The conversion message: "Converted to mP array of 8 bytes and copied to
// Clipboard" (the dialect's tag). Without copiedToClipboard the
// message ends after "bytes", as the command line shows it.
std::u16string conversionMessage(Dialect dialect, std::size_t size, bool copiedToClipboard = true);

// The name proposed for saving the array text of a picture file: the file
// name with its extension (from its last dot) replaced by ".txt", or ".txt"
// appended when it has none. "logo.bmp" gives "logo.txt".
std::u16string textFileName(std::u16string_view pictureFileName);

} // namespace korvex
