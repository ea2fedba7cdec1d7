#pragma once
// The picture formats that loading reads, one row each in the table of
// pictureformats.cpp: what a user reads of the format (its name, its file
// extensions, how a refusal names it), how a file's first bytes show it, and
// the reader that judges it. Adding a format is its reader and one row; every
// list of formats that a user reads is made from the rows (or, in the page
// and the documents, checked against them by tests/bitmapconv/tst_pictureformats).

#include "bitmapconv/bmpreader.h"
#include "bitmapconv/gifreader.h"
#include "bitmapconv/picturereader.h"
#include "bitmapconv/picturetransform.h"
#include "bitmapconv/pngchunks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// How many of a file's first bytes every format is judged from.
constexpr std::size_t kPictureHeadSize = std::max({kBmpHeadSize, kPngHeadSize, kGifHeadSize});

struct PictureFormat {
    // ---- What a user reads ----
    std::string_view name;        // in help texts and the page: "PNG"
    std::string_view refusalName; // in "not a .bmp, PNG or GIF picture"
    // How that refusal names its first bytes: as they stand ("\"BM\"") or by a
    // name that joins the others' ("PNG" in "the PNG or GIF signature").
    std::string_view signature;
    std::string_view filterName;  // its entry in the load dialog: "PNG image (*.png)"
    std::string_view mediaType;   // the page's accept: "image/png"
    // Its file extensions, lower case, without the dot; the first is the one
    // that texts name. Unused places are empty.
    std::array<std::string_view, 2> extensions;

    // ---- How a file shows it ----
    // Whether the file's first bytes are this format's; nullptr for the one
    // row (the last) that takes every file that no other row recognises.
    bool (*recognises)(std::string_view head);
    std::unique_ptr<PictureReader> (*read)(std::string_view head, std::uint64_t fileSize, PictureSize largest);
};

// The formats, in the order in which texts name them.
std::span<const PictureFormat> pictureFormats();

// ---- Lists of the formats, made from the rows ----

// Every format's texts' extension with its dot, in prose: ".bmp, .png and .gif"
// with conjunction "and".
std::string pictureExtensions(std::string_view conjunction);

// The refusal of a file of no known format: "not a .bmp, PNG or GIF picture".
std::string notAPictureText();

// What such a file does not begin with: "neither \"BM\" nor the PNG or GIF
// signature".
std::string signaturesText();

// The load dialog's filters: each format's, then one of all pictures
// ("Pictures (*.bmp *.png *.gif)").
std::vector<std::string> pictureFileFilters();

// The page's accept attribute: every extension, then every media type
// (".bmp,.png,.gif,image/bmp,image/png,image/gif").
std::string pictureAcceptList();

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
