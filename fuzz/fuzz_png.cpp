// The PNG path on any file: the header, each load kind, and each way of
// reducing grey (pure white, a threshold, both dithers). Each input is tried
// as it is, and once more with the checksums of its chunks made right, so
// that the fuzzer gets past the checksum test into the chunks and the pixel
// data. The file's length picks the threshold.
//
// Besides crashes it stops on a broken promise: an accepted picture outside
// the limits or of another size than its header's; a size refusal for a size
// that the kind accepts; a picture that a threshold of 255 reduces otherwise
// than the pure-white rule; a refusal that changes with the reduction.

#include "fuzz/fuzzcheck.h"
#include "fuzz/pngmending.h"

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pngreader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace korvex;
using korvex::fuzz::check;

namespace {

void loadEveryWay(std::string_view file, int threshold)
{
    const PngReader header(file);
    for (const LoadKind kind : {LoadKind::Screen, LoadKind::Area, LoadKind::Icon}) {
        const LoadResult plain = loadPicture(file, kind);
        check(!plain.message().empty() || plain.accepted(), "every refusal has its message");
        if (header.readable()) {
            check(plain.width == header.width() && plain.height == header.height(), "the size is the header's");
            const LoadOutcome bySize = acceptance(kind, false, header.width(), header.height());
            check(bySize == LoadOutcome::Accepted ? (plain.accepted() || plain.outcome == LoadOutcome::ReadError)
                                                  : plain.outcome == bySize,
                  "the size rules are applied to the header's size, before the pixels");
        } else {
            check(plain.outcome == LoadOutcome::ReadError && plain.pngFailure == header.failure(),
                  "a header that cannot be read is an error");
        }
        if (plain.accepted()) {
            check(plain.picture.width() == plain.width && plain.picture.height() == plain.height,
                  "the picture has the size read");
            check(plain.width >= 1 && plain.width <= kMaxPictureWidth && plain.height >= 1 &&
                      plain.height <= kMaxPictureHeight,
                  "an accepted picture lies within 240 x 128");
        } else {
            check(plain.picture.empty(), "a refusal keeps no picture");
        }

        const LoadResult white = loadPicture(file, kind, {GreyRule::Threshold, 255});
        check(white.outcome == plain.outcome && white.picture == plain.picture,
              "a threshold of 255 is the pure-white rule");
        for (const GreyReduction reduction :
             {GreyReduction{GreyRule::Threshold, threshold}, GreyReduction{GreyRule::FloydSteinberg, 0},
              GreyReduction{GreyRule::Atkinson, 0}}) {
            const LoadResult other = loadPicture(file, kind, reduction);
            check(other.outcome == plain.outcome && other.pngFailure == plain.pngFailure,
                  "the reduction does not change whether a file loads");
            check(other.picture.width() == plain.picture.width() && other.picture.height() == plain.picture.height(),
                  "the reduction keeps the size");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input is a PNG to begin with: without the signature it would be
    // read as a bitmap, which fuzz_bitmap covers.
    std::string raw(reinterpret_cast<const char*>(data), size);
    if (!isPng(raw))
        raw.insert(0, "\x89PNG\r\n\x1a\n", 8);
    const int threshold = static_cast<int>(size % 256);
    loadEveryWay(raw, threshold);
    const std::string mended = fuzz::withRightChecksums(raw);
    if (mended != raw)
        loadEveryWay(mended, threshold);
    return 0;
}
