#include "bitmapconv/pictureload.h"

#include "bitmapconv/bmpreason.h"
#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pngreader.h"
#include "common/fileio.h"
#include "common/textcodec.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace korvex {

std::u16string_view loadMessage(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Accepted:
        return u"";
    case LoadOutcome::DeviceDependent:
        return u"Device dependent bitmap!";
    case LoadOutcome::BitmapTooBig:
        return u"Bitmap size is too big!";
    case LoadOutcome::IconTooBig:
        return u"Icon size is too big!";
    case LoadOutcome::NotScreen:
        return u"Doesn't look like GLCD screen :(";
    case LoadOutcome::NotArea:
        return u"Doesn't qualify as area :(";
    case LoadOutcome::NotIcon:
        return u"Doesn't qualify as icon :(";
    case LoadOutcome::ReadError:
        break;
    }
    return u"Error reading file!";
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

// The load rules on the picture as transform makes it of a source of this
// size, once the transform can read the source.
void judge(LoadResult& result, LoadKind kind, bool deviceDependent, PictureSize source,
           const PictureTransform& transform)
{
    const PictureSize judged = transformedSize(source, transform);
    result.width = judged.width;
    result.height = judged.height;
    if (!deviceDependent) {
        result.reason = sourceTooLargeReason(source, transform);
        if (!result.reason.empty()) {
            result.outcome = kind == LoadKind::Icon ? LoadOutcome::IconTooBig : LoadOutcome::BitmapTooBig;
            return;
        }
    }
    result.outcome = acceptance(kind, deviceDependent, judged.width, judged.height);
}

// A bitmap's pixels through transform, row by row.
OneBitPicture reduceTransformed(const BmpReader& reader, const PictureTransform& transform,
                                const GreyReduction& reduction)
{
    const PictureSize source{reader.width(), reader.height()};
    TransformedReducer reducer(source, transform, reduction);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(source.width));
    for (std::int64_t y = 0; y < source.height; ++y) {
        bmpLuminanceRow(reader, y, row);
        reducer.addRow(row);
    }
    return reducer.finish();
}

// Reads length bytes of the file from offset into bytes (fewer where it ends).
using PartReader = std::function<IoResult(std::uint64_t offset, std::size_t length, std::string& bytes)>;

// The load of a file whose first bytes are head and whose length is fileSize:
// judged from these alone; the colour table and the rows are read through
// readPart only for an accepted picture.
LoadResult judgeAndLoad(std::string_view head, std::uint64_t fileSize, LoadKind kind, const PartReader& readPart,
                        const GreyReduction& reduction, const PictureTransform& transform)
{
    LoadResult result;
    BmpHeader header;
    if (fileSize == 0) {
        // An empty file is an empty picture without readable pixels.
        result.outcome = acceptance(kind, true, 0, 0);
        result.reason = deviceDependentReason(fileSize, header);
        return result;
    }
    const BmpFailure failure = readBmpHeader(head, fileSize, header);
    if (failure != BmpFailure::None) {
        result.outcome = LoadOutcome::ReadError;
        result.readFailure = failure;
        result.reason = bmpFailureReason(head, fileSize, failure, header);
        return result;
    }
    judge(result, kind, header.runLengthCoded(), {header.width, header.height}, transform);
    if (result.outcome == LoadOutcome::DeviceDependent)
        result.reason = deviceDependentReason(fileSize, header);
    if (!result.accepted())
        return result;

    // At most 240 x 128 pixels: a few kilobytes of table and rows.
    std::string palette;
    std::string pixels;
    IoResult read = readPart(header.paletteOffset, std::size_t{header.paletteEntries} * header.paletteEntrySize, palette);
    if (read)
        read = readPart(header.pixelOffset, static_cast<std::size_t>(header.rowStride * static_cast<std::uint64_t>(header.height)), pixels);
    const BmpReader reader(header, palette, pixels);
    if (!read || !reader.readable()) {
        // The file changed under us, or its reading failed.
        LoadResult failed;
        failed.ioReason = read ? std::string(bmpFailureText(BmpFailure::PixelsCut)) : read.reason;
        return failed;
    }
    if (!transform.identity())
        result.picture = reduceTransformed(reader, transform, reduction);
    else if (reduction.rule == GreyRule::PureWhite)
        result.picture = reduceToOneBit(reader);
    else
        result.picture = reduceLuminance(static_cast<int>(result.width), static_cast<int>(result.height),
                                         bmpLuminance(reader), reduction);
    return result;
}

// A PNG whose header cannot be read.
LoadResult unreadablePng(PngFailure failure)
{
    LoadResult result;
    result.pngFailure = failure;
    result.reason = std::string(pngFailureText(failure));
    return result;
}

// A PNG reader that decodes the largest source that transform reads.
PngReader pngReader(std::string_view fileBytes, const PictureTransform& transform)
{
    const PictureSize largest = largestSource(transform);
    return PngReader(fileBytes, largest.width, largest.height);
}

LoadResult loadPng(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction,
                   const PictureTransform& transform)
{
    LoadResult result;
    PngReader reader = pngReader(fileBytes, transform);
    if (!reader.readable())
        return unreadablePng(reader.failure());
    // Refused from the header alone, before any pixel is decoded.
    judge(result, kind, false, {reader.width(), reader.height()}, transform);
    if (!result.accepted())
        return result;
    TransformedReducer reducer({reader.width(), reader.height()}, transform, reduction);
    const PngFailure failure =
        reader.decodeLuminanceRows([&reducer](std::span<const std::uint32_t> row) { reducer.addRow(row); });
    if (failure != PngFailure::None) {
        result.outcome = LoadOutcome::ReadError;
        result.pngFailure = failure;
        result.reason = std::string(pngFailureText(failure));
        return result;
    }
    result.picture = reducer.finish();
    return result;
}

} // namespace

LoadResult loadPicture(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction,
                       const PictureTransform& transform)
{
    if (isPng(fileBytes))
        return loadPng(fileBytes, kind, reduction, transform);
    return judgeAndLoad(fileBytes.substr(0, kBmpHeadSize), fileBytes.size(), kind,
                        [fileBytes](std::uint64_t offset, std::size_t length, std::string& bytes) {
                            bytes = offset < fileBytes.size() ? std::string(fileBytes.substr(offset, length)) : "";
                            return IoResult::success();
                        },
                        reduction, transform);
}

LoadResult loadPictureFile(const std::filesystem::path& path, LoadKind kind, const GreyReduction& reduction,
                           const PictureTransform& transform)
{
    FilePartReader file;
    std::string head;
    IoResult read = file.open(path);
    if (read)
        read = file.read(0, kBmpHeadSize, head);
    if (!read) {
        LoadResult result;
        result.ioReason = read.reason;
        return result;
    }
    if (isPng(head)) {
        // The picture is judged from its header (the first 33 bytes): one
        // that cannot be read or whose size is refused is answered from it;
        // only an accepted picture's file is read whole.
        {
            const PngReader header = pngReader(head, transform);
            if (!header.readable())
                return unreadablePng(header.failure());
            LoadResult result;
            judge(result, kind, false, {header.width(), header.height()}, transform);
            if (!result.accepted())
                return result;
        }
        // The whole file, through the handle already open, at the length it
        // had when it was opened.
        std::string bytes;
        const auto whole = file.read(0, static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), SIZE_MAX)), bytes);
        if (!whole) {
            LoadResult failed;
            failed.ioReason = whole.reason;
            return failed;
        }
        return loadPng(bytes, kind, reduction, transform);
    }
    return judgeAndLoad(
        head, file.size(), kind,
        [&file](std::uint64_t offset, std::size_t length, std::string& bytes) { return file.read(offset, length, bytes); },
        reduction, transform);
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
