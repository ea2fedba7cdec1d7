#include "bitmapconv/pictureformats.h"

#include "bitmapconv/bmpreason.h"
#include "bitmapconv/gifreader.h"
#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pngreader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace korvex {
namespace {

// The whole file, at the length it had when it was judged; false, with the
// system's reason in failure, when it cannot be read.
bool readWholeFile(const PartReader& readPart, std::uint64_t fileSize, std::string& bytes, LoadFailure& failure)
{
    const IoResult read = readPart(0, static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, SIZE_MAX)), bytes);
    if (!read)
        failure.ioReason = read.reason;
    return static_cast<bool>(read);
}

// A Windows bitmap: judged from its headers and its length; its colour table
// and rows are read only for an accepted picture.
class BmpPicture final : public PictureReader {
public:
    BmpPicture(std::string_view head, std::uint64_t fileSize)
    {
        if (fileSize == 0) {
            // An empty file is an empty picture without readable pixels.
            deviceDependent_ = true;
            failure_.reason = deviceDependentReason(fileSize, header_);
            return;
        }
        if (const BmpFailure failure = readBmpHeader(head, fileSize, header_); failure != BmpFailure::None) {
            failure_.setKind(failure);
            failure_.reason = bmpFailureReason(head, fileSize, failure, header_);
            return;
        }
        width_ = header_.width;
        height_ = header_.height;
        deviceDependent_ = header_.runLengthCoded();
        if (deviceDependent_)
            failure_.reason = deviceDependentReason(fileSize, header_);
    }

    LoadFailure readRows(const PartReader& readPart, const LuminanceRows& rows) override
    {
        std::string palette;
        std::string pixels;
        IoResult read = readPart(header_.paletteOffset, std::size_t{header_.paletteEntries} * header_.paletteEntrySize, palette);
        if (read)
            read = readPart(header_.pixelOffset, static_cast<std::size_t>(header_.rowStride * static_cast<std::uint64_t>(header_.height)), pixels);
        const BmpReader reader(header_, palette, pixels);
        LoadFailure result;
        if (!read || !reader.readable()) {
            // The file changed under us, or its reading failed.
            result.ioReason = read ? std::string(bmpFailureText(BmpFailure::PixelsCut)) : read.reason;
            return result;
        }
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width_));
        for (std::int64_t y = 0; y < height_; ++y) {
            bmpLuminanceRow(reader, y, row);
            rows(row);
        }
        return result;
    }

private:
    BmpHeader header_;
};

// A PNG file: judged from its header (the first 33 bytes); the whole file is
// read only for an accepted picture.
class PngPicture final : public PictureReader {
public:
    PngPicture(std::string_view head, std::uint64_t fileSize, PictureSize largest)
        : fileSize_(fileSize), largest_(largest)
    {
        const PngReader header(head, largest.width, largest.height);
        if (!header.readable()) {
            failure_.setKind(header.failure());
            failure_.reason = header.reason();
            return;
        }
        width_ = header.width();
        height_ = header.height();
    }

    LoadFailure readRows(const PartReader& readPart, const LuminanceRows& rows) override
    {
        LoadFailure result;
        std::string bytes;
        if (!readWholeFile(readPart, fileSize_, bytes, result))
            return result;
        PngReader reader(bytes, largest_.width, largest_.height);
        if (!reader.decodable() || reader.width() != width_ || reader.height() != height_) {
            // The file changed under us.
            result.ioReason = std::string(pngFailureText(PngFailure::PixelsCut));
            return result;
        }
        if (reader.decodeLuminanceRows(rows) != PngFailure::None) {
            result.setKind(reader.failure());
            result.reason = reader.reason();
        }
        return result;
    }

private:
    std::uint64_t fileSize_;
    PictureSize largest_;
};

// A GIF file: judged from its signature and logical screen (the first 13
// bytes); the whole file is read only for an accepted picture, whose first
// frame, composed as a browser shows it over white, is the picture.
class GifPicture final : public PictureReader {
public:
    GifPicture(std::string_view head, std::uint64_t fileSize) : fileSize_(fileSize)
    {
        const GifFile header = readGifHeader(head);
        if (header.failure != GifFailure::None) {
            failure_.setKind(header.failure);
            failure_.reason = gifFailureReason(header);
            return;
        }
        width_ = header.width;
        height_ = header.height;
    }

    LoadFailure readRows(const PartReader& readPart, const LuminanceRows& rows) override
    {
        std::size_t count = 0;
        return readFrames(readPart, FrameRange{0, 0}, [](std::size_t, std::uint32_t) {}, rows, count);
    }

    LoadFailure readFrames(const PartReader& readPart, FrameRange range, const FrameStart& start,
                           const LuminanceRows& rows, std::size_t& frameCount) override
    {
        LoadFailure result;
        std::string bytes;
        if (!readWholeFile(readPart, fileSize_, bytes, result))
            return result;
        GifFile gif = readGifBlocks(bytes);
        if (gif.failure == GifFailure::None && (gif.width != width_ || gif.height != height_)) {
            // The file changed under us.
            result.ioReason = std::string(gifFailureText(GifFailure::Cut));
            return result;
        }
        if (gif.failure != GifFailure::None) {
            result.setKind(gif.failure);
            result.reason = gifFailureReason(gif);
            return result;
        }
        frameCount = gif.frames.size();
        result.reason = frameRangeReason(range, frameCount);
        if (!result.reason.empty())
            return result;
        const std::size_t last = std::min(range.last, frameCount - 1);
        GifFrames frames(bytes, gif);
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width_));
        for (std::size_t number = 0; number <= last; ++number) {
            // The frames before the range are composed, not given.
            if (const GifFailure failure = frames.next(); failure != GifFailure::None) {
                gif.failure = failure;
                gif.failedFrame = static_cast<std::int64_t>(number);
                result.setKind(failure);
                result.reason = gifFailureReason(gif);
                return result;
            }
            if (number < range.first)
                continue;
            start(number, gif.frames[number].delayMs);
            const std::span<const GifColour> screen = frames.screen();
            for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
                for (std::size_t x = 0; x < row.size(); ++x) {
                    const GifColour& c = screen[y * row.size() + x];
                    row[x] = luminance8(c.red, c.green, c.blue);
                }
                rows(row);
            }
        }
        return result;
    }

private:
    std::uint64_t fileSize_;
};

template <typename Reader>
std::unique_ptr<PictureReader> readerOf(std::string_view head, std::uint64_t fileSize, PictureSize largest)
{
    if constexpr (std::is_constructible_v<Reader, std::string_view, std::uint64_t, PictureSize>)
        return std::make_unique<Reader>(head, fileSize, largest);
    else
        return std::make_unique<Reader>(head, fileSize);
}

// The bitmap reader, last, takes every file that no other row recognises:
// its refusal names what the file is instead.
constexpr std::array kFormats = {
    PictureFormat{"BMP", ".bmp", "\"BM\"", "bitmap (*.bmp)", "image/bmp", {"bmp", ""}, nullptr, readerOf<BmpPicture>},
    PictureFormat{"PNG", "PNG", "PNG", "PNG image (*.png)", "image/png", {"png", ""}, isPng,
                  readerOf<PngPicture>},
    PictureFormat{"GIF", "GIF", "GIF", "GIF image (*.gif)", "image/gif", {"gif", ""}, isGif, readerOf<GifPicture>},
};

// Names and extensions are there for every list a user reads. That every
// row has a reader and exactly one, the last, takes the files that no other
// row recognises is checked by tst_pictureformats: GCC's sanitizers make a
// comparison of a function's address no constant expression.
constexpr bool formatsWellMade()
{
    for (const PictureFormat& f : kFormats) {
        if (f.name.empty() || f.refusalName.empty() || f.signature.empty() || f.filterName.empty()
            || f.mediaType.empty() || f.extensions[0].empty())
            return false;
        for (const std::string_view e : f.extensions)
            for (const char c : e)
                if (c < 'a' || c > 'z')
                    return false;
    }
    return true;
}
static_assert(formatsWellMade(), "every picture format has its names and a lower-case extension");

// "a, b and c"
std::string prose(const std::vector<std::string>& items, std::string_view conjunction)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " " + std::string(conjunction) + " " : ", ";
        text += items[i];
    }
    return text;
}

} // namespace

std::string frameRangeReason(FrameRange range, std::size_t frameCount)
{
    const auto plural = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " frame" : " frames"); };
    if (range.first >= frameCount || (range.last != FrameRange::kAllFrames && range.last >= frameCount))
        return "the picture has " + plural(frameCount) + " (0 to " + std::to_string(frameCount - 1) +
               "); frame " + std::to_string(range.first >= frameCount ? range.first : range.last) + " is not one of them";
    return {};
}

LoadFailure PictureReader::readFrames(const PartReader& readPart, FrameRange range, const FrameStart& start,
                                      const LuminanceRows& rows, std::size_t& frameCount)
{
    frameCount = 1;
    LoadFailure result;
    result.reason = frameRangeReason(range, frameCount);
    if (!result.reason.empty())
        return result;
    start(0, 0);
    return readRows(readPart, rows);
}

std::unique_ptr<PictureReader> readPictureHead(std::string_view head, std::uint64_t fileSize, PictureSize largest)
{
    head = head.substr(0, kPictureHeadSize);
    const PictureFormat* rest = nullptr;
    for (const PictureFormat& format : kFormats) {
        if (!format.recognises)
            rest = &format;
        else if (format.recognises(head))
            return format.read(head, fileSize, largest);
    }
    return rest->read(head, fileSize, largest); // a static_assert proves there is such a row
}

std::span<const PictureFormat> pictureFormats() { return kFormats; }

std::string pictureExtensions(std::string_view conjunction)
{
    std::vector<std::string> extensions;
    for (const PictureFormat& f : kFormats)
        extensions.push_back("." + std::string(f.extensions[0]));
    return prose(extensions, conjunction);
}

std::string notAPictureText()
{
    std::vector<std::string> names;
    for (const PictureFormat& f : kFormats)
        names.emplace_back(f.refusalName);
    return "not a " + prose(names, "or") + " picture";
}

std::string signaturesText()
{
    // First bytes given as they stand ("BM") are listed alone; the named
    // signatures go together: "the PNG or GIF signature".
    std::vector<std::string> parts;
    std::vector<std::string> named;
    for (const PictureFormat& f : kFormats)
        (f.signature.starts_with('"') ? parts : named).emplace_back(f.signature);
    if (!named.empty())
        parts.push_back("the " + prose(named, "or") + " signature");
    if (parts.size() == 2)
        return "neither " + parts[0] + " nor " + parts[1];
    return "none of " + prose(parts, "or");
}

std::vector<std::string> pictureFileFilters()
{
    std::vector<std::string> filters;
    std::string all = "Pictures (";
    for (const PictureFormat& f : kFormats) {
        filters.emplace_back(f.filterName);
        for (const std::string_view e : f.extensions)
            if (!e.empty())
                all += (all.back() == '(' ? "*." : " *.") + std::string(e);
    }
    filters.push_back(all + ")");
    return filters;
}

std::string pictureAcceptList()
{
    std::string accept;
    for (const PictureFormat& f : kFormats)
        for (const std::string_view e : f.extensions)
            if (!e.empty())
                accept += (accept.empty() ? "." : ",.") + std::string(e);
    for (const PictureFormat& f : kFormats)
        accept += "," + std::string(f.mediaType);
    return accept;
}

} // namespace korvex
