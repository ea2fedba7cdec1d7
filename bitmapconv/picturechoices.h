#pragma once
// The picture choices that Picto2Hex keeps between runs, in a file of their
// own beside its settings file: the grey rule with its threshold, the box to
// fit, the turn and the mirror, under the names the command line takes.
//
//     GreyRule=threshold        white, threshold, floyd-steinberg, atkinson
//     Threshold=128             0 to 255
//     Fit=128x64                WxH, or empty for no fitting
//     Rotate=90                 0, 90, 180, 270 (clockwise)
//     Flip=horizontal,vertical  empty, horizontal, vertical or both
//
// A key that is missing, or a value that cannot be read, gives that key's
// default; the others are still taken.
#include "bitmapconv/greyreduction.h"
#include "bitmapconv/picturetransform.h"
#include "common/fileio.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

inline constexpr std::u16string_view kPictureChoicesFileName = u"Picto2Hex-choices.ini";
inline constexpr std::u16string_view kPictureChoicesHeaderLine = u"Picto2Hex picture choices:";

// The threshold offered when none was chosen: the middle of the 8-bit scale.
inline constexpr int kDefaultThreshold = 128;

struct PictureChoices {
    GreyRule rule = GreyRule::PureWhite;
    int threshold = kDefaultThreshold; // kept also while another rule is chosen
    std::optional<PictureSize> fit;
    Rotation rotation = Rotation::None;
    bool flipHorizontal = false;
    bool flipVertical = false;

    GreyReduction reduction() const { return {rule, threshold}; }
    PictureTransform transform() const { return {rotation, flipHorizontal, flipVertical, fit}; }

    friend bool operator==(const PictureChoices&, const PictureChoices&) = default;
};

// A grey rule is written by its name (greyRuleName, greyreduction.h).
// "0", "90", "180", "270".
std::string_view rotationName(Rotation rotation);

// The choices in a file's text (any line breaks, any encoding the line list
// reads); keys are found as in the settings file, letter case aside.
PictureChoices parsePictureChoices(std::string_view fileBytes);
// The file's text: the header line, then the five keys, CR LF after each.
std::string pictureChoicesText(const PictureChoices& choices);

// Reads the file; a missing or unreadable file gives the defaults.
PictureChoices readPictureChoices(const std::filesystem::path& file);
// Writes the file whole or not at all.
IoResult writePictureChoices(const std::filesystem::path& file, const PictureChoices& choices);

} // namespace korvex
