#pragma once
// Loading a bitmap file as a screen, an area or an icon: the acceptance rules
// of the three load commands with their messages, and the reduction of an
// accepted picture to one bit per pixel.

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/loadkind.h"
#include "bitmapconv/onebitpicture.h"
#include "bitmapconv/picturelimits.h"
#include "bitmapconv/picturereader.h"
#include "bitmapconv/picturetransform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// How a load ended. Every outcome but Accepted is a refusal with the status
// message loadMessage() gives.
enum class LoadOutcome : std::uint8_t {
    Accepted,
    DeviceDependent, // "Device dependent bitmap!"
    BitmapTooBig,    // "Bitmap size is too big!" (screen, area)
    IconTooBig,      // "Icon size is too big!"
    NotScreen,       // "Doesn't look like GLCD screen :("
    NotArea,         // "Doesn't qualify as area :("
    NotIcon,         // "Doesn't qualify as icon :(" (an icon without pixels)
    ReadError,       // "Error reading file!"
};

// The status message of a refusal, exactly as the status line shows it; an
// empty text for Accepted (the status line then shows loadLine()).
std::u16string_view loadMessage(LoadOutcome outcome);

// The acceptance rules of a load kind, in their order: device-dependent
// picture; the size limit of 240 x 128 (width first, then height); for a
// screen a width of 102, 128, 160 or 240 and a height that is a multiple of 8;
// for an area a width of at least 1 and a height that is a multiple of 8.
// Last, a picture without pixels (width or height 0) is refused by every kind
// with that kind's shape message, so that no array of no bytes is made.
LoadOutcome acceptance(LoadKind kind, bool deviceDependent, std::int64_t width, std::int64_t height);

// Why a picture's size or shape is refused, in one line for the command line:
// its size and what the load kind takes, as in "the picture is 24 x 23; an
// area is 1 to 240 wide and 8, 16, ... 128 high".
// UTF-8: only the command line prints it (common/messages.h).
std::string sizeReason(LoadKind kind, std::int64_t width, std::int64_t height);

// One frame of an animation, as loaded: its number in the file (from 0), its
// delay in milliseconds as stored, and its picture.
struct LoadedFrame {
    std::size_t number = 0;
    std::uint32_t delayMs = 0;
    OneBitPicture picture;
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::ReadError;
    // Why the file is refused: for ReadError the format's failure kind, or
    // the system's reason (ioReason) when the file itself could not be read;
    // for every refusal the reason the command line prints after message().
    LoadFailure failure;
    // The size of the picture read (also for a refused picture), after the
    // transform when there is one: the size the load rules judged; 0 by 0
    // when the file cannot be read.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The accepted picture, one bit per pixel; empty after a refusal.
    OneBitPicture picture;
    // A photo that the pure-white rule made almost all ink (greyreduction.h).
    std::optional<GreyNote> greyNote;
    // Filled only by the loads of frames: the frames within the range, in
    // order (picture is then the first of them).
    std::vector<LoadedFrame> frames;
    // How many frames the file has (1 for a still picture), for every load
    // that reads the pixels.
    std::size_t frameCount = 1;

    bool accepted() const { return outcome == LoadOutcome::Accepted; }
    std::u16string_view message() const { return loadMessage(outcome); }
};

// Reads a file's bytes as a bitmap, or as a PNG picture when they begin with
// the PNG signature, and applies the acceptance rules of kind. Pixels are
// decoded only for an accepted picture, and reduced to one bit by reduction
// (by default the pure-white rule). A PNG pixel is first laid over white by
// its transparency. A transform (picturetransform.h) turns, mirrors and fits
// the picture before the rules judge it; a picture to fit that is larger
// than kMaxFitSourceSide on a side is refused as too big, with its reason.
LoadResult loadPicture(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction = {},
                       const PictureTransform& transform = {});

// The same for a file on disk, judged from its headers and its length before
// any pixel is read: only an accepted picture's colour table and rows (or, for
// a PNG, its whole file) are read, so a file of any size or claimed size costs
// the same little memory.
// A file that cannot be read (missing, a folder, no permission) gives
// ReadError with the system's reason in ioReason.
LoadResult loadPictureFile(const std::filesystem::path& path, LoadKind kind, const GreyReduction& reduction = {},
                           const PictureTransform& transform = {});

// The same, giving every frame of an animated picture within range in
// frames, each judged and reduced as the one picture is; a still picture
// is one frame. A range the file's frames do not cover is refused as a read
// error, with its reason.
LoadResult loadPictureFrames(std::string_view fileBytes, LoadKind kind, FrameRange range,
                             const GreyReduction& reduction = {}, const PictureTransform& transform = {});
LoadResult loadPictureFileFrames(const std::filesystem::path& path, LoadKind kind, FrameRange range,
                                 const GreyReduction& reduction = {}, const PictureTransform& transform = {});

// A picture read and judged once, kept as luminance after the transform, so
// that it can be reduced to one bit by any rule, as often as asked, without
// reading, decoding and fitting the file again (the page's threshold slider).
struct LuminanceLoad {
    LoadResult load; // its picture empty
    // load.width x load.height luminances, row by row from the top, for an
    // accepted picture; empty after a refusal.
    std::vector<std::uint32_t> luminance;
};

// loadPicture without the reduction.
LuminanceLoad loadLuminance(std::string_view fileBytes, LoadKind kind, const PictureTransform& transform = {});

// loadPictureFile without the reduction.
LuminanceLoad loadLuminanceFile(const std::filesystem::path& path, LoadKind kind,
                                const PictureTransform& transform = {});

// The load result that loadPicture (or loadPictureFile) gives for the same file, kind, transform
// and reduction.
LoadResult reduceLoaded(const LuminanceLoad& loaded, const GreyReduction& reduction);

// The status line after an accepted load: the file name (extension included),
// two spaces, then width "x" height, as in "logo.bmp  128x64".
std::u16string loadLine(std::u16string_view fileName, int width, int height);

} // namespace korvex
