#pragma once
// One-bit pictures made in code for the tests: all ink or all background, and
// random pixels repeatable from a seed.

#include "bitmapconv/onebitpicture.h"

#include <QRandomGenerator>

namespace korvex::test {

inline OneBitPicture filled(int width, int height, bool ink)
{
    OneBitPicture p(width, height);
    if (ink)
        p.invert();
    return p;
}

inline OneBitPicture randomPicture(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    OneBitPicture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setInk(x, y, random.bounded(2) == 1);
    return p;
}

} // namespace korvex::test
