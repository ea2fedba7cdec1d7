#pragma once
// Driving the Picto2Hex window as a user does, for the tests that run it:
// a command chosen with the mouse from its menu, and the picture choices set
// through the panel's controls.

#include "bitmapconv/picturechoices.h"
#include "tests/support/windowchild.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <optional>

// The choices in one call, in the order of the panel.
inline korvex::PictureChoices choicesOf(korvex::GreyRule rule, int threshold = korvex::kDefaultThreshold,
                                        std::optional<korvex::PictureSize> fit = {},
                                        korvex::Rotation rotation = korvex::Rotation::None, bool horizontal = false,
                                        bool vertical = false)
{
    korvex::PictureChoices c;
    c.rule = rule;
    c.threshold = threshold;
    c.fit = fit;
    c.rotation = rotation;
    c.flipHorizontal = horizontal;
    c.flipVertical = vertical;
    return c;
}

// The menu on the bar, then its item; a command on the bar itself is
// clicked there.
inline void chooseMenuItem(QMainWindow& window, QAction* item)
{
    QMenuBar* bar = window.menuBar();
    if (bar->actions().contains(item)) {
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
        return;
    }
    auto* menu = qobject_cast<QMenu*>(item->parent());
    QVERIFY(menu);
    QVERIFY2(menu->menuAction()->isEnabled(), qPrintable(menu->title()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Sets the choices one control at a time: the check boxes by click, the rest
// by their values.
inline void pickPictureChoices(QMainWindow& window, const korvex::PictureChoices& c)
{
    auto* rule = windowChild<QComboBox>(window, "greyRuleBox");
    rule->setCurrentIndex(rule->findData(static_cast<int>(c.rule)));
    windowChild<QSlider>(window, "thresholdSlider")->setValue(c.threshold);
    if (c.fit) {
        windowChild<QSpinBox>(window, "fitWidthBox")->setValue(static_cast<int>(c.fit->width));
        windowChild<QSpinBox>(window, "fitHeightBox")->setValue(static_cast<int>(c.fit->height));
    }
    const auto click = [&window](const char* name, bool wanted) {
        auto* box = windowChild<QCheckBox>(window, name);
        if (box->isChecked() != wanted)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(box->isChecked(), wanted);
    };
    click("fitCheck", c.fit.has_value());
    auto* rotate = windowChild<QComboBox>(window, "rotateBox");
    rotate->setCurrentIndex(rotate->findData(static_cast<int>(c.rotation)));
    click("flipHorizontalCheck", c.flipHorizontal);
    click("flipVerticalCheck", c.flipVertical);
}
