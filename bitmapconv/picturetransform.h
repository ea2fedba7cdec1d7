#pragma once
// Turning, mirroring and fitting a picture before the load rules judge it:
// a stage between a reader's rows of luminance (greyreduction.h) and the
// reduction to one bit per pixel.
//
// The steps run in this order: rotate (clockwise), flip, fit. Fitting scales
// the turned and mirrored picture, keeping its aspect ratio, to the largest
// size that fits the chosen box, centres it there and pads the rest with
// white. The scaled picture's long side fills the box; its other side is the
// box's times the picture's ratio, rounded to the nearest whole pixel (half up)
// and at least 1. Of the padding, the left and top take half, rounded down;
// the right and bottom the rest.
//
// Scaling averages luminance by area: a source pixel and a result pixel are
// both squares of their own size on the same picture, and each source pixel
// counts in a result pixel with the area they share. The average is rounded
// down, so a result pixel is pure white (kWhiteLuminance) exactly when every
// source pixel it covers is pure white, and the pure-white rule keeps its
// meaning: any ink under a result pixel makes it ink. Thresholds and dithers
// then work on the averaged grey as on any other.

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/onebitpicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

enum class Rotation : std::uint8_t {
    None,
    Clockwise90,  // the top row becomes the right column
    Clockwise180,
    Clockwise270, // the top row becomes the left column, read upwards
};

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

struct PictureTransform {
    Rotation rotation = Rotation::None;
    bool flipHorizontal = false; // after rotation: left and right change places
    bool flipVertical = false;   // after rotation: top and bottom change places
    std::optional<PictureSize> fit; // the box to fit, each side at least 1

    bool identity() const { return rotation == Rotation::None && !flipHorizontal && !flipVertical && !fit; }
    friend bool operator==(const PictureTransform&, const PictureTransform&) = default;
};

// A picture to fit may be up to this many pixels on each side: enough for a
// photo, and no more than a few tens of megabytes while it is read.
constexpr std::int64_t kMaxFitSourceSide = 4096;

// The names on the command line and in the page: "90", "180", "270" degrees
// clockwise; "horizontal", "vertical"; a box "WxH" (or "WXH"), each side 1 to
// the most given. Nothing for any other text.
std::optional<Rotation> rotationNamed(std::string_view degrees);
std::optional<bool> flipIsHorizontal(std::string_view name); // true horizontal, false vertical
std::optional<PictureSize> boxNamed(std::string_view text, std::int64_t mostWidth, std::int64_t mostHeight);

// The size of what transform makes of a source of this size. A source
// without pixels is only turned: it stays without pixels.
PictureSize transformedSize(PictureSize source, const PictureTransform& transform);

// The largest source whose pixels are read for transform, judged before the
// load rules (which then judge the result): a picture to fit, up to
// kMaxFitSourceSide on each side; without fitting, the largest picture any
// load accepts (240 x 128), turned as the transform turns it.
PictureSize largestSource(const PictureTransform& transform);

// Why a source is larger than largestSource(transform) allows, in one line;
// empty when it is not.
std::string sourceTooLargeReason(PictureSize source, const PictureTransform& transform);

// The transform on a picture given as rows of luminance from the top: the
// result's rows, from the top, once the last source row is in. Memory is the
// result's size (at most a few times the largest accepted picture), whatever
// the source's.
class PictureTransformer {
public:
    // Throws std::invalid_argument for a source without pixels, or a box of
    // a side below 1.
    PictureTransformer(PictureSize source, const PictureTransform& transform);

    PictureSize size() const { return {outWidth_, outHeight_}; }

    // The next source row, source width luminances; throws
    // std::invalid_argument for a row of another length or beyond the last.
    void addRow(std::span<const std::uint32_t> luminance);

    // The result, row by row from the top; throws std::invalid_argument
    // before every source row is in.
    std::vector<std::uint32_t> finish() const;

private:
    // What one coordinate of the turned picture adds to the scaled one:
    // weights for the result coordinates first, first + 1, ...
    struct Spread {
        std::int64_t first = 0;
        std::size_t begin = 0; // into weights
        std::size_t count = 0;
    };
    static void spreadAxis(std::int64_t from, std::int64_t to, std::vector<Spread>& spreads,
                           std::vector<std::uint64_t>& weights);

    PictureSize source_;
    PictureTransform transform_;
    std::int64_t turnedWidth_ = 0;
    std::int64_t turnedHeight_ = 0;
    std::int64_t scaledWidth_ = 0;
    std::int64_t scaledHeight_ = 0;
    std::int64_t left_ = 0; // padding left of and above the scaled picture
    std::int64_t top_ = 0;
    std::int64_t outWidth_ = 0;
    std::int64_t outHeight_ = 0;
    std::int64_t rows_ = 0;
    std::vector<Spread> xSpreads_;
    std::vector<Spread> ySpreads_;
    std::vector<std::uint64_t> xWeights_;
    std::vector<std::uint64_t> yWeights_;
    std::vector<std::uint64_t> sums_; // scaledWidth_ x scaledHeight_ weighted sums
};

// The transform on a whole picture of width x height luminances, row by row
// from the top.
std::vector<std::uint32_t> transformLuminance(PictureSize source, std::span<const std::uint32_t> luminance,
                                              const PictureTransform& transform);

// The luminance of a picture fed as source rows, after the transform: with
// the identity each row is kept as it comes; otherwise the rows are
// transformed. The result is at most the largest accepted picture's size, so
// that it can be kept and reduced to one bit by any rule, as often as asked.
class TransformedLuminance {
public:
    TransformedLuminance(PictureSize source, const PictureTransform& transform);
    PictureSize size() const { return size_; }
    void addRow(std::span<const std::uint32_t> luminance);
    // The size() picture's luminance, row by row from the top; throws
    // std::invalid_argument before every source row is in.
    std::vector<std::uint32_t> finish();

private:
    PictureSize size_;
    std::optional<PictureTransformer> transformer_;
    std::vector<std::uint32_t> rows_; // the identity's rows as they come
};

} // namespace korvex
