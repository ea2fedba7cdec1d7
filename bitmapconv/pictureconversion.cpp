/*
 * Turns one accepted picture into array text. It first refuses a packed icon, then checks that the
 * picture's kind accepts it and builds the label that names the array. Next it packs the pixels
 * into the shared byte buffer, by columns for an icon and by pages otherwise. Finally it hands the
 * used bytes to the icon, packed or normal writer.
 */
#include "bitmapconv/pictureconversion.h"

#include "bitmapconv/packedtext.h"
#include "bitmapconv/pictureload.h"

#include <span>
#include <stdexcept>

namespace korvex {

std::optional<std::size_t> convertPicture(const OneBitPicture& picture, LoadKind kind, std::u16string_view fileName,
                                          Dialect dialect, ArrayForm form, ByteBuffer& bytes, LineList& text,
                                          std::u16string_view nameSuffix, std::u16string* arrayNameWritten)
{
    // This returns before the byte buffer, the text or the written name are touched.
    if (kind == LoadKind::Icon && form == ArrayForm::Packed)
        return std::nullopt;
    if (acceptance(kind, false, picture.width(), picture.height()) != LoadOutcome::Accepted)
        throw std::invalid_argument("picture not accepted as its kind");

    const PictureLabel label{std::u16string(fileName), picture.width(), picture.height(), kind,
                             std::u16string(nameSuffix)};
    // The name is written before packing, so it is there even when the packed form falls back.
    if (arrayNameWritten != nullptr)
        *arrayNameWritten = labelArrayName(label);
    if (kind == LoadKind::Icon) {
        const std::size_t size = packColumns(picture, bytes);
        return writeIconArray(text, label, dialect, std::span<const std::uint8_t>(bytes).first(size));
    }
    const std::size_t count = packPages(picture, bytes);
    const auto packed = std::span<const std::uint8_t>(bytes).first(count);
    if (form == ArrayForm::Packed) {
        // A control byte of 0 falls back to the normal text, and the name then keeps no packed
        // suffix.
        if (const std::uint8_t cb = chooseControlByte(packed); cb != 0) {
            if (arrayNameWritten != nullptr)
                *arrayNameWritten += kPackedNameSuffix;
            return writePackedArray(text, label, dialect, packed, cb);
        }
    }
    return writeNormalArray(text, label, dialect, packed);
}

} // namespace korvex
