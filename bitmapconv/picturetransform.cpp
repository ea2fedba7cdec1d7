/*
 * Parses the rotate, flip and box options, and carries a picture given as rows of luminance
 * through the turn, mirror and area-averaged fit. PictureTransformer works out every size and both
 * axes' weight tables once in its constructor. Each addRow then sends every source pixel to its
 * turned and mirrored place and adds its weighted value into sums_, which covers the scaled
 * picture. finish divides by the turned area and pads the box with white, and needs exactly source
 * height rows first, from the top. TransformedLuminance keeps the identity's rows as they come and
 * uses a transformer otherwise.
 */
#include "bitmapconv/picturetransform.h"

#include "bitmapconv/picturelimits.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace korvex {
namespace {

bool quarterTurn(Rotation rotation) { return rotation == Rotation::Clockwise90 || rotation == Rotation::Clockwise270; }

// The size after rotation: a quarter turn swaps the sides, so 100 x 50 turned by 90 is 50 x 100;
// flips never change it.
PictureSize turned(PictureSize size, Rotation rotation)
{
    return quarterTurn(rotation) ? PictureSize{size.height, size.width} : size;
}

// A whole number of decimal digits only, the whole text.
std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    std::int64_t value = 0;
    // At most 6 characters, so any accepted value is at most 999999.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus for a signed type but not a plus; the sign test turns both
    // away, and the end test refuses trailing text such as "12a".
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return value;
}

// The scaled size of a turned picture in the box: the side that meets the
// box fills it, the other keeps the ratio, rounded half up, at least 1.
PictureSize scaledInto(PictureSize picture, PictureSize box)
{
    // Rounds numerator / denominator half up, since (2n + d) / (2d) is floor(n/d + 1/2): n = 8, d
    // = 3 gives 19 / 6 = 3.
    const auto rounded = [](std::int64_t numerator, std::int64_t denominator) {
        return (2 * numerator + denominator) / (2 * denominator);
    };
    // picture.width / picture.height <= box.width / box.height: the height meets the box.
    if (picture.width * box.height <= picture.height * box.width)
        return {std::clamp<std::int64_t>(rounded(picture.width * box.height, picture.height), 1, box.width),
                box.height};
    // Otherwise the width meets the box: a 3 x 2 picture in a 4 x 4 box has 12 > 8, so it becomes
    // 4 x rounded(8, 3) = 4 x 3.
    return {box.width, std::clamp<std::int64_t>(rounded(picture.height * box.width, picture.width), 1, box.height)};
}

} // namespace

std::optional<Rotation> rotationNamed(std::string_view degrees)
{
    if (degrees == "90")
        return Rotation::Clockwise90;
    if (degrees == "180")
        return Rotation::Clockwise180;
    if (degrees == "270")
        return Rotation::Clockwise270;
    return std::nullopt;
}

std::optional<bool> flipIsHorizontal(std::string_view name)
{
    if (name == "horizontal")
        return true;
    if (name == "vertical")
        return false;
    return std::nullopt;
}

std::optional<PictureSize> boxNamed(std::string_view text, std::int64_t mostWidth, std::int64_t mostHeight)
{
    // The first x or X splits the text; any later one falls into the height, which then fails the
    // digit check.
    const std::size_t by = text.find_first_of("xX");
    if (by == std::string_view::npos)
        return std::nullopt;
    const auto width = wholeNumber(text.substr(0, by));
    const auto height = wholeNumber(text.substr(by + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > mostWidth || *height > mostHeight)
        return std::nullopt;
    return PictureSize{*width, *height};
}

PictureSize transformedSize(PictureSize source, const PictureTransform& transform)
{
    const PictureSize picture = turned(source, transform.rotation);
    // A box replaces the size only when the turned picture has pixels, and then the result is the
    // whole box, padding included.
    if (!transform.fit || picture.width < 1 || picture.height < 1)
        return picture;
    return *transform.fit;
}

PictureSize largestSource(const PictureTransform& transform)
{
    if (transform.fit)
        return {kMaxFitSourceSide, kMaxFitSourceSide};
    // Without a box the accepted maximum is turned too, so under a quarter turn a source as tall
    // as the largest width passes.
    return turned({kMaxPictureWidth, kMaxPictureHeight}, transform.rotation);
}

std::string sourceTooLargeReason(PictureSize source, const PictureTransform& transform)
{
    const PictureSize largest = largestSource(transform);
    // Without a box the reason is always empty, whatever the size; with one, a side over the limit
    // gives the reason.
    if (!transform.fit || (source.width <= largest.width && source.height <= largest.height))
        return {};
    return "the picture is " + std::to_string(source.width) + " x " + std::to_string(source.height)
           + "; a picture to fit is at most " + std::to_string(largest.width) + " x " + std::to_string(largest.height);
}

void PictureTransformer::spreadAxis(std::int64_t from, std::int64_t to, std::vector<Spread>& spreads,
                                    std::vector<std::uint64_t>& weights)
{
    // On an axis of from x to units, source pixel i spans [i to, (i + 1) to)
    // and result pixel j spans [j from, (j + 1) from): each result pixel's
    // weights add up to from.
    spreads.resize(static_cast<std::size_t>(from));
    for (std::int64_t i = 0; i < from; ++i) {
        const std::int64_t start = i * to;
        const std::int64_t end = start + to;
        Spread& spread = spreads[static_cast<std::size_t>(i)];
        // start / from is the result pixel holding the span's start, the first one it overlaps.
        spread.first = start / from;
        // All spreads append to one weights vector; begin and count mark this pixel's run in it.
        spread.begin = weights.size();
        // Each overlapped result pixel gets the shared length: for from 3, to 2, pixel 0 gives [2]
        // to result 0, pixel 1 gives [1, 1] to results 0 and 1, pixel 2 gives [2] to result 1, so
        // both results sum to 3.
        for (std::int64_t j = spread.first; j * from < end; ++j)
            weights.push_back(static_cast<std::uint64_t>(std::min(end, (j + 1) * from) - std::max(start, j * from)));
        spread.count = weights.size() - spread.begin;
    }
}

PictureTransformer::PictureTransformer(PictureSize source, const PictureTransform& transform)
    : source_(source), transform_(transform)
{
    if (source.width < 1 || source.height < 1)
        throw std::invalid_argument("a picture without pixels cannot be transformed");
    if (transform.fit && (transform.fit->width < 1 || transform.fit->height < 1))
        throw std::invalid_argument("a box to fit needs pixels");
    const PictureSize picture = turned(source, transform.rotation);
    turnedWidth_ = picture.width;
    turnedHeight_ = picture.height;
    // Without a box the scaled size is the turned one, so each spread maps pixel i to i alone with
    // weight from, and finish returns every value unchanged.
    const PictureSize scaled = transform.fit ? scaledInto(picture, *transform.fit) : picture;
    scaledWidth_ = scaled.width;
    scaledHeight_ = scaled.height;
    const PictureSize out = transformedSize(source, transform);
    outWidth_ = out.width;
    outHeight_ = out.height;
    // The odd padding pixel goes right or bottom: 64 x 32 in a 64 x 64 box gives left 0, top 16.
    left_ = (outWidth_ - scaledWidth_) / 2;
    top_ = (outHeight_ - scaledHeight_) / 2;
    spreadAxis(turnedWidth_, scaledWidth_, xSpreads_, xWeights_);
    spreadAxis(turnedHeight_, scaledHeight_, ySpreads_, yWeights_);
    sums_.assign(static_cast<std::size_t>(scaledWidth_ * scaledHeight_), 0);
}

void PictureTransformer::addRow(std::span<const std::uint32_t> luminance)
{
    if (rows_ >= source_.height || luminance.size() != static_cast<std::size_t>(source_.width))
        throw std::invalid_argument("one row of luminances expected");
    // rows_ counts the rows taken so far, so its value before the increment is this row's y.
    const std::int64_t y = rows_++;
    for (std::int64_t x = 0; x < source_.width; ++x) {
        std::int64_t turnedX = x;
        std::int64_t turnedY = y;
        switch (transform_.rotation) {
        case Rotation::None:
            break;
        case Rotation::Clockwise90:
            // Source row y becomes turned column H - 1 - y and column x becomes row x, so the top
            // row lands in the right column.
            turnedX = source_.height - 1 - y;
            turnedY = x;
            break;
        case Rotation::Clockwise180:
            turnedX = source_.width - 1 - x;
            turnedY = source_.height - 1 - y;
            break;
        case Rotation::Clockwise270:
            // Row y becomes column y and column x becomes row W - 1 - x, so the top row's left end
            // lands at the bottom of the left column.
            turnedX = y;
            turnedY = source_.width - 1 - x;
            break;
        }
        // Flips use the turned picture's sides, so they act after the rotation.
        if (transform_.flipHorizontal)
            turnedX = turnedWidth_ - 1 - turnedX;
        if (transform_.flipVertical)
            turnedY = turnedHeight_ - 1 - turnedY;
        const std::uint64_t value = luminance[static_cast<std::size_t>(x)];
        const Spread& across = xSpreads_[static_cast<std::size_t>(turnedX)];
        const Spread& down = ySpreads_[static_cast<std::size_t>(turnedY)];
        // The value is added to every result pixel it overlaps, weighted by the product of its
        // overlaps down and across; each result row's targets lie together from across.first.
        for (std::size_t b = 0; b < down.count; ++b) {
            const std::uint64_t rowWeight = yWeights_[down.begin + b] * value;
            std::uint64_t* sums = sums_.data() + static_cast<std::size_t>((down.first + static_cast<std::int64_t>(b)) * scaledWidth_ + across.first);
            for (std::size_t a = 0; a < across.count; ++a)
                sums[a] += xWeights_[across.begin + a] * rowWeight;
        }
    }
}

std::vector<std::uint32_t> PictureTransformer::finish() const
{
    if (rows_ != source_.height)
        throw std::invalid_argument("rows missing");
    // The output starts white so that the padding around the scaled picture stays white.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(outWidth_ * outHeight_), kWhiteLuminance);
    // Every result pixel's weights add up to the turned picture's area.
    const auto area = static_cast<std::uint64_t>(turnedWidth_ * turnedHeight_);
    // Copies each mean to its centred place, offset by left_ and top_; being const, finish can run
    // again with the same result.
    for (std::int64_t y = 0; y < scaledHeight_; ++y)
        for (std::int64_t x = 0; x < scaledWidth_; ++x)
            out[static_cast<std::size_t>((top_ + y) * outWidth_ + left_ + x)] =
                static_cast<std::uint32_t>(sums_[static_cast<std::size_t>(y * scaledWidth_ + x)] / area);
    return out;
}

std::vector<std::uint32_t> transformLuminance(PictureSize source, std::span<const std::uint32_t> luminance,
                                              const PictureTransform& transform)
{
    // Only the total count is checked here; a source with a zero side passes and is refused by the
    // transformer's constructor.
    if (source.width < 0 || source.height < 0 ||
        luminance.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height))
        throw std::invalid_argument("one luminance per pixel expected");
    PictureTransformer transformer(source, transform);
    const auto width = static_cast<std::size_t>(source.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(source.height); ++y)
        transformer.addRow(luminance.subspan(y * width, width));
    return transformer.finish();
}

TransformedLuminance::TransformedLuminance(PictureSize source, const PictureTransform& transform)
    : size_(transform.identity() ? source : transformedSize(source, transform))
{
    if (size_.width < 0 || size_.height < 0)
        throw std::invalid_argument("negative picture size");
    // The identity needs no transformer, so a source with a zero side is kept here, where a
    // transformer would refuse it.
    if (transform.identity())
        rows_.reserve(static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height));
    else
        transformer_.emplace(source, transform);
}

void TransformedLuminance::addRow(std::span<const std::uint32_t> luminance)
{
    if (transformer_) {
        transformer_->addRow(luminance);
        return;
    }
    const auto width = static_cast<std::size_t>(size_.width);
    // The identity path refuses a row that is not width long or that would take the values past
    // width x height.
    if (luminance.size() != width || rows_.size() + width > width * static_cast<std::size_t>(size_.height))
        throw std::invalid_argument("one row of luminances expected");
    rows_.insert(rows_.end(), luminance.begin(), luminance.end());
}

std::vector<std::uint32_t> TransformedLuminance::finish()
{
    if (transformer_)
        return transformer_->finish();
    if (rows_.size() != static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height))
        throw std::invalid_argument("rows missing");
    // The rows are moved out rather than copied.
    return std::move(rows_);
}

} // namespace korvex
