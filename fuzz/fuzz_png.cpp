// The PNG path on any file: the header, each load kind, and each way of
// reducing grey (pure white, a threshold, both dithers). Each input is tried
// as it is, and once more with the checksums of its chunks made right, so
// that the fuzzer gets past libspng's checksum test into the chunks and the
// pixel data. The file's length picks the threshold.
//
// Besides crashes it stops on a broken promise: an accepted picture outside
// the limits or of another size than its header's; a size refusal for a size
// that the kind accepts; a picture that a threshold of 255 reduces otherwise
// than the pure-white rule; a refusal that changes with the reduction.

#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzztransform.h"

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pngreader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace korvex;
using korvex::fuzz::check;

namespace {

std::uint32_t crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The file with every whole chunk's checksum made right: after the 8-byte
// signature, each chunk is a 4-byte length, a 4-byte type, its data and a
// 4-byte checksum of type and data.
std::string withRightChecksums(std::string file)
{
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file[i])); };
        const std::uint64_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (length > file.size() - at - 12)
            break;
        const std::size_t end = at + 8 + static_cast<std::size_t>(length);
        const std::uint32_t crc = crc32(std::string_view(file).substr(at + 4, 4 + static_cast<std::size_t>(length)));
        for (int i = 0; i < 4; ++i)
            file[end + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
        at = end + 4;
    }
    return file;
}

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

        fuzz::checkFittedLoad(file, kind, plain, static_cast<unsigned>(threshold));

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
    const std::string mended = withRightChecksums(raw);
    if (mended != raw)
        loadEveryWay(mended, threshold);
    return 0;
}
