// What show reads, from any text: no crash, no hang, and whatever is read as
// a picture can be drawn, and an array text read back and written again by
// the bitmap converter reads as the same picture. Any broken promise stops
// the run.

#include "fuzz/fuzzcheck.h"

#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "show/pictureoutput.h"
#include "show/showdocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace korvex;
using korvex::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ShowReading reading = readShowable(text, 1 + static_cast<int>(size % 20));
    if (!reading.shown) {
        check(!reading.message.empty(), "a refusal says why");
        return 0;
    }
    const Shown& shown = *reading.shown;
    const OneBitPicture& picture = shown.picture;
    check(!picture.empty(), "what is shown has pixels");
    check(shown.array.has_value() != shown.font.has_value(), "an array text or a font table, not both");

    const std::string pbm = toPbm(picture);
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width()) + 7) / 8;
    check(pbm.size() > rowBytes * static_cast<std::size_t>(picture.height()), "the PBM holds every row");
    const std::string blocks = toHalfBlocks(picture, (size & 1) != 0);
    check(!blocks.empty() && blocks.back() == '\n', "the terminal text ends its last line");
    if (picture.width() * picture.height() <= 4096)
        check(toPng(picture).size() > 8, "a PNG is written");

    if (shown.font) {
        check(shown.layout && picture.width() == shown.layout->sheetWidth()
                  && picture.height() == shown.layout->sheetHeight(),
              "the sheet has the size of its layout");
        return 0;
    }
    check(!shown.arrays.empty(), "an array text draws its arrays");
    if (shown.arrays.size() > 1) {
        check(shown.places.size() == shown.arrays.size(), "a place for each of several arrays");
        for (const PlacedArray& placed : shown.arrays) {
            const OneBitPicture& p = placed.array.picture;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x)
                    check(picture.isInk(x, placed.top + y) == p.isInk(x, y), "each array drawn at its place");
        }
        return 0;
    }
    // Written again as the bitmap converter writes it, the picture reads the same.
    const PictureArray& array = *shown.array;
    check(array.picture == picture, "the picture shown is the picture read");
    // Show draws a "screen" of any width; the converter writes only screens of
    // a display's width, and the same bytes as an area otherwise.
    LoadKind kind = array.comment.kind;
    if (acceptance(kind, false, picture.width(), picture.height()) != LoadOutcome::Accepted)
        kind = LoadKind::Area;
    check(acceptance(kind, false, picture.width(), picture.height()) == LoadOutcome::Accepted,
          "show reads only pictures that a load kind accepts");
    ByteBuffer bytes{};
    LineList again;
    const auto written = convertPicture(picture, kind, array.comment.fileName, array.dialect, array.form, bytes, again);
    check(written.has_value(), "every picture read can be written again");
    const ShowReading back = readShowable(again.toBytes(FinalBreak::Always));
    check(back.shown && back.shown->picture == picture, "written again, the same picture");
    return 0;
}
