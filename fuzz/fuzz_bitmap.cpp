// The bitmap path on any file: the reader, each load kind, invert, and the
// normal, packed and icon texts in every dialect. A bitmap ignores bytes past
// its pixel data, so the file's length picks the dialect and whether the
// picture is inverted (length mod 3, then the next bit), and the fuzzer
// reaches every choice by adding or taking away bytes.
//
// Besides crashes it stops on a broken promise: an accepted picture outside
// the limits, bytes that do not hold the picture's pixels in the kind's
// layout, or an array text that does not hold exactly those bytes.

#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzztransform.h"

#include "bitmapconv/bmpreader.h"
#include "bitmapconv/packedtext.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using namespace korvex;
using korvex::fuzz::check;

namespace {

// Bit y mod 8 of byte W * (y div 8) + x (pages) or x * P + y div 8 (columns).
void checkLayout(const OneBitPicture& picture, LoadKind kind, std::span<const std::uint8_t> bytes)
{
    const auto w = static_cast<std::size_t>(picture.width());
    const auto h = static_cast<std::size_t>(picture.height());
    const std::size_t perColumn = (h + 7) / 8;
    const std::size_t expected = kind == LoadKind::Icon ? w * perColumn : w * h / 8;
    check(bytes.size() == expected, "byte count of the packed picture");
    for (std::size_t y = 0; y < perColumn * 8; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t at = kind == LoadKind::Icon ? x * perColumn + y / 8 : w * (y / 8) + x;
            if (kind != LoadKind::Icon && y >= h)
                continue;
            const bool bit = ((bytes[at] >> (y % 8)) & 1) != 0;
            const bool ink = y < h && picture.isInk(static_cast<int>(x), static_cast<int>(y));
            check(bit == ink, "a packed bit differs from its pixel");
        }
    }
}

void convert(const OneBitPicture& picture, LoadKind kind, Dialect dialect)
{
    for (const ArrayForm form : {ArrayForm::Normal, ArrayForm::Packed}) {
        ByteBuffer bytes{};
        LineList text;
        const auto size = convertPicture(picture, kind, u"fuzz.bmp", dialect, form, bytes, text);
        if (kind == LoadKind::Icon && form == ArrayForm::Packed) {
            check(!size && text.empty(), "an icon is never packed");
            continue;
        }
        check(size.has_value(), "an accepted picture converts");
        const std::size_t count = kind == LoadKind::Icon
            ? static_cast<std::size_t>(picture.width()) * ((static_cast<std::size_t>(picture.height()) + 7) / 8)
            : static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) / 8;
        const auto packed = std::span<const std::uint8_t>(bytes).first(count);
        if (form == ArrayForm::Normal)
            checkLayout(picture, kind, packed);

        const auto items = korvex::fuzz::arrayItems(text, dialect);
        check(items.has_value(), "the array text has the writer's form");
        check(items->size() == *size, "the size returned is the number of items");
        if (form == ArrayForm::Normal || chooseControlByte(packed) == 0) {
            check(std::equal(items->begin(), items->end(), packed.begin(), packed.end()),
                  "the normal text holds the packed bytes");
        } else {
            const auto decoded = decodePacked(*items);
            check(decoded && std::equal(decoded->begin(), decoded->end(), packed.begin(), packed.end()),
                  "the packed text decodes to the packed bytes");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    // The reader keeps every read inside the file, whatever the header claims:
    // the corners of any readable picture are in reach.
    const BmpReader reader(file);
    if (reader.readable() && !reader.deviceDependent() && reader.width() > 0 && reader.height() > 0) {
        for (const std::int64_t y : {std::int64_t{0}, reader.height() - 1})
            for (const std::int64_t x : {std::int64_t{0}, reader.width() - 1})
                (void)reader.colour(x, y);
    }
    check(reader.colour(-1, 0) == std::nullopt && reader.colour(0, reader.height()) == std::nullopt,
          "a pixel outside the picture has no colour");

    for (const LoadKind kind : {LoadKind::Screen, LoadKind::Area, LoadKind::Icon}) {
        const LoadResult load = loadPicture(file, kind);
        check(!load.message().empty() || load.accepted(), "every refusal has its message");
        fuzz::checkFittedLoad(file, kind, load, static_cast<unsigned>(size));
        if (!load.accepted()) {
            check(load.picture.empty(), "a refusal keeps no picture");
            continue;
        }
        const OneBitPicture& picture = load.picture;
        check(picture.width() == load.width && picture.height() == load.height, "the picture has the size read");
        check(picture.width() >= 1 && picture.width() <= kMaxPictureWidth && picture.height() >= 1 &&
                  picture.height() <= kMaxPictureHeight,
              "an accepted picture lies within 240 x 128");
        // The reduction, checked pixel by pixel against the reader's colours:
        // pure white is background, every other colour and no colour is ink.
        constexpr Rgb kWhite{255, 255, 255};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                check(picture.isInk(x, y) != (reader.colour(x, y) == kWhite), "the reduction agrees with the colours");

        const Dialect dialect = kDialects[size % kDialectCount].dialect;
        if ((size / kDialectCount) % 2 == 0) {
            convert(picture, kind, dialect);
        } else {
            OneBitPicture inverted = picture;
            inverted.invert();
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    check(inverted.isInk(x, y) != picture.isInk(x, y), "inverting flips every pixel");
            convert(inverted, kind, dialect);
        }
    }
    return 0;
}
