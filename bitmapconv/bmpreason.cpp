/*
 * Builds the one-line reason, for the command line, why a .bmp load was refused. bmpFailureReason
 * first catches an empty file, then a file whose head lacks "BM", naming it from its first bytes
 * through kindOfFile. Otherwise it turns the BmpFailure kind and the header fields into a
 * sentence, working out byte counts for a cut-short file. The compression and bit-count messages
 * and deviceDependentReason share compressionName and kSaveUncompressed. Kinds the switch does not
 * name fall back to bmpFailureText.
 */
#include "bitmapconv/bmpreason.h"

#include "bitmapconv/pictureformats.h"

namespace korvex {
namespace {

constexpr std::string_view kSaveUncompressed = "save it as an uncompressed .bmp";

// What a file that is no .bmp is, as its first bytes tell; empty when they
// tell nothing.
std::string_view kindOfFile(std::string_view head)
{
    // Each test needs only the first bytes, so a head shorter than a signature simply fails that
    // test. WebP is named only when at least 12 bytes show both "RIFF" and "WEBP".
    if (head.starts_with("\xFF\xD8\xFF"))
        return "a JPEG picture";
    if (head.starts_with("II*") || head.starts_with(std::string_view("MM\0*", 4)))
        return "a TIFF picture";
    if (head.starts_with("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP")
        return "a WebP picture";
    // Text: printable ASCII, tabs, line breaks and the bytes of UTF-8.
    bool text = !head.empty();
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            text = false;
    }
    return text ? "a text file" : "";
}

std::string compressionName(std::uint32_t compression)
{
    switch (compression) {
    case 0:
        return "no compression";
    case 1:
        return "RLE8 compression";
    case 2:
        return "RLE4 compression";
    case 3:
        return "bit fields";
    case 4:
        return "JPEG compression";
    case 5:
        return "PNG compression";
    case 6:
        return "alpha bit fields";
    default:
        // Values past the listed ones are given by number, e.g. 11 gives "compression 11".
        return "compression " + std::to_string(compression);
    }
}

// A file that no format's first bytes show: "this is not a .bmp or PNG
// picture: it begins with neither "BM" nor the PNG signature".
std::string notAnyPicture() { return "this is " + notAPictureText() + ": it begins with " + signaturesText(); }

// Both counts are printed in bytes, e.g. cutShort(54, 30) gives "...call for 54 bytes, the file
// has 30".
std::string cutShort(std::uint64_t needed, std::uint64_t fileSize)
{
    return "the file is cut short: its headers call for " + std::to_string(needed) + " bytes, the file has "
        + std::to_string(fileSize);
}

} // namespace

std::string bmpFailureReason(std::string_view head, std::uint64_t fileSize, BmpFailure failure,
                             const BmpHeader& header)
{
    // Tested before the head, so a zero-length file gets no kind or signature message.
    if (fileSize == 0)
        return "the file is empty";
    if (!head.starts_with("BM")) {
        // Any head beginning "GIF" gets the version message, whatever follows those three bytes.
        if (head.starts_with("GIF"))
            return "this GIF picture is of a version other than 87a and 89a";
        const std::string_view kind = kindOfFile(head);
        if (!kind.empty())
            return "this is " + std::string(kind) + ", " + notAPictureText();
        return notAnyPicture();
    }
    // 14 bytes of file header; the information header's size is at byte 14.
    constexpr std::uint64_t kFileHeader = 14;
    switch (failure) {
    case BmpFailure::None:
        return {};
    case BmpFailure::TooShort: {
        // The first 18 bytes are needed to read the information header's size. With fileSize 10
        // the reason is 18 bytes. With fileSize 30 and infoSize 40, needed is 54, and 30 < 54
        // keeps it 54. With fileSize 60 it becomes 54 + 12 = 66.
        std::uint64_t needed = kFileHeader + 4;
        if (fileSize >= needed) {
            needed = kFileHeader + header.infoSize;
            if (fileSize >= needed) // a 40-byte header is followed by its three masks
                needed += 12;
        }
        return cutShort(needed, fileSize);
    }
    case BmpFailure::PixelsCut:
        // The pixel data's end: offset plus one stride per row. Offset 54, stride 12 and height 4
        // call for 102 bytes.
        return cutShort(header.statedPixelOffset + header.rowStride * static_cast<std::uint64_t>(header.height), fileSize);
    case BmpFailure::NoSignature:
        return notAnyPicture();
    case BmpFailure::HeaderSize:
        return "its information header is " + std::to_string(header.infoSize)
            + " bytes long; 12, or 40 and more, are read";
    case BmpFailure::Planes:
        return "it has a plane count other than 1";
    case BmpFailure::Compression:
        return "it uses " + compressionName(header.compression) + "; " + std::string(kSaveUncompressed);
    case BmpFailure::BitCount:
        return "it has " + std::to_string(header.bitsPerPixel) + " bits per pixel with "
            + compressionName(header.compression) + "; " + std::string(kSaveUncompressed)
            + " of 1, 4, 8, 16, 24 or 32 bits per pixel";
    case BmpFailure::NegativeWidth:
        return "its width is negative";
    case BmpFailure::HeightOutOfRange:
        return "its height is out of range";
    case BmpFailure::OffsetInsideHeaders:
        return "its pixel data would begin at byte " + std::to_string(header.statedPixelOffset) + ", inside its headers";
    }
    return std::string(bmpFailureText(failure));
}

std::string deviceDependentReason(std::uint64_t fileSize, const BmpHeader& header)
{
    // Empty is checked here as well, because this reason is built without head or failure kind.
    if (fileSize == 0)
        return "the file is empty";
    return "it uses " + compressionName(header.compression) + "; " + std::string(kSaveUncompressed);
}

} // namespace korvex
