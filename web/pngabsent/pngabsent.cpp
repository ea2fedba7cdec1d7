// Stands in for the PNG reader in the page until the portable PNG reader
// (our chunk reader and a decoder made for the job) replaces libspng, which
// is not built for the browser. Every PNG is refused as unreadable with a
// reason that says so; bitmaps are read as on the command line.

// The reader's decoding state is unused here.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "bitmapconv/pngreader.h"

#include <cstring>
#include <stdexcept>

namespace korvex {

std::string_view pngFailureText(PngFailure failure)
{
    return failure == PngFailure::None ? "" : "PNG pictures are not read by this build of the page yet";
}

bool isPng(std::string_view file)
{
    static constexpr char kSignature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

void PngReader::ContextFree::operator()(spng_ctx*) const {}

PngReader::PngReader(std::string_view file, std::int64_t largestWidth, std::int64_t largestHeight)
    : failure_(isPng(file) ? PngFailure::BadHeader : PngFailure::NoSignature), largestWidth_(largestWidth),
      largestHeight_(largestHeight)
{
}

PngReader::~PngReader() = default;

bool PngReader::decodable() const { return false; }

PngFailure PngReader::decodeLuminanceRows(const LuminanceRowSink&)
{
    throw std::invalid_argument("no PNG is decoded in this build");
}

} // namespace korvex
