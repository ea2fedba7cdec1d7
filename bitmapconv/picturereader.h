#pragma once
// The seam between loading a picture and the picture formats.
//
// The format is found once, from the file's first bytes (pictureformats.h).
// Its reader judges the file from those bytes and the file's length alone and
// gives its facts: the size, whether its pixels can be read here, or the
// failure with its reason. Only for a picture that the load accepts does it
// read the rest of the file and give the luminance (greyreduction.h) of its
// pixels, one row at a time, into the one GreyReducer.

#include "common/fileio.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace korvex {

// Why a file could not be read: the reader's failure kind (a value of the
// reader's own enum of failures, whose type says the format that judged the
// file) and the reason in one line. Without a kind no reader failed: the
// file itself could not be read (ioReason), or the load refused a readable
// picture (reason only).
struct LoadFailure {
    // The system's reason when the file itself could not be read.
    std::string ioReason;
    // Why the file is refused, in one line for the command line ("the file is
    // cut short: ..."); the windows show only the load message.
    // UTF-8: only the command line prints it (common/messages.h).
    std::string reason;

    // The reader's failure kind: a value of its enum F of failures.
    template <typename F>
    void setKind(F failure)
    {
        kindType_ = typeid(F);
        kindValue_ = static_cast<int>(failure);
    }
    // The failure kind of the reader whose enum of failures is F, F::None
    // when another reader failed or none did.
    template <typename F>
    F as() const
    {
        return kindType_ == typeid(F) ? static_cast<F>(kindValue_) : F::None;
    }
    bool readerFailed() const { return kindType_ != typeid(void); }

private:
    std::type_index kindType_ = typeid(void);
    int kindValue_ = 0;
};

// Reads length bytes of the file from offset into bytes (fewer where it ends).
using PartReader = std::function<IoResult(std::uint64_t offset, std::size_t length, std::string& bytes)>;

using LuminanceRows = std::function<void(std::span<const std::uint32_t>)>;
// Told before the rows of each frame that is given: its number in the file
// (from 0) and its delay in milliseconds as stored.
using FrameStart = std::function<void(std::size_t number, std::uint32_t delayMs)>;

// The frames of an animation to give, by their numbers from 0, both
// included; the last is clamped to the file's last frame only when it is
// kAllFrames.
struct FrameRange {
    static constexpr std::size_t kAllFrames = static_cast<std::size_t>(-1);
    std::size_t first = 0;
    std::size_t last = kAllFrames;
};

// One file, judged by its format's reader from its first bytes.
class PictureReader {
public:
    virtual ~PictureReader() = default;

    // A failure of the header, with its reason; readerFailed() is false when
    // the header can be read.
    const LoadFailure& failure() const { return failure_; }
    // The picture's size in pixels (also of a picture that is refused); 0 by
    // 0 when the header cannot be read.
    std::int64_t width() const { return width_; }
    std::int64_t height() const { return height_; }
    // A picture whose pixels cannot be read here (a run-length coded bitmap,
    // an empty file), and why.
    bool deviceDependent() const { return deviceDependent_; }

    // Reads the rest of the file through readPart and gives the luminance of
    // each pixel to rows, one row of width() at a time from the top. Only
    // for a readable picture within the largest size the reader was made for
    // that is not device dependent. Returns the failure; readerFailed() and ioReason are empty
    // when every row was given.
    virtual LoadFailure readRows(const PartReader& readPart, const LuminanceRows& rows) = 0;
    // The same for every frame of an animation within range, each announced
    // to start before its rows; how many frames the file has goes to
    // frameCount. A still picture is frame 0 with no delay; a range that
    // begins or ends past the file's last frame is a failure with its reason
    // (std::monostate kind).
    virtual LoadFailure readFrames(const PartReader& readPart, FrameRange range, const FrameStart& start,
                                   const LuminanceRows& rows, std::size_t& frameCount);

protected:
    LoadFailure failure_;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    bool deviceDependent_ = false;
};

} // namespace korvex
