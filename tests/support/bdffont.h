#pragma once
// BDF fonts made in the tests from pictures of their characters, and the two
// small fonts the tests share.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// One character: its code and its cell, row by row from the top, "#" ink.
// The cell is as wide as the character's advance and as high as the font.
struct Picture {
    int code;
    QStringList rows;
};

// A BDF font of the pictures, each glyph stored with its tight box (or none
// when it has no ink), so that FreeType has to place it by its offsets.
// Every glyph's advance is its picture's width, or advanceOverride when given.
inline QByteArray bdfFont(int ascent, int descent, const QList<Picture>& pictures, bool monospaced = false,
                          int advanceOverride = 0)
{
    const int height = ascent + descent;
    QByteArray out;
    out += "STARTFONT 2.1\nFONT -test-Tiny-Medium-R-Normal--" + QByteArray::number(height) + "-"
        + QByteArray::number(height * 10) + "-75-75-" + (monospaced ? "M" : "P") + "-40-ISO10646-1\n";
    out += "SIZE " + QByteArray::number(height) + " 75 75\n";
    out += "FONTBOUNDINGBOX 8 " + QByteArray::number(height) + " 0 " + QByteArray::number(-descent) + "\n";
    out += "STARTPROPERTIES 7\nFAMILY_NAME \"Tiny\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSPACING \""
        + QByteArray(monospaced ? "M" : "P") + "\"\nPIXEL_SIZE " + QByteArray::number(height) + "\nFONT_ASCENT "
        + QByteArray::number(ascent) + "\nFONT_DESCENT " + QByteArray::number(descent) + "\nENDPROPERTIES\n";
    out += "CHARS " + QByteArray::number(pictures.size()) + "\n";
    for (const Picture& p : pictures) {
        const int width = p.rows.isEmpty() ? 0 : int(p.rows.first().size());
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < p.rows.size(); ++y)
            for (int x = 0; x < width; ++x)
                if (p.rows[y][x] == '#') {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        out += "STARTCHAR U" + QByteArray::number(p.code, 16) + "\nENCODING " + QByteArray::number(p.code) + "\n";
        const int advance = advanceOverride > 0 ? advanceOverride : width;
        out += "SWIDTH " + QByteArray::number(advance * 1000 / height) + " 0\nDWIDTH " + QByteArray::number(advance)
            + " 0\n";
        if (right < 0) {
            out += "BBX 0 0 0 0\nBITMAP\nENDCHAR\n";
            continue;
        }
        // The box's bottom row, counted up from the baseline (the row above
        // the baseline is 0).
        const int yOffset = ascent - 1 - bottom;
        out += "BBX " + QByteArray::number(right - left + 1) + " " + QByteArray::number(bottom - top + 1) + " "
            + QByteArray::number(left) + " " + QByteArray::number(yOffset) + "\nBITMAP\n";
        for (int y = top; y <= bottom; ++y) {
            QByteArray bits((right - left + 8) / 8, '\0');
            for (int x = left; x <= right; ++x)
                if (p.rows[y][x] == '#')
                    bits[(x - left) / 8] = char(bits[(x - left) / 8] | (0x80 >> ((x - left) % 8)));
            out += bits.toHex().toUpper() + "\n";
        }
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";
    return out;
}

// Ascent 6, descent 2: eight rows, one byte a column.
inline const QList<Picture> kTiny = {
    {32, {"..", "..", "..", "..", "..", "..", "..", ".."}},
    {33, {"#.", "#.", "#.", "#.", "..", "#.", "..", ".."}},
    {34, {"#.#.", "#.#.", "....", "....", "....", "....", "....", "...."}},
    {35, {"...", "...", ".#.", "#.#", "#.#", ".##", "..#", "##."}},
};

// Ascent 8, descent 2: ten rows, two bytes a column.
inline const QList<Picture> kTall = {
    {73, {"#.", "#.", "#.", "#.", "#.", "#.", "#.", "#.", "#.", "##"}},
};
