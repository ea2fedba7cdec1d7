/*
 * Turns rows of luminance into a one-bit ink picture, by one of four rules. GreyReducer takes rows
 * through addRow, top to bottom, and finish hands over the finished ink. reduceLuminance feeds a
 * whole picture through it row by row. The two error-diffusion rules carry each pixel's error to
 * later pixels in a ring of three error rows. greyNote tells when the pure-white rule inked much
 * of a picture of many grey levels. The name functions map rules to and from their command-line
 * names.
 */
#include "bitmapconv/greyreduction.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace korvex {
namespace {

// Error diffusion keeps the error of three rows: the current one and the two
// below it (Atkinson reaches two rows down), each with two spare columns on
// either side for the error that falls off the picture's edges.
constexpr std::size_t kSpare = 2;

} // namespace

std::string_view greyRuleName(GreyRule rule)
{
    switch (rule) {
    case GreyRule::PureWhite:
        return "white";
    case GreyRule::Threshold:
        return "threshold";
    case GreyRule::FloydSteinberg:
        return "floyd-steinberg";
    case GreyRule::Atkinson:
        return "atkinson";
    }
    // Reached only for a value outside the enum.
    return "white";
}

// An exact, case-sensitive match against each rule in kGreyRules; any other name gives nullopt.
std::optional<GreyRule> greyRuleNamed(std::string_view name)
{
    for (const GreyRule rule : kGreyRules)
        if (greyRuleName(rule) == name)
            return rule;
    return std::nullopt;
}

// "white" and "threshold" are valid names but no dither rule, so they give nullopt here.
std::optional<GreyRule> ditherRuleNamed(std::string_view name)
{
    const std::optional<GreyRule> rule = greyRuleNamed(name);
    if (rule == GreyRule::FloydSteinberg || rule == GreyRule::Atkinson)
        return rule;
    return std::nullopt;
}

// Only the diffusion rules get an error buffer: three rows of width + 4 entries, 312 for width
// 100.
GreyReducer::GreyReducer(int width, int height, const GreyReduction& reduction)
    : width_(width), height_(height), reduction_(reduction)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("negative picture size");
    // One byte per pixel: 1 is ink, 0 is background.
    ink_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (reduction.rule == GreyRule::FloydSteinberg || reduction.rule == GreyRule::Atkinson)
        error_.assign(3 * (static_cast<std::size_t>(width) + 2 * kSpare), 0);
}

void GreyReducer::addRow(std::span<const std::uint32_t> luminance)
{
    // Checked before rows_ grows, so a rejected row is not counted.
    if (rows_ >= height_ || luminance.size() != static_cast<std::size_t>(width_))
        throw std::invalid_argument("one row of luminances expected");
    const int y = rows_++;
    std::uint8_t* ink = ink_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    switch (reduction_.rule) {
    case GreyRule::PureWhite:
        for (std::size_t x = 0; x < luminance.size(); ++x)
            ink[x] = luminance[x] < kWhiteLuminance ? 1 : 0;
        return;
    case GreyRule::Threshold: {
        // The threshold is clamped to 0 to 255 before thresholdLuminance turns it into a
        // luminance.
        const std::uint32_t below = thresholdLuminance(std::clamp(reduction_.threshold, 0, 255));
        for (std::size_t x = 0; x < luminance.size(); ++x)
            ink[x] = luminance[x] < below ? 1 : 0;
        return;
    }
    case GreyRule::FloydSteinberg:
    case GreyRule::Atkinson:
        break;
    }

    constexpr std::int64_t white = kWhiteLuminance;
    // Pixels at or above half of white become background.
    constexpr std::int64_t half = white / 2;
    const std::size_t stride = static_cast<std::size_t>(width_) + 2 * kSpare;
    // Row r uses buffer r % 3. The pointer starts kSpare entries in, so indices -2 to width + 1
    // stay inside the buffer.
    const auto errorRow = [&](int row) { return error_.data() + static_cast<std::size_t>(row % 3) * stride + kSpare; };
    // current already holds the error that rows y - 2 and y - 1 sent to row y.
    std::int64_t* current = errorRow(y);
    std::int64_t* next = errorRow(y + 1);
    std::int64_t* after = errorRow(y + 2);
    // Row y + 2 reuses the buffer of row y - 1, which is finished.
    std::fill(after - kSpare, after - kSpare + stride, 0);
    for (int x = 0; x < width_; ++x) {
        // Carried error can push value below 0 or above white, so it is kept signed and wide.
        const std::int64_t value = static_cast<std::int64_t>(luminance[static_cast<std::size_t>(x)]) + current[x];
        const bool background = value >= half;
        ink[x] = background ? 0 : 1;
        // The rounding error passes to later pixels. An ink pixel at value just under half sends
        // almost half of white on, which lightens its neighbours.
        const std::int64_t error = value - (background ? white : 0);
        if (reduction_.rule == GreyRule::FloydSteinberg) {
            // Floyd–Steinberg weights 7, 3, 5 and 1 sixteenths, each rounded toward zero. An error
            // of 100 sends 43 + 18 + 31 + 6 = 98.
            current[x + 1] += error * 7 / 16;
            next[x - 1] += error * 3 / 16;
            next[x] += error * 5 / 16;
            next[x + 1] += error / 16;
        } else {
            // Atkinson sends one eighth to each of six pixels, three quarters in all. The rest is
            // dropped; an error of 100 sends 12 to each, 72 in all.
            const std::int64_t eighth = error / 8;
            current[x + 1] += eighth;
            current[x + 2] += eighth;
            next[x - 1] += eighth;
            next[x] += eighth;
            next[x + 1] += eighth;
            after[x] += eighth;
        }
    }
}

OneBitPicture GreyReducer::finish()
{
    // Every row must have been added. The ink is then moved into the picture.
    if (rows_ != height_)
        throw std::invalid_argument("rows missing");
    return OneBitPicture(width_, height_, std::move(ink_));
}

OneBitPicture reduceLuminance(int width, int height, std::span<const std::uint32_t> luminance,
                              const GreyReduction& reduction)
{
    // Checked before any row is fed, so a size mismatch throws without partial work.
    if (width < 0 || height < 0 ||
        luminance.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("one luminance per pixel expected");
    GreyReducer reducer(width, height, reduction);
    for (int y = 0; y < height; ++y)
        reducer.addRow(luminance.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                         static_cast<std::size_t>(width)));
    return reducer.finish();
}

std::optional<GreyNote> greyNote(std::span<const std::uint32_t> luminance, const OneBitPicture& picture,
                                 const GreyReduction& reduction)
{
    const auto pixels = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    // Only the pure-white rule gets a note. An empty picture, or luminances that do not match it
    // pixel for pixel, get none.
    if (reduction.rule != GreyRule::PureWhite || pixels == 0 || luminance.size() != pixels)
        return std::nullopt;
    std::size_t ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        ink += static_cast<std::size_t>(std::count(picture.row(y).begin(), picture.row(y).end(), std::uint8_t{1}));
    // Compared without division: 1000 pixels with 600 inked pass a limit below 60 percent.
    if (ink * 100 <= pixels * kNoteInkPercent)
        return std::nullopt;
    // A sorted copy, so unique leaves one of each level and the count is the number of distinct
    // luminances.
    std::vector<std::uint32_t> levels(luminance.begin(), luminance.end());
    std::sort(levels.begin(), levels.end());
    const auto greyLevels = static_cast<std::size_t>(std::unique(levels.begin(), levels.end()) - levels.begin());
    if (greyLevels <= kNoteGreyLevels)
        return std::nullopt;
    // The percentage rounds down: 600 of 1000 gives 60.
    return GreyNote{static_cast<int>(ink * 100 / pixels), greyLevels};
}

} // namespace korvex
