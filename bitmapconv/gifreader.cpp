/*
 * Reads GIF files into composed frames, in two stages. readGifHeader judges the signature and the
 * screen size from the first 13 bytes. readGifBlocks walks every block and records, for each
 * image, its descriptor, the file offsets of its colour table and LZW data, and the graphic
 * control before it. It enforces the frame and pixel limits without decoding anything. GifFrames
 * then decodes one frame per next() call into one shared screen, after undoing the frame before it
 * as its disposal asks. Every stored offset points into the bytes that readGifBlocks read, so
 * GifFrames must be given those same bytes.
 */
#include "bitmapconv/gifreader.h"

#include <algorithm>
#include <array>

namespace korvex {
namespace {

constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImage = 0x2C;
constexpr unsigned char kTrailer = 0x3B;
constexpr unsigned char kGraphicControl = 0xF9;
constexpr std::size_t kDescriptorSize = 9; // after the 0x2C: left, top, width, height, flags
constexpr unsigned kMaxCodes = 4096;       // LZW codes are at most 12 bits

// Low byte first: the bytes 0x40 0x01 give 320. Callers check that offset + 1 is inside the file.
std::uint16_t littleEndian16(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The unsigned char cast keeps bytes of 0x80 and above from turning negative.
unsigned byteAt(std::string_view bytes, std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

// Entries of a colour table whose flags byte has the table bit: 2 to 256.
std::size_t tableSize(unsigned flags) { return std::size_t{2} << (flags & 7u); }

// The frames are cleared, so a failed GifFile never lists frames. A frame of -1 marks a failure
// outside any image.
GifFile failed(GifFile gif, GifFailure failure, std::int64_t frame = -1)
{
    gif.failure = failure;
    gif.failedFrame = frame;
    gif.frames.clear();
    return gif;
}

// Reads the sub-blocks from offset: the offset after their terminator, or 0
// when the file ends before it.
std::size_t skipSubBlocks(std::string_view file, std::size_t offset)
{
    // A length byte whose block runs past the end also leaves the loop and gives 0. For the bytes
    // 3, a, b, c, 0 at offset 100 the result is 105. Since a success is always at least offset +
    // 1, 0 cannot be a real result.
    while (offset < file.size()) {
        const std::size_t length = byteAt(file, offset);
        if (length == 0)
            return offset + 1;
        offset += 1 + length;
    }
    return 0;
}

GifDisposal disposalOf(unsigned method)
{
    switch (method) {
    case 2:
        return GifDisposal::Background;
    case 3:
    case 4: // what some encoders write for "previous"; browsers take it so
        return GifDisposal::Previous;
    default:
        return GifDisposal::Keep;
    }
}

// The bits of the LZW data, least significant first, across its sub-blocks.
class CodeReader {
public:
    // offset is the first sub-block's length byte, just after the LZW minimum code size.
    CodeReader(std::string_view file, std::size_t offset) : file_(file), offset_(offset) {}

    // False when the sub-blocks end before width more bits.
    bool read(unsigned width, unsigned& code)
    {
        // When a sub-block is used up, the next length byte is read. A length of 0, the
        // terminator, means the data has ended.
        while (bits_ < width) {
            if (left_ == 0) {
                if (offset_ >= file_.size() || byteAt(file_, offset_) == 0)
                    return false;
                left_ = byteAt(file_, offset_++);
            }
            // New bytes go above the bits still held, least significant first. At most 11 bits are
            // held before a byte is added, so 32 bits never overflow.
            buffer_ |= std::uint32_t{byteAt(file_, offset_++)} << bits_;
            bits_ += 8;
            --left_;
        }
        // The low width bits are the code. Width 3 over the byte 0b10110101 gives 5 and keeps
        // 0b10110, 5 bits.
        code = buffer_ & ((1u << width) - 1u);
        buffer_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    std::string_view file_;
    std::size_t offset_;
    std::size_t left_ = 0; // bytes left in the current sub-block
    // Bits read but not yet returned; bits_ counts them.
    std::uint32_t buffer_ = 0;
    unsigned bits_ = 0;
};

// The row of the screen that the n-th row of an interlaced image goes to:
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::int64_t interlacedRow(std::int64_t n, std::int64_t height)
{
    // Height 10: pass 0 has rows 0 and 8, pass 1 row 4, pass 2 rows 2 and 6, pass 3 rows 1, 3, 5,
    // 7, 9. So n = 3 takes 2, then 1, leaves 0 in pass 2 and gives row 2.
    constexpr std::array<std::array<std::int64_t, 2>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes) {
        // A pass that starts at or below the last row has no rows. At height 1 only pass 0 counts.
        const std::int64_t rows = start < height ? (height - start + step - 1) / step : 0;
        if (n < rows)
            return start + n * step;
        n -= rows;
    }
    return height; // not reached for n < height
}

} // namespace

std::string_view gifFailureText(GifFailure failure)
{
    switch (failure) {
    case GifFailure::None:
        return {};
    case GifFailure::NoSignature:
        return "the file does not begin with the GIF signature";
    case GifFailure::Cut:
        return "the file is cut short";
    case GifFailure::EmptyScreen:
        return "the logical screen is 0 pixels wide or high";
    case GifFailure::UnknownBlock:
        return "a block of an unknown kind comes before the first image";
    case GifFailure::NoFrame:
        return "the file holds no image";
    case GifFailure::NoColourTable:
        return "an image has no colour table";
    case GifFailure::BadCodeSize:
        return "an image's LZW code size is not 1 to 11";
    case GifFailure::BadCode:
        return "an image's LZW data holds a code that is not defined yet";
    case GifFailure::PixelsCut:
        return "an image's LZW data ends before its last pixel";
    case GifFailure::TooManyFrames:
        return "the file has more than 1000 images";
    case GifFailure::TooManyPixels:
        return "the images have more than 64 Mi pixels together";
    }
    // Reached only for a value outside the enum.
    return {};
}

bool isGif(std::string_view file)
{
    // substr at 0 never throws; on a shorter file it is shorter than 6 and compares unequal.
    return file.substr(0, 6) == "GIF87a" || file.substr(0, 6) == "GIF89a";
}

GifFile readGifHeader(std::string_view file)
{
    GifFile gif;
    // The signature is checked before the length, so a GIF signature in a 6 to 12 byte file gives
    // Cut.
    if (!isGif(file))
        return failed(gif, GifFailure::NoSignature);
    if (file.size() < kGifHeadSize)
        return failed(gif, GifFailure::Cut);
    gif.width = littleEndian16(file, 6);
    gif.height = littleEndian16(file, 8);
    if (gif.width == 0 || gif.height == 0)
        return failed(gif, GifFailure::EmptyScreen);
    return gif;
}

GifFile readGifBlocks(std::string_view file)
{
    GifFile gif = readGifHeader(file);
    if (gif.failure != GifFailure::None)
        return gif;
    std::size_t offset = kGifHeadSize;
    // Flags byte 10, top bit: a global table follows, with tableSize entries. Flags 0x87 mean 256
    // entries, 768 bytes.
    if (const unsigned flags = byteAt(file, 10); (flags & 0x80u) != 0) {
        const std::size_t entries = tableSize(flags);
        // offset is 13 and the file has at least 13 bytes, so the subtraction cannot wrap.
        if (file.size() - offset < 3 * entries)
            return failed(gif, GifFailure::Cut);
        for (std::size_t i = 0; i < entries; ++i, offset += 3)
            gif.globalTable.push_back({static_cast<std::uint8_t>(file[offset]), static_cast<std::uint8_t>(file[offset + 1]),
                                       static_cast<std::uint8_t>(file[offset + 2])});
    }
    const auto frameCount = [&] { return static_cast<std::int64_t>(gif.frames.size()); };
    const std::uint64_t screenPixels = static_cast<std::uint64_t>(gif.width) * static_cast<std::uint64_t>(gif.height);
    std::uint64_t pixels = 0;
    GifFrameInfo next; // the graphic control of the next image
    bool ended = false; // by the trailer, or what browsers take for it
    while (offset < file.size() && !ended) {
        const unsigned introducer = byteAt(file, offset++);
        if (introducer == kTrailer) {
            ended = true;
            break;
        }
        if (introducer == kExtension) {
            if (offset >= file.size())
                return failed(gif, GifFailure::Cut);
            const unsigned label = byteAt(file, offset++);
            // A graphic control extension: one sub-block of 4 bytes (flags,
            // delay in hundredths of a second, transparent index).
            if (label == kGraphicControl && file.size() - offset >= 5 && byteAt(file, offset) == 4) {
                // In the control's flags, bits 2 to 4 are the disposal method and bit 0 marks a
                // transparent index. A stored delay of 5 hundredths becomes 50 ms. A control that
                // is not one 4-byte sub-block is skipped unread.
                const unsigned flags = byteAt(file, offset + 1);
                next.disposal = disposalOf((flags >> 2) & 7u);
                next.delayMs = std::uint32_t{littleEndian16(file, offset + 2)} * 10;
                next.transparentIndex = (flags & 1u) != 0 ? static_cast<int>(byteAt(file, offset + 4)) : -1;
            }
            // offset still points at the first sub-block's length byte, so the whole extension is
            // skipped, control data included.
            offset = skipSubBlocks(file, offset);
            if (offset == 0)
                return failed(gif, GifFailure::Cut);
            continue;
        }
        if (introducer != kImage) {
            // Browsers take what follows the images for the trailer.
            if (!gif.frames.empty()) {
                ended = true;
                break;
            }
            return failed(gif, GifFailure::UnknownBlock);
        }
        // Checked before the next image is read, so exactly kMaxGifFrames images followed by the
        // trailer are accepted.
        if (gif.frames.size() == kMaxGifFrames)
            return failed(gif, GifFailure::TooManyFrames);
        // The image's position from 0, reported as failedFrame.
        const std::int64_t index = frameCount();
        if (file.size() - offset < kDescriptorSize)
            return failed(gif, GifFailure::Cut, index);
        GifFrameInfo frame = next;
        next = {};
        frame.left = littleEndian16(file, offset);
        frame.top = littleEndian16(file, offset + 2);
        frame.width = littleEndian16(file, offset + 4);
        frame.height = littleEndian16(file, offset + 6);
        const unsigned flags = byteAt(file, offset + 8);
        frame.interlaced = (flags & 0x40u) != 0;
        offset += kDescriptorSize;
        if ((flags & 0x80u) != 0) {
            // Only the offset is kept; decodeFrame reads the colours. It is at least 22, so 0 can
            // mean "no local table".
            frame.localTable = offset;
            frame.localTableSize = tableSize(flags);
            if (file.size() - offset < 3 * frame.localTableSize)
                return failed(gif, GifFailure::Cut, index);
            offset += 3 * frame.localTableSize;
        } else if (gif.globalTable.empty()) {
            return failed(gif, GifFailure::NoColourTable, index);
        }
        // Each image counts its own area plus one whole screen for composing it. A 240 x 128
        // screen with full-screen images costs 61,440 per frame; 1000 frames make 61,440,000,
        // under 64 Mi (67,108,864).
        pixels += static_cast<std::uint64_t>(frame.width * frame.height) + screenPixels;
        if (pixels > kMaxGifPixels)
            return failed(gif, GifFailure::TooManyPixels);
        if (offset >= file.size())
            return failed(gif, GifFailure::Cut, index);
        // Sizes 1 to 11 keep the first code width, size + 1, at most 12 bits. A 12-bit width is
        // the widest kMaxCodes holds.
        if (const unsigned codeSize = byteAt(file, offset); codeSize < 1 || codeSize > 11)
            return failed(gif, GifFailure::BadCodeSize, index);
        // The code size byte is skipped with the data, since skipSubBlocks starts at offset + 1.
        frame.data = offset;
        offset = skipSubBlocks(file, offset + 1);
        if (offset == 0)
            return failed(gif, GifFailure::Cut, index);
        gif.frames.push_back(frame);
    }
    // Running out of bytes after at least one image is accepted. Running out with none is Cut; a
    // trailer with none is NoFrame.
    if (gif.frames.empty())
        return failed(gif, ended ? GifFailure::NoFrame : GifFailure::Cut);
    return gif;
}

std::string gifFailureReason(const GifFile& gif)
{
    std::string reason(gifFailureText(gif.failure));
    if (gif.failedFrame >= 0)
        reason += " (image " + std::to_string(gif.failedFrame + 1) + ")";
    return reason;
}

// The screen starts all white. gif is held by reference, so the GifFile must outlive this object
// too.
GifFrames::GifFrames(std::string_view file, const GifFile& gif)
    : file_(file), gif_(gif),
      screen_(static_cast<std::size_t>(gif.width * gif.height), GifColour{255, 255, 255})
{
}

GifFailure GifFrames::next()
{
    // A frame's disposal is applied only at the start of the next call. So screen() after next()
    // still shows the frame as drawn.
    if (next_ > 0) {
        // The disposal of the frame shown before.
        const GifFrameInfo& shown = gif_.frames[next_ - 1];
        if (shown.disposal == GifDisposal::Previous) {
            screen_.swap(saved_);
        } else if (shown.disposal == GifDisposal::Background) {
            // Only the part of the frame's rectangle inside the screen is cleared.
            const std::int64_t right = std::min(shown.left + shown.width, gif_.width);
            const std::int64_t bottom = std::min(shown.top + shown.height, gif_.height);
            for (std::int64_t y = shown.top; y < bottom; ++y)
                for (std::int64_t x = shown.left; x < right; ++x)
                    screen_[static_cast<std::size_t>(y * gif_.width + x)] = GifColour{255, 255, 255};
        }
    }
    // Each call takes the next entry of gif_.frames, so next() is called once per frame, in order.
    const GifFrameInfo& frame = gif_.frames[next_++];
    // Saved before drawing, so the next call can undo this frame.
    if (frame.disposal == GifDisposal::Previous)
        saved_ = screen_;
    return decodeFrame(frame);
}

GifFailure GifFrames::decodeFrame(const GifFrameInfo& frame)
{
    // The frame's colours; an index beyond its table is black, as browsers
    // show it.
    std::array<GifColour, 256> colours{};
    // An entry past the table's size keeps its zero value, which is black. The global table has at
    // most 256 entries, so its copy fits.
    if (frame.localTable != 0) {
        for (std::size_t i = 0; i < frame.localTableSize; ++i) {
            const std::size_t at = frame.localTable + 3 * i;
            colours[i] = {static_cast<std::uint8_t>(file_[at]), static_cast<std::uint8_t>(file_[at + 1]),
                          static_cast<std::uint8_t>(file_[at + 2])};
        }
    } else {
        std::copy(gif_.globalTable.begin(), gif_.globalTable.end(), colours.begin());
    }

    // A frame of zero width or height reads no data and returns None. put is never called, so it
    // never divides by zero.
    const std::int64_t pixelCount = frame.width * frame.height;
    std::int64_t pixel = 0; // pixels given so far
    std::int64_t screenRow = -1;
    // put fills pixel after pixel in data order. It works out the screen row once at the start of
    // each image row, through the interlace order when set.
    const auto put = [&](unsigned index) {
        const std::int64_t x = pixel % frame.width;
        if (x == 0) {
            const std::int64_t n = pixel / frame.width;
            screenRow = frame.top + (frame.interlaced ? interlacedRow(n, frame.height) : n);
        }
        ++pixel;
        const std::int64_t screenX = frame.left + x;
        // Transparent pixels leave the screen as it was. Pixels right of or below the screen are
        // dropped. left and top come from 16-bit fields, so they are never negative.
        if (static_cast<int>(index) == frame.transparentIndex || screenX >= gif_.width || screenRow >= gif_.height)
            return;
        screen_[static_cast<std::size_t>(screenRow * gif_.width + screenX)] = colours[index];
    };

    const unsigned codeSize = byteAt(file_, frame.data);
    // For code size 2: clear is 4, end is 5, the first new code is 6, and codes start 3 bits wide.
    const unsigned clear = 1u << codeSize;
    const unsigned end = clear + 1;
    // Each code's string: the code before it and its last index.
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{}; // the string's first index
    // A string is at most kMaxCodes indices long; one more slot holds the first index added for a
    // pending code.
    std::array<std::uint8_t, kMaxCodes + 1> stack{}; // a string and the index of a pending code
    // Codes below clear are single indices, each its own first index.
    for (unsigned c = 0; c < clear; ++c) {
        suffix[c] = static_cast<std::uint8_t>(c);
        first[c] = static_cast<std::uint8_t>(c);
    }
    unsigned width = codeSize + 1;
    unsigned nextCode = end + 1;
    int previous = -1;
    CodeReader reader(file_, frame.data + 1);
    unsigned code = 0;
    while (pixel < pixelCount) {
        // An end code, or data that runs out before the last pixel, both count as cut pixels.
        if (!reader.read(width, code) || code == end)
            return GifFailure::PixelsCut;
        if (code == clear) {
            width = codeSize + 1;
            nextCode = end + 1;
            previous = -1;
            continue;
        }
        // A code past the next free one is undefined. So is the next free one right after a clear,
        // when there is no previous string to build it from.
        if (code > nextCode || (code == nextCode && previous < 0))
            return GifFailure::BadCode;
        // A code one beyond the table is the previous string and its own first index.
        const bool pending = code == nextCode;
        std::size_t depth = 0;
        if (pending)
            stack[depth++] = first[static_cast<unsigned>(previous)];
        // The prefix chain is walked back to a root index, pushing each suffix. Popping the stack
        // then gives the string in order.
        for (unsigned c = pending ? static_cast<unsigned>(previous) : code;; c = prefix[c]) {
            stack[depth++] = suffix[c];
            if (c < clear)
                break;
        }
        // The bottom of the stack is the string's first index, the one the new table entry ends
        // with.
        const std::uint8_t head = stack[depth - 1];
        // Indices past the frame's last pixel are dropped.
        while (depth > 0 && pixel < pixelCount)
            put(stack[--depth]);
        // The new entry is the previous string plus this string's first index. At 4096 entries
        // nothing more is added until a clear.
        if (previous >= 0 && nextCode < kMaxCodes) {
            prefix[nextCode] = static_cast<std::uint16_t>(previous);
            suffix[nextCode] = head;
            first[nextCode] = first[static_cast<unsigned>(previous)];
            ++nextCode;
            // The width grows once the next code needs one more bit. At width 3, nextCode reaching
            // 8 gives width 4; it stops at 12.
            if (nextCode == (1u << width) && width < 12)
                ++width;
        }
        previous = static_cast<int>(code);
    }
    return GifFailure::None;
}

} // namespace korvex
