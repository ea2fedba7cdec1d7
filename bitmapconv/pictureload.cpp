#include "bitmapconv/pictureload.h"

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pictureformats.h"
#include "common/fileio.h"
#include "common/textcodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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

std::string sizeReason(LoadKind kind, std::int64_t width, std::int64_t height)
{
    const std::string widest = std::to_string(kMaxPictureWidth);
    const std::string bands = " wide and 8, 16, ... " + std::to_string(kMaxPictureHeight) + " high";
    std::string takes;
    switch (kind) {
    case LoadKind::Screen:
        takes = "a screen is ";
        for (std::size_t i = 0; i + 1 < kScreenWidths.size(); ++i)
            takes += std::to_string(kScreenWidths[i]) + (i + 2 < kScreenWidths.size() ? ", " : " or ");
        takes += widest + bands;
        break;
    case LoadKind::Area:
        takes = "an area is 1 to " + widest + bands;
        break;
    case LoadKind::Icon:
        takes = "an icon is 1 to " + widest + " wide and 1 to " + std::to_string(kMaxPictureHeight) + " high";
        break;
    }
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + "; " + takes;
}

namespace {

// What a load of frames takes: which frames, and how each is reduced.
struct FrameLoad {
    FrameRange range;
    const GreyReduction& reduction;
};

// The load of a file whose first bytes are head and whose length is fileSize:
// judged by its format's reader from these alone; the rest of the file is
// read through readPart only for an accepted picture. The load rules judge
// the picture as transform makes it.
// With frames, every frame of an animation within its range is read and
// reduced into the result's frames, the first frame's luminance kept as the
// picture's; without it the picture is the file's first frame.
LuminanceLoad load(std::string_view head, std::uint64_t fileSize, LoadKind kind, const PartReader& readPart,
                   const PictureTransform& transform, const FrameLoad* frames = nullptr)
{
    const std::unique_ptr<PictureReader> reader = readPictureHead(head, fileSize, largestSource(transform));
    LuminanceLoad loaded;
    LoadResult& result = loaded.load;
    result.failure = reader->failure();
    if (result.failure.readerFailed())
        return loaded;
    const PictureSize source{reader->width(), reader->height()};
    const PictureSize judged = transformedSize(source, transform);
    result.width = judged.width;
    result.height = judged.height;
    if (reader->deviceDependent()) {
        result.outcome = LoadOutcome::DeviceDependent;
        return loaded;
    }
    // A picture to fit is judged first by its own size, which the fitting
    // reads whole.
    result.failure.reason = sourceTooLargeReason(source, transform);
    if (!result.failure.reason.empty()) {
        result.outcome = kind == LoadKind::Icon ? LoadOutcome::IconTooBig : LoadOutcome::BitmapTooBig;
        return loaded;
    }
    result.outcome = acceptance(kind, false, judged.width, judged.height);
    if (!result.accepted()) {
        result.failure.reason = sizeReason(kind, judged.width, judged.height);
        return loaded;
    }

    LoadFailure failure;
    std::optional<TransformedLuminance> still;
    if (frames != nullptr) {
        // Each frame is reduced when the next one starts, so that only one
        // frame's luminance is held.
        std::optional<TransformedLuminance> rows;
        const auto finishFrame = [&] {
            if (!rows)
                return;
            std::vector<std::uint32_t> luminance = rows->finish();
            result.frames.back().picture = reduceLuminance(static_cast<int>(judged.width),
                                                           static_cast<int>(judged.height), luminance, frames->reduction);
            if (result.frames.size() == 1)
                loaded.luminance = std::move(luminance);
        };
        failure = reader->readFrames(
            readPart, frames->range,
            [&](std::size_t number, std::uint32_t delayMs) {
                finishFrame();
                result.frames.push_back(LoadedFrame{number, delayMs, {}});
                rows.emplace(source, transform);
            },
            [&rows](std::span<const std::uint32_t> row) { rows->addRow(row); }, result.frameCount);
        if (failure.ioReason.empty() && !failure.readerFailed() && failure.reason.empty())
            finishFrame();
    } else {
        // The first frame alone, and how many the file has, so that a caller
        // knows an animation from it.
        still.emplace(source, transform);
        failure = reader->readFrames(
            readPart, FrameRange{0, 0}, [](std::size_t, std::uint32_t) {},
            [&still](std::span<const std::uint32_t> row) { still->addRow(row); }, result.frameCount);
    }
    if (!failure.ioReason.empty()) {
        // The file changed under us, or its reading failed.
        LuminanceLoad failed;
        failed.load.failure = std::move(failure);
        return failed;
    }
    if (failure.readerFailed() || !failure.reason.empty()) {
        // A damaged frame, or a range of frames the file does not have.
        result.outcome = LoadOutcome::ReadError;
        result.failure = std::move(failure);
        result.frames.clear();
        loaded.luminance.clear();
        return loaded;
    }
    if (still)
        loaded.luminance = still->finish();
    return loaded;
}

} // namespace

LuminanceLoad loadLuminance(std::string_view fileBytes, LoadKind kind, const PictureTransform& transform)
{
    return load(fileBytes.substr(0, kPictureHeadSize), fileBytes.size(), kind,
                [fileBytes](std::uint64_t offset, std::size_t length, std::string& bytes) {
                    bytes = offset < fileBytes.size() ? std::string(fileBytes.substr(offset, length)) : "";
                    return IoResult::success();
                },
                transform);
}

LoadResult reduceLoaded(const LuminanceLoad& loaded, const GreyReduction& reduction)
{
    LoadResult result = loaded.load;
    if (!result.accepted())
        return result;
    const auto width = static_cast<int>(result.width);
    const auto height = static_cast<int>(result.height);
    result.picture = reduceLuminance(width, height, loaded.luminance, reduction);
    result.greyNote = greyNote(loaded.luminance, result.picture, reduction);
    return result;
}

LoadResult loadPicture(std::string_view fileBytes, LoadKind kind, const GreyReduction& reduction,
                       const PictureTransform& transform)
{
    return reduceLoaded(loadLuminance(fileBytes, kind, transform), reduction);
}

namespace {

// A file on disk loaded, its frames too (each reduced) when frames is given.
LuminanceLoad loadFile(const std::filesystem::path& path, LoadKind kind, const PictureTransform& transform,
                       const FrameLoad* frames)
{
    FilePartReader file;
    std::string head;
    IoResult read = file.open(path);
    if (read)
        read = file.read(0, kPictureHeadSize, head);
    if (!read) {
        LuminanceLoad failed;
        failed.load.failure.ioReason = read.reason;
        return failed;
    }
    return load(head, file.size(), kind,
                [&file](std::uint64_t offset, std::size_t length, std::string& bytes) {
                    return file.read(offset, length, bytes);
                },
                transform, frames);
}

} // namespace

LuminanceLoad loadLuminanceFile(const std::filesystem::path& path, LoadKind kind, const PictureTransform& transform)
{
    return loadFile(path, kind, transform, nullptr);
}

LoadResult loadPictureFile(const std::filesystem::path& path, LoadKind kind, const GreyReduction& reduction,
                           const PictureTransform& transform)
{
    return reduceLoaded(loadFile(path, kind, transform, nullptr), reduction);
}

LoadResult loadPictureFrames(std::string_view fileBytes, LoadKind kind, FrameRange range,
                             const GreyReduction& reduction, const PictureTransform& transform)
{
    const FrameLoad frames{range, reduction};
    return reduceLoaded(load(fileBytes.substr(0, kPictureHeadSize), fileBytes.size(), kind,
                             [fileBytes](std::uint64_t offset, std::size_t length, std::string& bytes) {
                                 bytes = offset < fileBytes.size() ? std::string(fileBytes.substr(offset, length)) : "";
                                 return IoResult::success();
                             },
                             transform, &frames),
                        reduction);
}

LoadResult loadPictureFileFrames(const std::filesystem::path& path, LoadKind kind, FrameRange range,
                                 const GreyReduction& reduction, const PictureTransform& transform)
{
    const FrameLoad frames{range, reduction};
    return reduceLoaded(loadFile(path, kind, transform, &frames), reduction);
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
