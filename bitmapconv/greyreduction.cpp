#include "greyreduction.h"

#include "bmpreader.h"

#include <algorithm>
#include <stdexcept>

namespace korvex {
namespace {

// Error diffusion keeps the error of three rows: the current one and the two
// below it (Atkinson reaches two rows down), each with two spare columns on
// either side for the error that falls off the picture's edges.
class DiffusionRows {
public:
    explicit DiffusionRows(int width)
        : stride_(static_cast<std::size_t>(width) + 4), error_(3 * stride_, 0)
    {
    }

    std::int64_t* row(int y) { return error_.data() + static_cast<std::size_t>(y % 3) * stride_ + 2; }

    // Row y + 2 reuses the buffer of row y - 1, which is finished.
    void startRow(int y)
    {
        std::int64_t* after = row(y + 2) - 2;
        std::fill(after, after + stride_, 0);
    }

private:
    std::size_t stride_;
    std::vector<std::int64_t> error_;
};

void diffuse(int width, int height, std::span<const std::uint32_t> luminance, GreyRule rule,
             std::vector<std::uint8_t>& ink)
{
    constexpr std::int64_t white = kWhiteLuminance;
    constexpr std::int64_t half = white / 2;
    DiffusionRows rows(width);
    for (int y = 0; y < height; ++y) {
        rows.startRow(y);
        std::int64_t* current = rows.row(y);
        std::int64_t* next = rows.row(y + 1);
        std::int64_t* after = rows.row(y + 2);
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::int64_t value = static_cast<std::int64_t>(luminance[first + static_cast<std::size_t>(x)]) + current[x];
            const bool background = value >= half;
            ink[first + static_cast<std::size_t>(x)] = background ? 0 : 1;
            const std::int64_t error = value - (background ? white : 0);
            if (rule == GreyRule::FloydSteinberg) {
                current[x + 1] += error * 7 / 16;
                next[x - 1] += error * 3 / 16;
                next[x] += error * 5 / 16;
                next[x + 1] += error / 16;
            } else {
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
}

} // namespace

std::optional<GreyRule> ditherRuleNamed(std::string_view name)
{
    if (name == "floyd-steinberg")
        return GreyRule::FloydSteinberg;
    if (name == "atkinson")
        return GreyRule::Atkinson;
    return std::nullopt;
}

OneBitPicture reduceLuminance(int width, int height, std::span<const std::uint32_t> luminance,
                              const GreyReduction& reduction)
{
    if (width < 0 || height < 0 ||
        luminance.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("one luminance per pixel expected");
    std::vector<std::uint8_t> ink(luminance.size());
    switch (reduction.rule) {
    case GreyRule::PureWhite:
        std::transform(luminance.begin(), luminance.end(), ink.begin(),
                       [](std::uint32_t l) -> std::uint8_t { return l < kWhiteLuminance ? 1 : 0; });
        break;
    case GreyRule::Threshold: {
        const std::uint32_t below = thresholdLuminance(std::clamp(reduction.threshold, 0, 255));
        std::transform(luminance.begin(), luminance.end(), ink.begin(),
                       [below](std::uint32_t l) -> std::uint8_t { return l < below ? 1 : 0; });
        break;
    }
    case GreyRule::FloydSteinberg:
    case GreyRule::Atkinson:
        diffuse(width, height, luminance, reduction.rule, ink);
        break;
    }
    return OneBitPicture(width, height, std::move(ink));
}

std::vector<std::uint32_t> bmpLuminance(const BmpReader& reader)
{
    if (!reader.readable() || reader.deviceDependent())
        throw std::invalid_argument("bitmap without readable pixels");
    const std::int64_t width = reader.width();
    const std::int64_t height = reader.height();
    std::vector<std::uint32_t> luminance;
    luminance.reserve(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x) {
            const std::optional<Rgb> colour = reader.colour(x, y);
            luminance.push_back(colour ? luminance8(colour->red, colour->green, colour->blue) : 0);
        }
    return luminance;
}

} // namespace korvex
