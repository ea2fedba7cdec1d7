#pragma once
// Our reading of GIF files, 87a and 89a: every frame composed as a browser
// shows it.
//
// A GIF file is a 6-byte signature, the 7-byte logical screen descriptor
// (width, height, flags, background index, aspect) and its global colour
// table, then blocks: extensions (0x21, a label and sub-blocks), images
// (0x2C, a 9-byte descriptor, a local colour table, the LZW minimum code
// size and the LZW data in sub-blocks) and the trailer (0x3B). A sub-block is
// a length byte and that many bytes; a length of 0 ends them.
//
// A GIF file is untrusted input. The screen's size is judged from the first
// 13 bytes alone (readGifHeader), before any other block is read. For an
// accepted size, readGifBlocks walks every block, listing the frames without
// decoding them, so that a file of too many frames or pixels is refused
// before any pixel is decoded; GifFrames then decodes and composes one frame
// after another into one screen, holding no more than the screen (twice for
// a frame disposed to the previous picture).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// Why a file is not a readable GIF: one kind per fault, each with one short
// text in gifFailureText().
enum class GifFailure : std::uint8_t {
    None,
    NoSignature,    // does not begin with "GIF87a" or "GIF89a"
    Cut,            // the file ends inside a block, before the last frame's data ends
    EmptyScreen,    // the logical screen is 0 pixels wide or high
    UnknownBlock,   // before the first image, a block begins with a byte that is no extension, image or trailer
    NoFrame,        // no image before the trailer
    NoColourTable,  // an image has neither a local nor a global colour table
    BadCodeSize,    // the LZW minimum code size is not 1 to 11
    BadCode,        // an LZW code that the table does not hold yet
    PixelsCut,      // the LZW data ends before the image's last pixel
    TooManyFrames,  // more than kMaxGifFrames images
    TooManyPixels,  // more than kMaxGifPixels pixels in the frames together
};

// The short text of a failure kind; an empty text for GifFailure::None.
// UTF-8: only the command line prints it (common/messages.h).
std::string_view gifFailureText(GifFailure failure);

// Whether the bytes begin with "GIF87a" or "GIF89a".
bool isGif(std::string_view file);

// The signature and the logical screen descriptor: enough to judge a file.
constexpr std::size_t kGifHeadSize = 13;

// The most frames a file may have, and the most pixels that its images and
// its composed frames may have together (64 Mi: 1,000 frames of 240 x 128 are
// 30 Mi), so that a file's decoding costs bounded time and memory.
constexpr std::size_t kMaxGifFrames = 1000;
constexpr std::uint64_t kMaxGifPixels = std::uint64_t{64} << 20;

// What a browser does after showing a frame, before the next one is drawn.
enum class GifDisposal : std::uint8_t {
    Keep,       // 0, 1 and 5 to 7: the frame stays
    Background, // 2: the frame's rectangle is cleared (to white here)
    Previous,   // 3 and 4: the screen goes back to what it was before the frame
};

struct GifColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// One image of a file with the graphic control extension before it.
struct GifFrameInfo {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool interlaced = false;
    std::size_t localTable = 0;      // offset of the local colour table in the file, 0 without
    std::size_t localTableSize = 0;  // entries: 2 to 256
    std::size_t data = 0;            // offset of the LZW minimum code size
    std::uint32_t delayMs = 0;       // as stored (hundredths of a second), in milliseconds
    GifDisposal disposal = GifDisposal::Keep;
    int transparentIndex = -1;       // -1 when every index is opaque
};

// What a file's blocks hold, as far as its frames need it.
struct GifFile {
    GifFailure failure = GifFailure::None;
    // The frame at fault (from 0) for a failure inside a frame; -1 otherwise.
    std::int64_t failedFrame = -1;
    std::int64_t width = 0;  // logical screen: 1 to 65535
    std::int64_t height = 0;
    std::vector<GifColour> globalTable;
    std::vector<GifFrameInfo> frames;
};

// Reads the signature and the logical screen descriptor: the screen's size,
// or the failure. Needs only the first kGifHeadSize bytes.
GifFile readGifHeader(std::string_view file);

// Reads the whole file's blocks up to the trailer: the frames, or the
// failure. Checks the limits of frames and pixels. As browsers do, it
// forgives a file that ends after a whole image without the trailer, and
// takes a byte after an image that begins no block for the trailer.
GifFile readGifBlocks(std::string_view file);

// The failure's reason for the command line: its text, naming the frame at
// fault where there is one.
std::string gifFailureReason(const GifFile& gif);

// Decodes and composes the frames of a file that readGifBlocks read without
// failure, one after another, each as a browser shows it over white: drawn
// over the screen that the frames before it left (after their disposal),
// its transparent pixels leaving the screen as it was, its part outside the
// screen cut off; what no frame has drawn is white. The bytes must outlive
// it.
class GifFrames {
public:
    GifFrames(std::string_view file, const GifFile& gif);

    // Composes the next frame; its pixels are then screen(), row by row.
    // Returns the failure of its LZW data (the screen is then undefined).
    GifFailure next();
    std::size_t frameIndex() const { return next_ - 1; }
    // The composed screen: width x height colours, rows from the top.
    std::span<const GifColour> screen() const { return screen_; }

private:
    GifFailure decodeFrame(const GifFrameInfo& frame);

    std::string_view file_;
    const GifFile& gif_;
    std::size_t next_ = 0;
    std::vector<GifColour> screen_;
    std::vector<GifColour> saved_; // the screen before a frame disposed to the previous one
    std::vector<std::uint8_t> indices_;
};

} // namespace korvex
