#pragma once
// A window's control found by its object name, as a test reaches it: the
// window keeps its controls to itself. A control that is missing, or of
// another type, ends the test program with its name. And text typed into a
// control.

#include <QObject>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

template <typename Control>
Control* windowChild(const QObject& window, const char* objectName)
{
    auto* found = window.findChild<Control*>(QString::fromLatin1(objectName));
    if (!found)
        qFatal("the window has no control named %s", objectName);
    return found;
}

// Types text into a control key by key, any character (QTest::keyClicks
// takes ASCII only): each key press carries its character.
inline void typeText(QWidget* control, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
