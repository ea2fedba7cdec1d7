// PNG reading for a build without libspng (the Windows build, until the
// portable PNG reader replaces libspng): a PNG file is known by its signature
// and refused as unreadable, with the reason that this build cannot read it.

#include "bitmapconv/pngreader.h"

#include <cstring>
#include <stdexcept>

namespace korvex {

std::string_view pngFailureText(PngFailure failure)
{
    return failure == PngFailure::None ? "" : "this build of korvex-convert reads no PNG files";
}

bool isPng(std::string_view file)
{
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

void PngReader::ContextFree::operator()(spng_ctx*) const {}

PngReader::PngReader(std::string_view) : failure_(PngFailure::BadHeader) {}

PngReader::~PngReader() = default;

bool PngReader::decodable() const { return false; }

PngFailure PngReader::decodeLuminanceRows(const LuminanceRowSink&)
{
    throw std::invalid_argument("PngReader: no PNG reading in this build");
}

} // namespace korvex
