#include "onebitpicture.h"

#include <cstddef>

namespace korvex {

OneBitPicture::OneBitPicture(int width, int height)
    : width_(width > 0 ? width : 0)
    , height_(height > 0 ? height : 0)
    , ink_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0)
{
}

void OneBitPicture::invert()
{
    for (auto& pixel : ink_)
        pixel ^= 1;
}

} // namespace korvex
