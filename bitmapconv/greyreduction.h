#pragma once
// How the colours of a picture become ink and background: the pure-white rule
// of the load commands, a threshold on luminance, or error diffusion
// (Floyd-Steinberg, Atkinson) on the same luminance.
//
// Luminance uses the Rec. 709 weights, 0.2126 red + 0.7152 green + 0.0722
// blue, in whole numbers: colours on a 16-bit scale (0 to 65535; an 8-bit
// value c is c x 257) times 2126, 7152 and 722. White is 655,350,000 and only
// pure white reaches it, since every weight is positive. Comparing whole
// numbers keeps a threshold exact for 8-bit and 16-bit colours alike.

#include "bitmapconv/onebitpicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace korvex {

enum class GreyRule : std::uint8_t {
    PureWhite,      // only pure white is background (the load commands' rule)
    Threshold,      // ink when the luminance is below the threshold
    FloydSteinberg, // error diffusion to 4 neighbours: 7/16, 3/16, 5/16, 1/16
    Atkinson,       // error diffusion of 6/8 of the error to 6 neighbours, 1/8 each
};

struct GreyReduction {
    GreyRule rule = GreyRule::PureWhite;
    int threshold = 0; // GreyRule::Threshold: 0 to 255 on the 8-bit scale
    friend bool operator==(const GreyReduction&, const GreyReduction&) = default;
};

inline constexpr GreyRule kGreyRules[] = {GreyRule::PureWhite, GreyRule::Threshold, GreyRule::FloydSteinberg,
                                          GreyRule::Atkinson};

// The name of a rule where choices are written as words (the picture choices
// file, the page): "white", "threshold", "floyd-steinberg", "atkinson"; and
// back, nothing for any other name.
std::string_view greyRuleName(GreyRule rule);
std::optional<GreyRule> greyRuleNamed(std::string_view name);
// The dithering rules among them, as --dither takes them; nothing for any
// other name.
std::optional<GreyRule> ditherRuleNamed(std::string_view name);

constexpr std::uint32_t kWhiteLuminance = 655'350'000; // 65535 x (2126 + 7152 + 722)

constexpr std::uint32_t luminance16(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 2126 * red + 7152 * green + 722 * blue;
}

constexpr std::uint32_t luminance8(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return luminance16(red * 257, green * 257, blue * 257);
}

// The luminance that a threshold of 0 to 255 stands for: a pixel is ink when
// its luminance is below it. A threshold of 255 makes every colour but pure
// white ink, as the pure-white rule does.
constexpr std::uint32_t thresholdLuminance(int threshold)
{
    return static_cast<std::uint32_t>(threshold) * 257u * 10000u;
}

// Reduces a picture to one bit per pixel by rule, fed one row of luminances
// at a time from the top, so that no luminance of the whole picture need be
// held.
class GreyReducer {
public:
    // Throws std::invalid_argument for a negative size.
    GreyReducer(int width, int height, const GreyReduction& reduction);

    // The next row, width luminances; throws std::invalid_argument for a row
    // of another length or beyond the last.
    void addRow(std::span<const std::uint32_t> luminance);

    // The picture, once every row is in; throws std::invalid_argument before.
    OneBitPicture finish();

private:
    int width_;
    int height_;
    int rows_ = 0;
    GreyReduction reduction_;
    std::vector<std::uint8_t> ink_;
    std::vector<std::int64_t> error_; // error diffusion: three rows of error, see addRow
};

// Reduces a picture given as one luminance per pixel, row by row from the
// top, to one bit per pixel by rule. Error diffusion runs left to right on
// every row, from the top row down; a pixel whose luminance with the error it
// received is at least half of white becomes background. Throws
// std::invalid_argument when luminance does not hold width x height entries.
OneBitPicture reduceLuminance(int width, int height, std::span<const std::uint32_t> luminance,
                              const GreyReduction& reduction);

// A photo under the pure-white rule comes out a black rectangle: every pixel
// but pure white is ink. A picture whose reduction by that rule is more than
// kNoteInkPercent ink and whose luminance has more than kNoteGreyLevels
// distinct values (more than a 16-colour picture can have) gets a note that
// points to the threshold and the dithers.
constexpr int kNoteInkPercent = 90;
constexpr std::size_t kNoteGreyLevels = 16;

struct GreyNote {
    int inkPercent = 0;          // rounded down: more than kNoteInkPercent ink may read 90
    std::size_t greyLevels = 0;  // distinct luminances
    friend bool operator==(const GreyNote&, const GreyNote&) = default;
};

// The note for a picture that reduction made of luminance (width x height
// entries, as reduceLuminance takes them); nothing for another rule than the
// pure-white one, or a picture that is not almost all ink or has few grey
// levels.
std::optional<GreyNote> greyNote(std::span<const std::uint32_t> luminance, const OneBitPicture& picture,
                                 const GreyReduction& reduction);

} // namespace korvex
