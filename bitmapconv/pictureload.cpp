#include "pictureload.h"

#include "fileio.h"
#include "textcodec.h"

#include <stdexcept>
#include <vector>

namespace korvex {

std::string_view loadMessage(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Accepted:
        return "";
    case LoadOutcome::DeviceDependent:
        return "Device dependent bitmap!";
    case LoadOutcome::BitmapTooBig:
        return "Bitmap size is too big!";
    case LoadOutcome::IconTooBig:
        return "Icon size is too big!";
    case LoadOutcome::NotScreen:
        return "Doesn't look like GLCD screen :(";
    case LoadOutcome::NotArea:
        return "Doesn't qualify as area :(";
    case LoadOutcome::NotIcon:
        return "Doesn't qualify as icon :(";
    case LoadOutcome::ReadError:
        break;
    }
    return "Error reading file!";
}

LoadOutcome acceptance(LoadKind kind, bool deviceDependent, std::int64_t width, std::int64_t height)
{
    if (deviceDependent)
        return LoadOutcome::DeviceDependent;
    if (width > kMaxPictureWidth || height > kMaxPictureHeight)
        return kind == LoadKind::Icon ? LoadOutcome::IconTooBig : LoadOutcome::BitmapTooBig;
    // A picture without pixels would give an array of no bytes.
    const bool noPixels = width < 1 || height < 1;
    switch (kind) {
    case LoadKind::Screen:
        if ((width != 102 && width != 128 && width != 160 && width != 240) || height % 8 != 0 || noPixels)
            return LoadOutcome::NotScreen;
        break;
    case LoadKind::Area:
        if (height % 8 != 0 || noPixels)
            return LoadOutcome::NotArea;
        break;
    case LoadKind::Icon:
        if (noPixels)
            return LoadOutcome::NotIcon;
        break;
    }
    return LoadOutcome::Accepted;
}

OneBitPicture reduceToOneBit(const BmpReader& reader)
{
    if (!reader.readable() || reader.deviceDependent() || reader.width() > kMaxPictureWidth ||
        reader.height() > kMaxPictureHeight)
        throw std::invalid_argument("picture cannot be reduced to one bit per pixel");
    const auto width = static_cast<int>(reader.width());
    const auto height = static_cast<int>(reader.height());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    reader.whitePixels(pixels);
    // Every pixel that is not white is ink.
    for (auto& pixel : pixels)
        pixel = pixel == 0;
    return OneBitPicture(width, height, std::move(pixels));
}

namespace {

LoadResult loadPng(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction)
{
    LoadResult result;
    PngReader reader(fileBytes);
    if (!reader.readable()) {
        result.pngFailure = reader.failure();
        return result;
    }
    result.width = reader.width();
    result.height = reader.height();
    // Refused from the header alone, before any pixel is decoded.
    result.outcome = acceptance(kind, false, result.width, result.height);
    if (!result.accepted())
        return result;
    GreyReducer reducer(static_cast<int>(result.width), static_cast<int>(result.height), reduction);
    const PngFailure failure =
        reader.decodeLuminanceRows([&reducer](std::span<const std::uint32_t> row) { reducer.addRow(row); });
    if (failure != PngFailure::None) {
        result.outcome = LoadOutcome::ReadError;
        result.pngFailure = failure;
        return result;
    }
    result.picture = reducer.finish();
    return result;
}

} // namespace

LoadResult loadPicture(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction)
{
    if (isPng(fileBytes))
        return loadPng(fileBytes, kind, reduction);
    LoadResult result;
    const BmpReader reader(fileBytes);
    if (!reader.readable()) {
        result.outcome = LoadOutcome::ReadError;
        result.readFailure = reader.failure();
        return result;
    }
    result.width = reader.width();
    result.height = reader.height();
    result.outcome = acceptance(kind, reader.deviceDependent(), result.width, result.height);
    if (result.accepted()) {
        if (reduction.rule == GreyRule::PureWhite)
            result.picture = reduceToOneBit(reader);
        else
            result.picture = reduceLuminance(static_cast<int>(result.width), static_cast<int>(result.height),
                                             bmpLuminance(reader), reduction);
    }
    return result;
}

LoadResult loadPictureFile(const std::filesystem::path& path, LoadKind kind, const GreyReduction& reduction)
{
    std::string bytes;
    if (const IoResult read = readWholeFile(path, bytes); !read) {
        LoadResult result;
        result.ioReason = read.reason;
        return result;
    }
    return loadPicture(bytes, kind, reduction);
}

std::u16string loadLine(std::u16string_view fileName, int width, int height)
{
    std::u16string line(fileName);
    line += u"  ";
    line += fromAscii(std::to_string(width));
    line += u'x';
    line += fromAscii(std::to_string(height));
    return line;
}

} // namespace korvex
