// The Korvex_fonts window, driven through its real buttons, keys and fields on
// the offscreen platform; the file dialogs are answered through the seam.

#include "common/qt/dialogs.h"
#include "fontconv/fontwindow.h"
#include "common/qt/qtglue.h"
#include "show/showdocument.h"
#include "tests/support/files.h"
#include "tests/support/windowrun.h"
#include "tests/support/windowchild.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace korvex;
using korvex::fontwindow::FontWindow;
using korvex::qtglue::ScriptedDialogs;

namespace {

const QString kFixtureFonts = QStringLiteral(KORVEX_TEST_DATA_DIR "/fonts/");

// A variable-width mikroPascal font of two characters, 3 x 8.
const QStringList kTiny3x8{
    "//WARNING: This Font Require X-GLCD Lib.",
    "//         (any text)",
    "",
    "//GLCD FontName : Tiny3x8",
    "//GLCD FontSize : 3 x 8",
    "",
    "const Tiny3x8 : array[8] of byte = (",
    "        $03, $7E, $09, $7E,  // Code for char A",
    "        $02, $7F, $49, $00   // Code for char B",
    "        );",
};

// The same converted with the font offset 65.
const QStringList kTiny3x8At65{
    "//WARNING: This font requires Korvex library",
    "//         and cannot be used with mE's GLCD libs.",
    "",
    "//GLCD FontName : Tiny3x8",
    "//GLCD FontSize : 3 x 8",
    "",
    "const Tiny3x8: array[17] of byte = (",
    "        $8A, $02, $00, $08, $06, $41,",
    "        $04, $00, //   1",
    "        $08, $00, //   2",
    "        $03, $7E, $09, $7E,  // Code for char A",
    "        $02, $7F, $49        // Code for char B",
    "        );",
};

// A fixed-width mikroC font of two characters, 2 x 8.
const QStringList kFix2x8{
    "//WARNING: This Font is usable only with MikroE GLCD Lib.",
    "//",
    "",
    "//GLCD FontName : Fix2x8",
    "//GLCD FontSize : 2 x 8",
    "",
    "const unsigned short Fix2x8[] = {",
    "        0x7E, 0x09,  // Code for char A",
    "        0x7F, 0x49   // Code for char B",
    "        };",
};

QStringList withLine(QStringList lines, int index, const QString& text)
{
    lines[index] = text;
    return lines;
}

const QString kTiny3x8Status =
    "Tiny3x8 variable-width font file read.\nSet font offset (default is 32 which corresponds to Space char).";
const QString kNotAFont = "Doesn't seem to be a proper font file from GLCD Font Creator 1.1.0 - mE Edition!";
const QString kConverted = "Font file successfully converted and placed in Clipboard.";

QStringList documentLines(const FontWindow& w)
{
    QStringList out;
    for (const auto& line : w.document().lines())
        out << QString::fromStdU16String(line);
    return out;
}

// Where a label's picture differs from a one-bit picture shown at twice its
// size (each pixel a 2 x 2 block, ink black on white); empty when it does not.
QString zoomedMismatch(const QLabel* label, const OneBitPicture& picture)
{
    const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(2 * picture.width(), 2 * picture.height()))
        return QString("%1x%2, not twice %3x%4")
            .arg(image.width()).arg(image.height()).arg(picture.width()).arg(picture.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (picture.isInk(x / 2, y / 2) ? 0u : 0xFFFFFFu))
                return QString("pixel %1,%2").arg(x).arg(y);
    return {};
}

// One run of the program: its folders, its dialogs and its window.
struct Run : WindowRun<FontWindow> {
    Run() : WindowRun("Korvex_fonts", {"fonts", "out"})
    {
        const auto crlf = [](const QStringList& lines) { return lines.join("\r\n").toUtf8(); };
        QVERIFY(writeAll(font("tiny3x8.mpas"), crlf(kTiny3x8))); // no line break after the last line
        QVERIFY(writeAll(font("fix2x8.c"), crlf(kFix2x8) + "\r\n"));
        QVERIFY(writeAll(font("short.mpas"), crlf(withLine(kTiny3x8, 6, "const Tiny3x8 : array[16] of byte = ("))));
        QVERIFY(writeAll(font("wrongsize.mpas"), crlf(withLine(kTiny3x8, 6, "const Tiny3x8 : array[9] of byte = ("))));
        QVERIFY(writeAll(font("brokenrow.mpas"), crlf(withLine(kTiny3x8, 8, "        02, 7F, 49, 00"))));
        QVERIFY(writeAll(font("notafont.c"), "int main(void) { return 0; }\n"));
        QDir().mkpath(font("folder.c")); // a folder cannot be read as a file

        // 8 x 16, three characters of widths 2, 3 and 1, 17 items a row
        QStringList wide{"//WARNING: This Font Require X-GLCD Lib.", "//", "", "//GLCD FontName : Wide8x16",
                         "//GLCD FontSize : 8 x 16", "", "const Wide8x16 : array[51] of byte = ("};
        for (int width : {2, 3, 1}) {
            QString row = QString("        $0%1,").arg(width);
            for (int i = 0; i < 16; ++i)
                row += " $AA,";
            wide << row;
        }
        wide.last().chop(1);
        wide << "        );";
        QVERIFY(writeAll(font("wide.mpas"), crlf(wide)));
    }

    QString font(const QString& name) const { return dir.filePath("fonts/" + name); }

    void click(QAction* action)
    {
        auto* button = qobject_cast<QToolButton*>(windowChild<QToolBar>(*window, "toolBar")->widgetForAction(action));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The path is given to the next file dialog; an empty path cancels it.
    void open(const QString& path)
    {
        dialogs.answers << path;
        click(windowChild<QAction>(*window, "openAction"));
    }
    void convert() { click(windowChild<QAction>(*window, "convertAction")); }
    void save(const QString& path)
    {
        dialogs.answers << path;
        click(windowChild<QAction>(*window, "saveAction"));
    }

    // Types into the offset field over its whole text.
    void typeOffset(const QString& text)
    {
        QSpinBox* field = windowChild<QSpinBox>(*window, "fontOffsetBox");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QString states() const
    {
        const auto b = [](bool on) { return on ? '1' : '0'; };
        return QString("%1%2%3%4")
            .arg(b(windowChild<QAction>(*window, "openAction")->isEnabled()))
            .arg(b(windowChild<QAction>(*window, "convertAction")->isEnabled()))
            .arg(b(windowChild<QAction>(*window, "saveAction")->isEnabled()))
            .arg(b(windowChild<QSpinBox>(*window, "fontOffsetBox")->isEnabled()));
    }
};

} // namespace

class TestFontWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    // What the user sees before doing anything.
    void startsEmpty()
    {
        Run run;
        FontWindow& w = run.start();
        QCOMPARE(w.windowTitle(), QString("Korvexfonts  v 0.02   by vestrel"));
        QCOMPARE(w.pos(), QPoint(189, 107));
        // The original's 535 x 361, the hint label below the status label and
        // the table pane below the text.
        QCOMPARE(w.size(), QSize(535, 405 + fontwindow::kTablePaneSpace));
        QCOMPARE(run.states(), QString("1000"));
        QVERIFY(windowChild<QPlainTextEdit>(w, "documentView")->isVisible());
        QVERIFY(windowChild<QPlainTextEdit>(w, "documentView")->toPlainText().isEmpty());
        QVERIFY(windowChild<QPlainTextEdit>(w, "documentView")->isReadOnly());
        QVERIFY(windowChild<QLabel>(w, "statusLabel")->text().isEmpty());
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->text(), QString("32"));
        QCOMPARE(windowChild<QLabel>(w, "fontOffsetCaption")->text(), QString("Font offset:"));

        const QList<QAction*> actions{windowChild<QAction>(w, "openAction"), windowChild<QAction>(w, "convertAction"), windowChild<QAction>(w, "saveAction")};
        QCOMPARE(windowChild<QToolBar>(w, "toolBar")->actions(), actions);
        const QStringList captions{"&Open", "&Convert", "&Save"};
        const QStringList hints{"Open font file", "Convert for Korvex and place in Clipboard", "Save in a file"};
        for (int i = 0; i < 3; ++i) {
            auto* button = qobject_cast<QToolButton*>(windowChild<QToolBar>(w, "toolBar")->widgetForAction(actions[i]));
            QCOMPARE(button->text(), captions[i]);
            QCOMPARE(button->toolTip(), hints[i]);
            QVERIFY(actions[i]->shortcut().isEmpty());
            // our own picture, with a disabled form of its own
            const QIcon icon = actions[i]->icon();
            QCOMPARE(icon.availableSizes().value(0), QSize(32, 32));
            QVERIFY(icon.pixmap(32, QIcon::Normal).toImage() != icon.pixmap(32, QIcon::Disabled).toImage());
        }
    }

    // Places, anchoring, fonts and the smallest size; captions that fit.
    void layout()
    {
        Run run;
        FontWindow& w = run.start();
        QCOMPARE(windowChild<QToolBar>(w, "toolBar")->geometry(), QRect(0, 0, 535, 42));
        QCOMPARE(windowChild<QLabel>(w, "fontOffsetCaption")->geometry(), QRect(264, 14, 70, 20));
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->geometry(), QRect(340, 8, 75, 27));
        constexpr int pane = fontwindow::kTablePaneSpace;
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->geometry(), QRect(0, 48, 535, 258));
        QCOMPARE(windowChild<QWidget>(w, "tablePane")->geometry(), QRect(0, 309, 535, fontwindow::kTablePaneHeight));
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->geometry(), QRect(8, 312 + pane, 519, 41));
        QCOMPARE(windowChild<QLabel>(w, "hintLabel")->geometry(), QRect(8, 356 + pane, 519, 41));

        // The view grows with the window; the labels follow the bottom edge
        // and keep their width.
        w.resize(700, 544 + pane);
        QTRY_COMPARE(windowChild<QPlainTextEdit>(w, "documentView")->geometry(), QRect(0, 48, 700, 397));
        QCOMPARE(windowChild<QWidget>(w, "tablePane")->geometry(), QRect(0, 448, 700, fontwindow::kTablePaneHeight));
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->geometry(), QRect(8, 451 + pane, 519, 41));
        QCOMPARE(windowChild<QLabel>(w, "hintLabel")->geometry(), QRect(8, 495 + pane, 519, 41));
        // A short window halves the room between the text and the pane.
        w.resize(535, 405);
        QTRY_COMPARE(windowChild<QWidget>(w, "tablePane")->height(), (258 - 3) / 2);
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->height(), 258 - 3 - (258 - 3) / 2);
        w.resize(700, 544 + pane);
        QCOMPARE(windowChild<QToolBar>(w, "toolBar")->width(), 700);
        QCOMPARE(w.minimumSize() + (w.frameGeometry().size() - w.size()), QSize(260, 200)); // an outer size

        // Nothing clipped: the buttons end left of the offset caption, the
        // caption and "128" fit, two lines of status fit the label.
        const QWidget* last = windowChild<QToolBar>(w, "toolBar")->widgetForAction(windowChild<QAction>(w, "saveAction"));
        QVERIFY2(last->geometry().right() < windowChild<QLabel>(w, "fontOffsetCaption")->x(), qPrintable(QString::number(last->geometry().right())));
        QVERIFY(windowChild<QLabel>(w, "fontOffsetCaption")->sizeHint().width() <= 70);
        QVERIFY(windowChild<QSpinBox>(w, "fontOffsetBox")->fontMetrics().horizontalAdvance("128") < 75 - 20);
        QVERIFY(2 * windowChild<QLabel>(w, "statusLabel")->fontMetrics().lineSpacing() <= 41);

        QCOMPARE(w.font().pixelSize(), 11);
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->font().pixelSize(), 13);
        QCOMPARE(windowChild<QLabel>(w, "fontOffsetCaption")->font().pixelSize(), 13);
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->font().pixelSize(), 19);
        QVERIFY(windowChild<QSpinBox>(w, "fontOffsetBox")->font().bold());
        QVERIFY(windowChild<QSpinBox>(w, "fontOffsetBox")->alignment() & Qt::AlignRight);
        QVERIFY(QFontInfo(windowChild<QPlainTextEdit>(w, "documentView")->font()).fixedPitch());
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(windowChild<QLabel>(w, "statusLabel")->wordWrap());
    }

    // Each row of the table of enabled states (Open, Convert, Save, offset),
    // with the status text that the last step leaves.
    void enabledStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("states");
        QTest::addColumn<QString>("status");

        QTest::newRow("program start") << QStringList{} << "1000" << "";
        QTest::newRow("open cancelled") << QStringList{"open:"} << "1000" << "";
        QTest::newRow("open recognised") << QStringList{"open:tiny3x8.mpas"} << "1101" << kTiny3x8Status;
        QTest::newRow("open not a font") << QStringList{"open:notafont.c"} << "1000" << kNotAFont;
        QTest::newRow("open wrong table size") << QStringList{"open:wrongsize.mpas"} << "1000"
                                               << "Wrong size of font table or wrong font size!";
        QTest::newRow("open unreadable") << QStringList{"open:folder.c"} << "1000" << "Application error!";
        QTest::newRow("convert succeeds") << QStringList{"open:tiny3x8.mpas", "convert"} << "1011" << kConverted;
        QTest::newRow("convert: not enough lines") << QStringList{"open:short.mpas", "convert"} << "1101"
                                                   << "Not enough lines in font table!";
        QTest::newRow("convert: error in table") << QStringList{"open:brokenrow.mpas", "convert"} << "1101"
                                                 << "Error found in font table!";
        QTest::newRow("save keeps the states") << QStringList{"open:tiny3x8.mpas", "convert", "save:a.c"} << "1011"
                                               << kConverted;
        QTest::newRow("save cancelled") << QStringList{"open:tiny3x8.mpas", "convert", "save:"} << "1011" << kConverted;
        QTest::newRow("open cancelled after convert") << QStringList{"open:tiny3x8.mpas", "convert", "open:"} << "1011"
                                                      << kConverted;
        QTest::newRow("open recognised after convert") << QStringList{"open:tiny3x8.mpas", "convert", "open:fix2x8.c"}
                                                       << "1101"
                                                       << "Fix2x8 fixed-width font file read.\nSet font offset (default "
                                                          "is 32 which corresponds to Space char).";
        QTest::newRow("open not a font after convert") << QStringList{"open:tiny3x8.mpas", "convert", "open:notafont.c"}
                                                       << "1000" << kNotAFont;
        QTest::newRow("open unreadable after recognition") << QStringList{"open:tiny3x8.mpas", "open:folder.c"} << "1000"
                                                           << "Application error!";
        QTest::newRow("convert only once") << QStringList{"open:tiny3x8.mpas", "convert", "convert"} << "1011"
                                           << kConverted;
    }
    void enabledStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, states);
        QFETCH(QString, status);

        Run run;
        run.start();
        for (const QString& step : steps) {
            const QString arg = step.section(':', 1);
            if (step.startsWith("open:"))
                run.open(arg.isEmpty() ? QString() : run.font(arg));
            else if (step.startsWith("save:"))
                run.save(arg.isEmpty() ? QString() : run.dir.filePath("out/" + arg));
            else if (step == "convert")
                run.convert();
        }
        QCOMPARE(run.states(), states);
        QCOMPARE(windowChild<QLabel>(*run.window, "statusLabel")->text(), status);
        QVERIFY(run.dialogs.errors.isEmpty());
    }

    // A real font source: shown whole, recognised, the status on two lines,
    // the offset field focused; then a file that is no font, then one that
    // cannot be read.
    void opensFiles()
    {
        Run run;
        FontWindow& w = run.start();
        const QString tiny = kFixtureFonts + "01_mC_Tiny3x5.c";
        run.open(tiny);
        QCOMPARE(run.dialogs.requests.size(), 1);
        const auto request = run.dialogs.requests.first();
        QCOMPARE(request.kind, qtglue::FileDialogRequest::Open);
        QCOMPARE(request.folder, run.dir.filePath("prog")); // DataDir starts as the program's folder
        QCOMPARE(request.filters, QStringList({"Compiler files (mP, mB, mC) (*.mpas *.mbas *.c *.h)", "All files (*)"}));

        QCOMPARE(QString::fromStdU16String(joinPath(w.settings().dataDir, w.settings().lastFile)), tiny);
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(),
                 QString("Tiny3x5 variable-width font file read.\nSet font offset (default is 32 which corresponds to Space char)."));
        QCOMPARE(documentLines(w).size(), readAll(tiny).count('\n'));
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->toPlainText(), documentLines(w).join('\n'));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(windowChild<QSpinBox>(w, "fontOffsetBox")));
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->text(), QString("32"));
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), QString(KORVEX_TEST_DATA_DIR "/fonts"));
        QCOMPARE(w.settings().lastFile, u"01_mC_Tiny3x5.c");
        QCOMPARE(w.fontTableInfo().dialect, Dialect::MikroC);

        // No font: its text is shown, DataDir moves, LastFile stays.
        run.open(run.font("notafont.c"));
        QCOMPARE(run.dialogs.requests.last().folder, QString(KORVEX_TEST_DATA_DIR "/fonts"));
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->toPlainText(), QString("int main(void) { return 0; }"));
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kNotAFont);
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), run.dir.filePath("fonts"));
        QCOMPARE(w.settings().lastFile, u"01_mC_Tiny3x5.c");

        // Cannot be read: the earlier text stays, DataDir moves to its folder.
        QDir().mkpath(run.dir.filePath("other/x.c"));
        run.open(run.dir.filePath("other/x.c"));
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), QString("Application error!"));
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->toPlainText(), QString("int main(void) { return 0; }"));
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), run.dir.filePath("other"));
        QCOMPARE(w.settings().lastFile, u"01_mC_Tiny3x5.c");
    }

    // A cancelled dialog changes nothing, in the state Converted too.
    void cancelledDialogsChangeNothing()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        run.convert();
        const QString text = windowChild<QPlainTextEdit>(w, "documentView")->toPlainText();
        const auto settings = w.settings();
        run.open(QString());
        run.save(QString());
        QCOMPARE(run.dialogs.requests.size(), 3);
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->toPlainText(), text);
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        QVERIFY(w.settings() == settings);
        QCOMPARE(run.states(), QString("1011"));
        QVERIFY(QDir(run.dir.filePath("out")).isEmpty());
    }

    // The offset set by the arrows or typed; a typed value outside 32 to 128
    // is not taken, and Convert writes the value used back into the field.
    void fontOffset_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("headerRow");

        const QString at32 = "        $82, $02, $00, $08,";
        QTest::newRow("default") << QStringList{} << 32 << at32;
        QTest::newRow("arrow up 3") << QStringList{"up", "up", "up"} << 35 << "        $8A, $02, $00, $08, $06, $23,";
        QTest::newRow("arrow down stops at 32") << QStringList{"down", "down"} << 32 << at32;
        QTest::newRow("typed 65") << QStringList{"65"} << 65 << "        $8A, $02, $00, $08, $06, $41,";
        QTest::newRow("typed 20 not taken") << QStringList{"20"} << 32 << at32;
        QTest::newRow("typed 200 not taken") << QStringList{"200"} << 32 << at32;
        QTest::newRow("typed 20 keeps the value before") << QStringList{"up", "20"} << 33
                                                         << "        $8A, $02, $00, $08, $06, $21,";
        QTest::newRow("arrow up stops at 128") << QStringList{"127", "up", "up", "up"} << 128
                                               << "        $8A, $02, $00, $08, $06, $80,";
    }
    void fontOffset()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, offset);
        QFETCH(QString, headerRow);

        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        for (const QString& key : keys) {
            if (key == "up")
                QTest::keyClick(windowChild<QSpinBox>(w, "fontOffsetBox"), Qt::Key_Up);
            else if (key == "down")
                QTest::keyClick(windowChild<QSpinBox>(w, "fontOffsetBox"), Qt::Key_Down);
            else
                run.typeOffset(key);
        }
        run.convert();
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->text(), QString::number(offset));
        QCOMPARE(documentLines(w).value(7), headerRow);
    }

    // A value set with the arrows survives the opening of another file, and
    // the field shows it again.
    void offsetSurvivesOpen()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        QTest::keyClick(windowChild<QSpinBox>(w, "fontOffsetBox"), Qt::Key_Up);
        run.typeOffset("5"); // not yet a value
        run.open(run.font("fix2x8.c"));
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->text(), QString("33"));
        run.convert();
        QCOMPARE(documentLines(w).value(7), QString("        0x89, 0x02, 0x02, 0x08, 0x06, 0x21,"));
    }

    // The worked example: the document, the clipboard, the selection, the
    // focus and the status after Convert.
    void convertsToClipboard()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        run.typeOffset("65");
        windowChild<QPlainTextEdit>(w, "documentView")->setFocus();
        windowChild<QPlainTextEdit>(w, "documentView")->selectAll();
        windowChild<QPlainTextEdit>(w, "documentView")->verticalScrollBar()->setValue(windowChild<QPlainTextEdit>(w, "documentView")->verticalScrollBar()->maximum());
        run.convert();

        QCOMPARE(documentLines(w), kTiny3x8At65);
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->toPlainText(), kTiny3x8At65.join('\n'));
        QCOMPARE(QGuiApplication::clipboard()->text(), kTiny3x8At65.join('\n') + '\n');
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        QCOMPARE(w.fontTableInfo().tableSize, 17);
        QVERIFY(!windowChild<QPlainTextEdit>(w, "documentView")->textCursor().hasSelection());
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->textCursor().position(), 0);
        QCOMPARE(windowChild<QPlainTextEdit>(w, "documentView")->verticalScrollBar()->value(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(windowChild<QPlainTextEdit>(w, "documentView")));
    }

    // A font whose name states its characters keeps the window's default
    // offset, 32 (the command line starts such a font at the first code).
    void keepsDefaultOffsetForStatedRange()
    {
        Run run;
        FontWindow& w = run.start();
        QVERIFY(writeAll(run.font("range.mpas"), withLine(kTiny3x8, 3, "//GLCD FontName : Tiny3x8 65 to 66").join("\r\n").toUtf8()));
        run.open(run.font("range.mpas"));
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->text(), QString("32"));
        run.convert();
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        QVERIFY(documentLines(w).contains("        $82, $02, $00, $08,"));
    }

    // The hint label, below the status label whose texts stay the
    // original's: why a source is refused, and the first code that the
    // records state while the offset field holds another.
    void showsHints_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("hint");
        QTest::newRow("recognised, records from A")
            << "tiny3x8.mpas" << kTiny3x8Status << "The first record's comment names 'A' (65): set the font offset to 65.";
        QTest::newRow("no font") << "notafont.c" << kNotAFont
                                 << "no '//WARNING: This Font Require X-GLCD Lib.' line, nor another warning line of the "
                                    "font tool";
        QTest::newRow("a comment line") << kFixtureFonts + "refused_commentline.mpas" << kNotAFont
                                        << "line 10: a '//GLCD FontSize : W x H' line belongs here, found '//Made by hand "
                                           "for the tests'";
        QTest::newRow("a PNG picture") << kFixtureFonts + "refused_png_picture.c" << kNotAFont
                                       << "this is a PNG picture, not the text of a font source";
        QTest::newRow("records from the space")
            << kFixtureFonts + "01_mC_Tiny3x5.c"
            << "Tiny3x5 variable-width font file read.\nSet font offset (default is 32 which corresponds to Space char)."
            << "";
    }
    void showsHints()
    {
        QFETCH(QString, file);
        QFETCH(QString, status);
        QFETCH(QString, hint);
        Run run;
        FontWindow& w = run.start();
        run.open(file.contains('/') ? file : run.font(file));
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), status);
        QCOMPARE(windowChild<QLabel>(w, "hintLabel")->text(), hint);
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->value(), 32); // the original's default stays
    }

    // The hint follows the offset field, and the next Open clears it.
    void hintFollowsTheOffset()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        QVERIFY(!windowChild<QLabel>(w, "hintLabel")->text().isEmpty());
        windowChild<QSpinBox>(w, "fontOffsetBox")->setValue(65);
        QCOMPARE(windowChild<QLabel>(w, "hintLabel")->text(), QString());
        windowChild<QSpinBox>(w, "fontOffsetBox")->setValue(66);
        QVERIFY(!windowChild<QLabel>(w, "hintLabel")->text().isEmpty());
        run.open(run.font("fix2x8.c"));
        QCOMPARE(windowChild<QLabel>(w, "hintLabel")->text(), QString("The first record's comment names 'A' (65): set the font offset to 65."));
        run.open(run.font("notafont.c"));
        QVERIFY(windowChild<QLabel>(w, "hintLabel")->text().startsWith("no '//WARNING"));
        run.open(run.font("wrongsize.mpas"));
        QCOMPARE(windowChild<QLabel>(w, "hintLabel")->text(),
                 QString("the table is declared as 9 bytes; its rows hold 8 bytes (2 rows of 4 bytes)"));
    }

    // A real font source converts; the clipboard holds the whole text.
    void convertsRealFont()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(kFixtureFonts + "01_mC_Tiny3x5.c");
        run.convert();
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        QCOMPARE(run.states(), QString("1011"));
        QCOMPARE(documentLines(w).value(12), QString("        0x82, 0x60, 0x00, 0x05,"));
        QCOMPARE(QGuiApplication::clipboard()->text(), documentLines(w).join('\n') + '\n');
    }

    // After Convert, the pane shows the table's sheet as korvex-convert show
    // draws the saved file, and the sample text drawn with its glyphs; it
    // follows the text typed, warns about characters the table lacks, and
    // is emptied by the next Open.
    void tablePaneAfterConvert()
    {
        Run run;
        FontWindow& w = run.start();
        auto* sheet = windowChild<QLabel>(w, "sheetImage");
        auto* sample = windowChild<QLabel>(w, "sampleImage");
        auto* text = windowChild<QLineEdit>(w, "sampleTextEdit");
        auto* status = windowChild<QLabel>(w, "sampleStatus");
        QCOMPARE(text->text(), QString("Hello, World!"));
        run.open(kFixtureFonts + "03_mC_DejaVuSansMono8x14.c");
        QVERIFY(sheet->pixmap().isNull());
        run.convert();
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);

        run.save(run.dir.filePath("out/dejavu.c"));
        const ShowReading saved = readShowable(readAll(run.dir.filePath("out/dejavu.c")).toStdString());
        QVERIFY(saved.shown && saved.shown->font);
        QString mismatch = zoomedMismatch(sheet, saved.shown->picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        const auto drawn = [&saved](const QString& line, std::vector<std::string>& warnings) {
            Shown shown = *saved.shown;
            if (!showSampleText(shown, line.toStdString(), 128, 64, warnings).empty())
                return OneBitPicture();
            return shown.picture;
        };
        std::vector<std::string> warnings;
        mismatch = zoomedMismatch(sample, drawn("Hello, World!", warnings));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(warnings.empty());
        QVERIFY(status->text().isEmpty());

        text->setFocus();
        text->selectAll();
        typeText(text, QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xe2\x86\x92"));
        warnings.clear();
        mismatch = zoomedMismatch(sample, drawn(text->text(), warnings));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(!warnings.empty());
        QStringList lines;
        for (const std::string& warning : warnings)
            lines << QString::fromStdString(warning);
        QCOMPARE(status->text(), lines.join('\n'));

        run.open(run.font("tiny3x8.mpas"));
        QVERIFY(sheet->pixmap().isNull());
        QVERIFY(sample->pixmap().isNull());
        QVERIFY(status->text().isEmpty());
    }

    // The pane's controls are reached by Tab after the text and named by a
    // label; the sample's letter is none of the tool bar's.
    void tablePaneByKeyboard()
    {
        Run run;
        FontWindow& w = run.start();
        auto* view = windowChild<QPlainTextEdit>(w, "documentView");
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QStringList order;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"sheetView", "sampleTextEdit", "sampleView"}));
        for (const char* name : {"sheetCaption", "sampleCaption"})
            QVERIFY(windowChild<QLabel>(w, name)->buddy());
        QVERIFY(!windowChild<QScrollArea>(w, "sheetView")->accessibleName().isEmpty());
        QVERIFY(!windowChild<QScrollArea>(w, "sampleView")->accessibleName().isEmpty());
        for (QLabel* label : windowChild<QWidget>(w, "tablePane")->findChildren<QLabel*>()) {
            const qsizetype at = label->text().indexOf('&');
            if (at >= 0)
                QVERIFY2(!QString("OCS").contains(label->text().at(at + 1).toUpper()), qPrintable(label->text()));
        }
        QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(windowChild<QLineEdit>(w, "sampleTextEdit")->hasFocus());
    }

    // A table that gets smaller: the size report stands on the status
    // label's second line, broken at the CR.
    void sizeReportOnSecondLine()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("wide.mpas"));
        run.convert();
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted + "\nFont table size reduced from 51 to 25 bytes.");
        QCOMPARE(w.fontTableInfo().tableSize, 25);
    }

    // Where Convert stops with its own message, the focus goes to the
    // document, except after "Error found in font table!"; the field keeps
    // its text only after "Not enough lines in font table!".
    void convertMessages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("focusInView");
        QTest::addColumn<QString>("field");
        // The field is a spin box: text that is no value goes back to the
        // value when the focus leaves it.
        QTest::newRow("not enough lines") << "short.mpas" << true << "32";
        QTest::newRow("error in table") << "brokenrow.mpas" << false << "32";
    }
    void convertMessages()
    {
        QFETCH(QString, file);
        QFETCH(bool, focusInView);
        QFETCH(QString, field);
        Run run;
        FontWindow& w = run.start();
        run.open(run.font(file));
        run.typeOffset("5");
        run.convert();
        QCOMPARE(QApplication::focusWidget() == windowChild<QPlainTextEdit>(w, "documentView"), focusInView);
        QCOMPARE(windowChild<QSpinBox>(w, "fontOffsetBox")->text(), field);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    // Saved twice under two names: the same bytes, no extension added, the
    // second dialog shows the first name, nothing else changes.
    void savesTwice()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        run.typeOffset("65");
        run.convert();
        const auto settings = w.settings();
        run.save(run.dir.filePath("out/first.mpas"));
        run.save(run.dir.filePath("out/second"));

        // CR LF between lines, none after the last: the source had none there.
        const QByteArray expected = kTiny3x8At65.join("\r\n").toUtf8();
        QCOMPARE(readAll(run.dir.filePath("out/first.mpas")), expected);
        QCOMPARE(readAll(run.dir.filePath("out/second")), expected);
        QCOMPARE(run.dialogs.requests.size(), 3);
        QCOMPARE(run.dialogs.requests[1].kind, qtglue::FileDialogRequest::Save);
        QCOMPARE(run.dialogs.requests[1].folder, run.dir.filePath("fonts"));
        QCOMPARE(run.dialogs.requests[1].fileName, QString());
        QCOMPARE(run.dialogs.requests[1].filters, fontwindow::fileDialogFilters());
        QCOMPARE(run.dialogs.requests[2].fileName, QString("first.mpas"));
        QVERIFY(w.settings() == settings);
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        QCOMPARE(run.states(), QString("1011"));
        QVERIFY(run.dialogs.errors.isEmpty());
    }

    // A source with a mark is saved with the same mark and a final line break.
    void savesInSourceEncoding()
    {
        Run run;
        FontWindow& w = run.start();
        QVERIFY(writeAll(run.font("fix2x8_utf8.c"), "\xEF\xBB\xBF" + kFix2x8.join("\r\n").toUtf8() + "\r\n"));
        run.open(run.font("fix2x8_utf8.c"));
        run.convert();
        run.save(run.dir.filePath("out/fix.c"));
        const QByteArray saved = readAll(run.dir.filePath("out/fix.c"));
        QVERIFY(saved.startsWith("\xEF\xBB\xBF//WARNING: This font requires Korvex library\r\n"));
        QVERIFY(saved.endsWith("        };\r\n"));
        QCOMPARE(documentLines(w).value(7), QString("        0x81, 0x02, 0x02, 0x08,"));
    }

    // A failed Save shows the system's reason; the document and the state
    // stay as they were, and no file is left behind.
    void failedSaveShowsReason()
    {
        Run run;
        FontWindow& w = run.start();
        run.open(run.font("tiny3x8.mpas"));
        run.convert();
        const QStringList before = documentLines(w);
        const QString target = run.dir.filePath("missing/out.mpas");
        run.save(target);
        QCOMPARE(run.dialogs.errors.size(), 1);
        QVERIFY2(run.dialogs.errors[0].contains(target), qPrintable(run.dialogs.errors[0]));
        QVERIFY2(run.dialogs.errors[0].contains("No such file or directory"), qPrintable(run.dialogs.errors[0]));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(documentLines(w), before);
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        QCOMPARE(run.states(), QString("1011"));
    }

    // First run without a settings file, then a second start with it.
    void settingsAcrossRuns()
    {
        Run run;
        FontWindow& first = run.start();
        QCOMPARE(first.pos(), QPoint(189, 107));
        run.open(run.font("fix2x8.c"));
        first.move(300, 200);
        run.end();

        const QByteArray expected = "Korvexfonts initial parameters:\r\n\r\nMainLeft=300\r\nMainTop=200\r\n\r\n"
                                    "LastFile=fix2x8.c\r\nDataDir="
            + run.dir.filePath("fonts").toUtf8() + "\r\nCompiler=2\r\n";
        QCOMPARE(readAll(run.dir.filePath("prog/Korvexfonts.ini")), expected);

        FontWindow& second = run.start();
        QCOMPARE(second.pos(), QPoint(300, 200));
        QCOMPARE(second.settings().lastFile, u"fix2x8.c");
        QCOMPARE(second.fontTableInfo().dialect, Dialect::MikroC);
        QVERIFY(windowChild<QPlainTextEdit>(second, "documentView")->toPlainText().isEmpty()); // the settings text is not shown
        run.open(QString());
        QCOMPARE(run.dialogs.requests.last().folder, run.dir.filePath("fonts"));
        QCOMPARE(windowChild<QSpinBox>(second, "fontOffsetBox")->text(), QString("32"));

        // A place outside the desktop is not taken.
        run.end();
        QVERIFY(writeAll(run.dir.filePath("prog/Korvexfonts.ini"), "MainLeft=790\r\nMainTop=250\r\nCompiler=9\r\n"));
        FontWindow& third = run.start();
        QCOMPARE(third.pos(), QPoint(189, 250));
        QCOMPARE(third.fontTableInfo().dialect, Dialect::MikroPascal);
    }

    // When neither the program's folder nor the configuration folder can be
    // written, an error box says so at exit.
    void settingsNotWritable()
    {
        Run run;
        QVERIFY(writeAll(run.dir.filePath("plainfile"), "x"));
        run.platform.programFile = run.dir.filePath("missing/Korvex_fonts").toStdU16String();
        run.platform.userConfigFolder = run.dir.filePath("plainfile/config").toStdU16String();
        run.start();
        run.end();
        QCOMPARE(run.dialogs.errors.size(), 1);
        QVERIFY2(run.dialogs.errors[0].startsWith("The settings could not be saved."), qPrintable(run.dialogs.errors[0]));
        QVERIFY2(run.dialogs.errors[0].contains(run.dir.filePath("missing/Korvexfonts.ini")), qPrintable(run.dialogs.errors[0]));
    }

    // The access keys press the buttons (a little later, as a click is
    // shown); a disabled action does not answer.
    void accessKeys()
    {
        Run run;
        FontWindow& w = run.start();
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        run.dialogs.answers << run.font("tiny3x8.mpas");
        QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kTiny3x8Status);
        QCOMPARE(run.dialogs.requests.size(), 1);
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(windowChild<QLabel>(w, "statusLabel")->text(), kConverted);
        run.dialogs.answers << run.dir.filePath("out/k.mpas");
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(QFile::exists(run.dir.filePath("out/k.mpas")));
    }
};

QTEST_MAIN(TestFontWindow)
#include "tst_fontwindow.moc"
