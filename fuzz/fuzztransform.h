#pragma once
// What the bitmap and PNG fuzz targets both check of a picture turned,
// mirrored and fitted before the load rules.

#include "fuzz/fuzzcheck.h"

#include "bitmapconv/pictureload.h"
#include "bitmapconv/picturetransform.h"

#include <string_view>

namespace korvex::fuzz {

// Loads file as kind, turned a quarter, mirrored by seed and fitted to a box
// of seed's choosing that an area takes. plain is the same file loaded
// without a transform.
inline void checkFittedLoad(std::string_view file, LoadKind kind, const LoadResult& plain, unsigned seed)
{
    PictureTransform transform;
    transform.rotation = Rotation::Clockwise90;
    transform.flipHorizontal = (seed & 1U) != 0;
    transform.fit = PictureSize{1 + seed % kMaxPictureWidth, 8 * (1 + seed % 16)};
    const LoadResult fitted = loadPicture(file, kind, {GreyRule::Atkinson, 0}, transform);
    check(!fitted.message().empty() || fitted.accepted(), "every refusal has its message");
    if (fitted.accepted())
        check(fitted.picture.width() == transform.fit->width && fitted.picture.height() == transform.fit->height,
              "a fitted picture has the box's size");
    else
        check(fitted.picture.empty(), "a refusal keeps no picture");
    // Every picture that loads unchanged loads fitted, as an area or an icon.
    if (plain.accepted() && kind != LoadKind::Screen)
        check(fitted.accepted(), "a picture that loads also loads fitted");
}

} // namespace korvex::fuzz
