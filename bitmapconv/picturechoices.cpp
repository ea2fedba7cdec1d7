/*
 * Reads and writes the picture choices file as key=value lines. parsePictureChoices loads the
 * bytes into a line list, takes a key's value only when it is pure ASCII, and replaces a field's
 * default only when its value reads; every other key is still taken. pictureChoicesText writes the
 * same keys back in a fixed order, with CR LF after each line. readPictureChoices gives the
 * defaults for a file that cannot be read or is over 64 KiB, and writePictureChoices hands the
 * whole text to writeFileAtomically.
 */
#include "bitmapconv/picturechoices.h"

#include "bitmapconv/picturelimits.h"
#include "common/atomicwrite.h"
#include "common/fileread.h"
#include "common/linelist.h"
#include "common/settings.h"
#include "common/textcodec.h"

namespace korvex {

namespace {

// The value of a key as ASCII text; nothing when the key is missing or its
// value holds anything beyond ASCII.
std::optional<std::string> asciiValue(const LineList& lines, std::u16string_view key)
{
    std::u16string value;
    if (!findValue(lines, key, value))
        return std::nullopt;
    std::string text;
    // A single character above 0x7F rejects the whole value, so that key keeps its default.
    for (const char16_t c : value) {
        if (c > 0x7F)
            return std::nullopt;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

std::optional<int> thresholdNamed(std::string_view text)
{
    // Only one to three plain decimal digits up to 255 are taken: "007" gives 7, while "256",
    // "-1", "+5" and " 5" give nothing.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return std::nullopt;
    return value;
}

} // namespace

std::string_view rotationName(Rotation rotation)
{
    switch (rotation) {
    case Rotation::None:
        return "0";
    case Rotation::Clockwise90:
        return "90";
    case Rotation::Clockwise180:
        return "180";
    case Rotation::Clockwise270:
        return "270";
    }
    return "0";
}

PictureChoices parsePictureChoices(std::string_view fileBytes)
{
    LineList lines;
    lines.readBytes(fileBytes);
    PictureChoices choices;
    if (const auto text = asciiValue(lines, u"GreyRule"))
        choices.rule = greyRuleNamed(*text).value_or(choices.rule);
    if (const auto text = asciiValue(lines, u"Threshold"))
        choices.threshold = thresholdNamed(*text).value_or(choices.threshold);
    // An empty Fit keeps the default of no fitting; any other value is replaced by boxNamed's
    // result, which is given the largest picture width and height.
    if (const auto text = asciiValue(lines, u"Fit"); text && !text->empty())
        choices.fit = boxNamed(*text, kMaxPictureWidth, kMaxPictureHeight);
    if (const auto text = asciiValue(lines, u"Rotate"))
        choices.rotation = *text == "0" ? Rotation::None : rotationNamed(*text).value_or(choices.rotation);
    if (const auto text = asciiValue(lines, u"Flip"); text && !text->empty()) {
        // One or both names, comma-separated, each at most once; anything
        // else leaves the picture unmirrored.
        bool horizontal = false;
        bool vertical = false;
        bool readable = true;
        std::string_view rest = *text;
        // For "horizontal,vertical" the first pass sets horizontal, the second sets vertical, and
        // the missing comma ends the loop. "horizontal,horizontal" fails on the repeat.
        while (readable) {
            const std::size_t comma = rest.find(',');
            const auto name = flipIsHorizontal(rest.substr(0, comma));
            if (!name || (*name ? horizontal : vertical))
                readable = false;
            else
                (*name ? horizontal : vertical) = true;
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        // Both flags are taken together or not at all, so a half-read list never mirrors one way
        // only.
        if (readable) {
            choices.flipHorizontal = horizontal;
            choices.flipVertical = vertical;
        }
    }
    return choices;
}

std::string pictureChoicesText(const PictureChoices& choices)
{
    std::string text = utf16ToUtf8(kPictureChoicesHeaderLine) + "\r\n";
    text += "GreyRule=" + std::string(greyRuleName(choices.rule)) + "\r\n";
    text += "Threshold=" + std::to_string(choices.threshold) + "\r\n";
    text += "Fit=";
    // With no fit the line stays "Fit=", which parsing reads back as no fitting.
    if (choices.fit)
        text += std::to_string(choices.fit->width) + "x" + std::to_string(choices.fit->height);
    text += "\r\nRotate=" + std::string(rotationName(choices.rotation)) + "\r\n";
    text += "Flip=";
    if (choices.flipHorizontal)
        text += choices.flipVertical ? "horizontal,vertical" : "horizontal";
    else if (choices.flipVertical)
        text += "vertical";
    text += "\r\n";
    return text;
}

PictureChoices readPictureChoices(const std::filesystem::path& file)
{
    std::string bytes;
    // The file holds a few short lines; anything much longer is not one.
    constexpr std::size_t kMostBytes = 64 * 1024;
    if (!readStreamFile(file, kMostBytes, bytes))
        return {};
    return parsePictureChoices(bytes);
}

IoResult writePictureChoices(const std::filesystem::path& file, const PictureChoices& choices)
{
    return writeFileAtomically(file, pictureChoicesText(choices));
}

} // namespace korvex
