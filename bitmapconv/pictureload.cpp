#include "bitmapconv/pictureload.h"

#include "bitmapconv/bmpreason.h"
#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pngreader.h"
#include "common/fileio.h"
#include "common/textcodec.h"

#include <algorithm>
#include <array>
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

namespace {

// The widths of the displays that a screen fills.
constexpr std::array<int, 4> kScreenWidths = {102, 128, 160, kMaxPictureWidth};

} // namespace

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
        if (std::find(kScreenWidths.begin(), kScreenWidths.end(), width) == kScreenWidths.end() || height % 8 != 0 ||
            noPixels)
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

// Reads length bytes of the file from offset into bytes (fewer where it ends).
using PartReader = std::function<IoResult(std::uint64_t offset, std::size_t length, std::string& bytes)>;

// The load of a file whose first bytes are head and whose length is fileSize:
// judged from these alone; the colour table and the rows are read through
// readPart only for an accepted picture.
LoadResult judgeAndLoad(std::string_view head, std::uint64_t fileSize, LoadKind kind, const PartReader& readPart,
                        const GreyReduction& reduction)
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
    result.width = header.width;
    result.height = header.height;
    result.outcome = acceptance(kind, header.runLengthCoded(), result.width, result.height);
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
    if (reduction.rule == GreyRule::PureWhite)
        result.picture = reduceToOneBit(reader);
    else
        result.picture = reduceLuminance(static_cast<int>(result.width), static_cast<int>(result.height),
                                         bmpLuminance(reader), reduction);
    return result;
}

// A PNG whose header or chunks cannot be read.
LoadResult unreadablePng(const PngReader& reader)
{
    LoadResult result;
    result.pngFailure = reader.failure();
    result.reason = reader.reason();
    return result;
}

// A PNG judged from its header alone: refused, or accepted with its size.
LoadResult judgePngHeader(const PngReader& reader, LoadKind kind)
{
    if (!reader.readable())
        return unreadablePng(reader);
    LoadResult result;
    result.width = reader.width();
    result.height = reader.height();
    result.outcome = acceptance(kind, false, result.width, result.height);
    return result;
}

LoadResult loadPng(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction)
{
    PngReader reader(fileBytes);
    // Refused from the header alone, before any other chunk is read.
    LoadResult result = judgePngHeader(reader, kind);
    if (!result.accepted())
        return result;
    GreyReducer reducer(static_cast<int>(result.width), static_cast<int>(result.height), reduction);
    if (reader.decodeLuminanceRows([&reducer](std::span<const std::uint32_t> row) { reducer.addRow(row); }) !=
        PngFailure::None) {
        LoadResult failed = unreadablePng(reader);
        failed.width = result.width;
        failed.height = result.height;
        return failed;
    }
    result.picture = reducer.finish();
    return result;
}

} // namespace

LoadResult loadPicture(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction)
{
    if (isPng(fileBytes))
        return loadPng(fileBytes, kind, reduction);
    return judgeAndLoad(fileBytes.substr(0, kBmpHeadSize), fileBytes.size(), kind,
                        [fileBytes](std::uint64_t offset, std::size_t length, std::string& bytes) {
                            bytes = offset < fileBytes.size() ? std::string(fileBytes.substr(offset, length)) : "";
                            return IoResult::success();
                        },
                        reduction);
}

LoadResult loadPictureFile(const std::filesystem::path& path, LoadKind kind, const GreyReduction& reduction)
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
        if (LoadResult judged = judgePngHeader(PngReader(head), kind); !judged.accepted())
            return judged;
        // The whole file, through the handle already open, at the length it
        // had when it was opened.
        std::string bytes;
        const auto whole = file.read(0, static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), SIZE_MAX)), bytes);
        if (!whole) {
            LoadResult failed;
            failed.ioReason = whole.reason;
            return failed;
        }
        return loadPng(bytes, kind, reduction);
    }
    return judgeAndLoad(
        head, file.size(), kind,
        [&file](std::uint64_t offset, std::size_t length, std::string& bytes) { return file.read(offset, length, bytes); },
        reduction);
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
