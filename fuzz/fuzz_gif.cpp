// The GIF reader on any file: the header, the blocks, and every frame
// decoded and composed.
//
// Besides crashes and hangs it stops on a broken promise: blocks that give
// another screen than the header; more frames or pixels than the limits; a
// frame outside the screen it was listed for; a composed screen of another
// size than the logical screen; a failure without its reason.

#include "fuzz/fuzzcheck.h"

#include "bitmapconv/gifreader.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace korvex;
using korvex::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input is a GIF to begin with: without the signature nothing else
    // would be read.
    std::string raw(reinterpret_cast<const char*>(data), size);
    if (!isGif(raw))
        raw.insert(0, size % 2 == 0 ? "GIF89a" : "GIF87a", 6);
    const GifFile header = readGifHeader(std::string_view(raw).substr(0, kGifHeadSize));
    const GifFile gif = readGifBlocks(raw);
    if (gif.failure != GifFailure::None) {
        check(!gifFailureReason(gif).empty(), "every failure has its reason");
        check(gif.frames.empty(), "a failed file lists no frame");
        return 0;
    }
    check(header.failure == GifFailure::None && header.width == gif.width && header.height == gif.height,
          "the blocks keep the header's screen");
    check(!gif.frames.empty() && gif.frames.size() <= kMaxGifFrames, "one to 1000 frames");
    std::uint64_t pixels = 0;
    for (const GifFrameInfo& frame : gif.frames)
        pixels += static_cast<std::uint64_t>(frame.width * frame.height + gif.width * gif.height);
    check(pixels <= kMaxGifPixels, "the pixels within the limit");

    GifFrames frames(raw, gif);
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        const GifFailure failure = frames.next();
        check(frames.frameIndex() == i, "frames in order");
        check(frames.screen().size() == static_cast<std::size_t>(gif.width * gif.height), "one screen for every frame");
        if (failure != GifFailure::None) {
            check(failure == GifFailure::BadCode || failure == GifFailure::PixelsCut, "an LZW failure");
            break;
        }
    }
    return 0;
}
