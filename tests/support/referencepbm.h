#pragma once
// A raw PBM made here, apart from the product's writer, as the reference
// the tests check the product's PBM output against: rows from the top, bit 7
// the leftmost pixel, 1 = ink, rows padded to whole bytes.

#include "bitmapconv/onebitpicture.h"

#include <QByteArray>

inline QByteArray pbmOf(const korvex::OneBitPicture& p)
{
    QByteArray out = "P4\n" + QByteArray::number(p.width()) + " " + QByteArray::number(p.height()) + "\n";
    for (int y = 0; y < p.height(); ++y) {
        for (int x0 = 0; x0 < p.width(); x0 += 8) {
            int byte = 0;
            for (int b = 0; b < 8; ++b)
                if (p.isInk(x0 + b, y))
                    byte |= 0x80 >> b;
            out.append(static_cast<char>(byte));
        }
    }
    return out;
}
