// The PNG chunk reader and the sample decoder behind it on any file. Each
// input is tried as it is, and once more with the checksums of its chunks
// made right, so that the fuzzer gets past the checksums into the chunks'
// order, lengths and contents and into the zlib stream.
//
// Besides crashes it stops on a broken promise: a header failure that the
// whole file does not repeat; a header outside the limits of PNG; a palette
// or transparency that the colour type does not have or that is too long;
// more pixel data than the file; a chunk named for a failure that names no
// chunk; samples of another size than the header's.

#include "fuzz/fuzzcheck.h"
#include "fuzz/pngmending.h"

#include "bitmapconv/picturelimits.h"
#include "bitmapconv/pngchunks.h"
#include "bitmapconv/pngsamples.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace korvex;
using korvex::fuzz::check;

namespace {

void readEveryWay(std::string_view file)
{
    const PngChunks header = readPngHeader(file);
    PngChunks chunks = readPngChunks(file);
    if (header.failure != PngFailure::None) {
        check(chunks.failure == header.failure, "the whole file fails as its header does");
        return;
    }
    const PngHeader& h = chunks.header;
    check(h.width >= 1 && h.height >= 1 && h.width <= 0x7FFF'FFFFu && h.height <= 0x7FFF'FFFFu,
          "the size is that of PNG");
    check(h.channels() >= 1 && h.channels() <= 4, "1 to 4 samples a pixel");
    const bool named = !chunks.failedChunk.empty();
    check(!named || chunks.failure == PngFailure::BadChecksum || chunks.failure == PngFailure::BadChunk ||
              chunks.failure == PngFailure::PixelsCut,
          "only a chunk's failure names a chunk");
    check(chunks.failure != PngFailure::BadChecksum || (named && chunks.failedChunk[0] >= 'A' && chunks.failedChunk[0] <= 'Z'),
          "a checksum fails the file only in a critical chunk");
    check(!pngFailureReason(chunks).empty() == (chunks.failure != PngFailure::None), "every failure has its reason");
    if (chunks.failure != PngFailure::None)
        return;
    check(chunks.pixelData.size() <= file.size(), "no more pixel data than the file");
    check(h.colourType == 3 ? !chunks.palette.empty() && chunks.palette.size() <= (std::size_t{1} << h.bitDepth)
                            : chunks.palette.empty(),
          "a palette picture has a palette that its depth can index, no other has one");
    check(!chunks.transparentColour || h.colourType == 0 || h.colourType == 2,
          "a transparent colour only for grey and RGB");
    if (h.width > kMaxPictureWidth || h.height > kMaxPictureHeight)
        return;
    std::vector<unsigned char> samples;
    if (decodePngSamples(chunks, samples) == PngFailure::None) {
        const std::size_t stride = (std::size_t{h.width} * h.channels() * h.bitDepth + 7) / 8;
        check(samples.size() == stride * h.height, "the samples fill the picture");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string raw(reinterpret_cast<const char*>(data), size);
    if (!isPng(raw))
        raw.insert(0, "\x89PNG\r\n\x1a\n", 8);
    readEveryWay(raw);
    const std::string mended = fuzz::withRightChecksums(raw);
    if (mended != raw)
        readEveryWay(mended);
    return 0;
}
