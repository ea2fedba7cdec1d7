#pragma once
// Line lists made from and shown as Qt string lists, for QCOMPARE.

#include "common/linelist.h"

#include <QString>
#include <QStringList>

// A line list of the given lines, in the list's default encoding.
inline korvex::LineList listOf(const QStringList& lines)
{
    korvex::LineList list;
    for (const QString& l : lines)
        list.append(l.toStdU16String());
    return list;
}

// The lines of a line list.
inline QStringList linesOf(const korvex::LineList& list)
{
    QStringList out;
    for (const auto& l : list.lines())
        out << QString::fromStdU16String(l);
    return out;
}
