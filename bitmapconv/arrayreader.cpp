/*
 * Turns a parsed byte array back into a one-bit picture, using a comment line that names the
 * picture, its kind and its size. readPictureArray searches the lines before the array's
 * declaration for that comment, checks the size and the layout, decides between the packed and the
 * normal form, and unpacks the bytes as pages or as columns. Every failed check returns a failure
 * code with a message and no array. describe renders an accepted array as a one-line summary.
 */
#include "bitmapconv/arrayreader.h"

#include "bitmapconv/arraytext.h"
#include "bitmapconv/packedtext.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelunpacking.h"
#include "common/textchars.h"

#include <array>
#include <string_view>
#include <utility>

namespace korvex {
namespace {

// Only paged arrays whose name ends in this are tried as packed.
constexpr std::u16string_view kPackedSuffix = u"_packed";
// A size of more digits than this is out of range anyway.
constexpr std::size_t kMaxSizeDigits = 6;

// The order in which the titles are tried; the first kind whose title occurs on a line decides how
// it is read.
constexpr std::array<LoadKind, 3> kKinds = {LoadKind::Screen, LoadKind::Area, LoadKind::Icon};

// The decimal number that ends at end (exclusive) of s; its start in start.
std::optional<int> numberBefore(std::u16string_view s, std::size_t end, std::size_t& start)
{
    // Steps back over digits: for "a 12x34" with end 7, start stops at 5 and the value is 34.
    start = end;
    while (start > 0 && isDecimalDigit(s[start - 1]))
        --start;
    // No digits, or more than the allowed count, gives nothing; the digit limit also keeps value
    // from overflowing an int.
    if (start == end || end - start > kMaxSizeDigits)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = start; i < end; ++i)
        value = value * 10 + (s[i] - u'0');
    return value;
}

// Trailing blanks are trimmed; the height is the digits at the end after an 'x', the width the
// digits before that after a space, and the name is what lies between the title and the width,
// with its trailing spaces removed: "...area name: logo.bmp  48x16" gives logo.bmp, 48 and 16.
std::optional<PictureComment> readComment(std::u16string_view line)
{
    for (const LoadKind kind : kKinds) {
        // The title as written, without its leading space.
        const std::u16string_view title = pictureTitle(kind).substr(1);
        const std::size_t at = line.find(title);
        if (at == std::u16string_view::npos)
            continue;
        // The line ends in "  WxH", after the file name.
        while (!line.empty() && (line.back() == u' ' || line.back() == u'\t'))
            line.remove_suffix(1);
        std::size_t heightStart = 0;
        std::size_t widthStart = 0;
        const auto height = numberBefore(line, line.size(), heightStart);
        if (!height || heightStart == 0 || line[heightStart - 1] != u'x')
            return std::nullopt;
        const auto width = numberBefore(line, heightStart - 1, widthStart);
        const std::size_t nameStart = at + title.size();
        if (!width || widthStart <= nameStart || line[widthStart - 1] != u' ')
            return std::nullopt;
        std::size_t nameEnd = widthStart;
        while (nameEnd > nameStart && line[nameEnd - 1] == u' ')
            --nameEnd;
        return PictureComment{kind, std::u16string(line.substr(nameStart, nameEnd - nameStart)), *width,
                              *height};
    }
    return std::nullopt;
}

std::string_view kindName(LoadKind kind)
{
    switch (kind) {
    case LoadKind::Screen:
        return "screen";
    case LoadKind::Area:
        return "area";
    case LoadKind::Icon:
        return "icon";
    }
    // Reached only for a value outside the three kinds.
    return "picture";
}

std::string sizeText(const PictureComment& c)
{
    // For example "48x16 area".
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::string(kindName(c.kind));
}

PictureArrayReading refuse(PictureArrayFailure failure, std::string message)
{
    PictureArrayReading reading;
    reading.failure = failure;
    reading.message = std::move(message);
    return reading;
}

// The last line from line begin to line end (exclusive) that holds " GLCD screen name: ",
// " GLCD area name: " or " GLCD icon name: " and ends in two spaces and
// WxH. Nothing when there is none.
std::optional<PictureComment> findPictureComment(const LineList& lines, std::size_t begin, std::size_t end)
{
    // Walks backwards, so the last match before end wins; end is clamped to the line count, and
    // line begin itself is still checked.
    for (std::size_t l = std::min(end, lines.count()); l > begin; --l)
        if (auto comment = readComment(lines.line(l - 1)))
            return comment;
    return std::nullopt;
}

} // namespace

PictureArrayReading readPictureArray(const LineList& lines, const ByteArraySource& source, std::size_t commentFrom)
{
    // The comment must come before the declaration line; lines from commentFrom up to it are
    // searched.
    const auto comment = findPictureComment(lines, commentFrom, source.declarationLine);
    if (!comment)
        return refuse(PictureArrayFailure::NoComment,
                      "no comment line naming the picture and its size (\"GLCD area name: NAME  WxH\")");
    const PictureComment& c = *comment;
    if (c.width < 1 || c.width > kMaxPictureWidth || c.height < 1 || c.height > kMaxPictureHeight)
        return refuse(PictureArrayFailure::SizeOutOfRange,
                      "the size " + std::to_string(c.width) + "x" + std::to_string(c.height) + " is outside 1x1 to "
                          + std::to_string(kMaxPictureWidth) + "x" + std::to_string(kMaxPictureHeight));
    // Icons are stored as columns, the other kinds as 8-row pages, so only paged kinds need a
    // height that is a multiple of 8.
    const bool paged = c.kind != LoadKind::Icon;
    if (paged && c.height % 8 != 0)
        return refuse(PictureArrayFailure::HeightNotPaged,
                      "the " + sizeText(c) + " is not in page layout: its height is no multiple of 8");

    PictureArray array;
    array.comment = c;
    array.dialect = source.dialect;
    array.itemCount = source.items.size();
    const std::size_t needed = paged ? pageByteCount(c.width, c.height) : columnByteCount(c.width, c.height);
    const std::string takes = "the " + sizeText(c) + " takes " + std::to_string(needed) + " bytes";

    // An array named "..._packed" whose items are exactly the picture's bytes
    // and do not unpack to them is a normal array of a file named so.
    std::span<const std::uint8_t> bytes = source.items;
    // Declared outside the branch so that bytes, which may view it, stays valid until the
    // unpacking below.
    std::optional<std::vector<std::uint8_t>> unpacked;
    // If the items decode to exactly the needed size, the array is packed; if not but the raw item
    // count fits, it is read as normal; otherwise the refusal tells a failed decode apart from a
    // wrong unpacked size.
    if (paged && source.name.ends_with(kPackedSuffix)) {
        unpacked = decodePacked(source.items);
        if (unpacked && unpacked->size() == needed) {
            array.form = ArrayForm::Packed;
            bytes = *unpacked;
        } else if (source.items.size() != needed) {
            if (!unpacked)
                return refuse(PictureArrayFailure::PackedBroken,
                              source.items.front() == 0
                                  ? std::string("the packed array's control byte (its first item) is 0")
                                  : std::string("the packed array ends inside a run or an escape"));
            return refuse(PictureArrayFailure::PackedWrongSize,
                          takes + ", the packed array unpacks to " + std::to_string(unpacked->size()));
        }
    }
    if (bytes.size() != needed)
        return refuse(PictureArrayFailure::WrongCount,
                      takes + ", the array holds " + std::to_string(bytes.size()) + " items");
    // The chosen bytes, unpacked or raw, now match the layout's byte count exactly.
    array.picture = paged ? unpackPages(bytes, c.width, c.height) : unpackColumns(bytes, c.width, c.height);

    PictureArrayReading reading;
    reading.array = std::move(array);
    return reading;
}

// itemCount is the count of items as written, before any unpacking; a count of 1 reads "item".
std::string describe(const PictureArray& array)
{
    return sizeText(array.comment) + ", " + (array.form == ArrayForm::Packed ? "packed " : "normal ")
        + std::string(traitsOf(array.dialect).name) + " array of " + std::to_string(array.itemCount)
        + (array.itemCount == 1 ? " item" : " items");
}

} // namespace korvex
