#pragma once
// The picture formats that loading reads, one row each in the table of
// pictureformats.cpp: how a file's first bytes show the format, and the
// reader that judges it. Adding a format is its reader and one row.

#include "bitmapconv/bmpreader.h"
#include "bitmapconv/gifreader.h"
#include "bitmapconv/picturereader.h"
#include "bitmapconv/picturetransform.h"
#include "bitmapconv/pngchunks.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvex {

// How many of a file's first bytes every format is judged from.
constexpr std::size_t kPictureHeadSize = std::max({kBmpHeadSize, kPngHeadSize, kGifHeadSize});

// The reader of the format that head (the file's first kPictureHeadSize
// bytes, fewer for a shorter file) shows, judging a file of fileSize bytes,
// whose pixels it decodes only for a picture within largest (the largest
// source that the load's transform reads, largestSource()). A file of no
// known format goes to the bitmap reader, whose reason names what the file
// is instead.
std::unique_ptr<PictureReader> readPictureHead(std::string_view head, std::uint64_t fileSize, PictureSize largest);

// Why range does not fit a picture of frameCount frames (at least 1), in one
// line; empty when it fits.
std::string frameRangeReason(FrameRange range, std::size_t frameCount);

} // namespace korvex
