#pragma once
// A window's control found by its object name, as a test reaches it: the
// window keeps its controls to itself. A control that is missing, or of
// another type, ends the test program with its name.

#include <QObject>
#include <QtGlobal>

template <typename Control>
Control* windowChild(const QObject& window, const char* objectName)
{
    auto* found = window.findChild<Control*>(QString::fromLatin1(objectName));
    if (!found)
        qFatal("the window has no control named %s", objectName);
    return found;
}
