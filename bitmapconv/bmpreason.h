#pragma once
// Why a file is refused, in one line for the command line: the windows show
// only the fixed load message ("Error reading file!", "Device dependent
// bitmap!"); korvex-convert adds this line after it.
// UTF-8: only the command line prints them (common/messages.h).

#include "bitmapconv/bmpreader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvex {

// The reason for a failure of readBmpHeader on a file whose first bytes are
// head (up to kBmpHeadSize) and whose length is fileSize; header as
// readBmpHeader left it. A file that is not a .bmp is named for what its
// first bytes say it is (a GIF of another version, JPEG, TIFF, WebP, text).
std::string bmpFailureReason(std::string_view head, std::uint64_t fileSize, BmpFailure failure,
                             const BmpHeader& header);

// The reason a readable file is device dependent: it is empty, or run-length
// coded.
std::string deviceDependentReason(std::uint64_t fileSize, const BmpHeader& header);

} // namespace korvex
