// Both windows end to end, through their real menus, panel and tool bar, and
// korvex-convert run as a program beside them: what Picto2Hex saves through
// its Save command is, byte for byte, what korvex-convert bitmap writes for
// the same file and choices; the sheet that Korvex_fonts shows after Convert
// is korvex-convert show's picture of the table it saved, and its sample
// text is show --text's. CTest runs it offscreen; test.sh runs it again under
// Xvfb with openbox (tests/desktop/window_position.sh).
//
// With KORVEX_SCREENSHOT_DIR set, screenshots() also saves both windows,
// framed by the window manager, as the README shows them
// (scripts/make-screenshots.sh).

#include "bitmapconv/bitmapwindow.h"
#include "bitmapconv/picturechoices.h"
#include "common/dialect.h"
#include "fontconv/fontwindow.h"
#include "tests/support/bitmapwindowdriver.h"
#include "tests/support/convertprocess.h"
#include "tests/support/files.h"
#include "tests/support/pngwriting.h"
#include "tests/support/windowchild.h"
#include "tests/support/windowrun.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <string>

using namespace korvex;
using korvex::bitmapwindow::BitmapWindow;
using korvex::fontwindow::FontWindow;

Q_DECLARE_METATYPE(korvex::PictureChoices)

namespace {

const QString kFonts = QStringLiteral(KORVEX_TEST_DATA_DIR "/fonts/");

// A colour photo made in code: smooth light, a dark disc and noise, so that
// every grey rule makes a different picture of it and the pure-white rule
// almost all ink.
QByteArray photoPng(int width, int height, quint32 seed)
{
    testing::PngPicture png;
    png.width = width;
    png.height = height;
    png.colourType = 2;
    QRandomGenerator random(seed);
    const double cx = width * 0.6;
    const double cy = height * 0.45;
    const double radius = std::min(width, height) * 0.3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double light = 40 + 200.0 * (x + y) / (width + height);
            const bool disc = std::hypot(x - cx, y - cy) < radius;
            const int noise = static_cast<int>(random.bounded(31)) - 15;
            const auto channel = [&](double scale) {
                const double v = (disc ? 0.35 : 1.0) * light * scale + noise;
                return static_cast<std::uint16_t>(std::clamp(v, 0.0, 255.0));
            };
            png.samples.push_back(channel(1.0));
            png.samples.push_back(channel(0.9));
            png.samples.push_back(channel(0.75));
        }
    }
    const std::string bytes = testing::writePng(png);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// korvex-convert bitmap's options for the same choices.
QStringList convertOptions(const PictureChoices& c)
{
    QStringList args;
    if (c.rule == GreyRule::Threshold)
        args << "--threshold" << QString::number(c.threshold);
    if (c.rule == GreyRule::FloydSteinberg || c.rule == GreyRule::Atkinson)
        args << "--dither" << QString::fromLatin1(greyRuleName(c.rule));
    if (c.rotation != Rotation::None)
        args << "--rotate" << QString::fromLatin1(rotationName(c.rotation));
    if (c.flipHorizontal)
        args << "--flip" << "horizontal";
    if (c.flipVertical)
        args << "--flip" << "vertical";
    if (c.fit)
        args << "--fit" << QString("%1x%2").arg(c.fit->width).arg(c.fit->height);
    return args;
}

// Where a label's picture differs from a one-bit picture file that
// korvex-convert show wrote, drawn at twice its size; empty when it does not.
QString zoomedMismatch(const QLabel* label, const QString& pictureFile)
{
    const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(pictureFile).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return "cannot read " + pictureFile;
    if (shown.size() != 2 * expected.size())
        return QString("shown %1x%2, the file %3x%4")
            .arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x / 2, y / 2) & 0xFFFFFF))
                return QString("pixel %1,%2").arg(x).arg(y);
    return {};
}

struct BitmapRun : WindowRun<BitmapWindow> {
    BitmapRun() : WindowRun("Picto2Hex", {"pics", "out"}) {}
    void choose(const char* item) { chooseMenuItem(*window, windowChild<QAction>(*window, item)); }
};

struct FontRun : WindowRun<FontWindow> {
    FontRun() : WindowRun("Korvex_fonts", {"out"}) {}
    void click(const char* action)
    {
        auto* bar = windowChild<QToolBar>(*window, "toolBar");
        QTest::mouseClick(bar->widgetForAction(windowChild<QAction>(*window, action)), Qt::LeftButton);
    }
};

// Saves both windows' frames into folder when it is given.
void grabFramed(QWidget& window, const QString& file)
{
    QTest::qWait(300); // the window manager has drawn the frame
    const QRect frame = window.frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY2(shot.save(file), qPrintable(file));
}

} // namespace

class TestWindowsEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir pictures_;

private slots:
    void initTestCase()
    {
        QVERIFY(writeAll(pictures_.filePath("photo.png"), photoPng(160, 128, 7)));
        QVERIFY(writeAll(pictures_.filePath("large.png"), photoPng(1200, 900, 11)));
    }

    void bitmapSavedAsTheCommandWrites_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("kind"); // the load command: screen, area or icon
        QTest::addColumn<PictureChoices>("choices");
        QTest::addColumn<bool>("packed");
        QTest::addColumn<QString>("dialect"); // its --dialect value

        QTest::newRow("photo, ink unless pure white") << "photo.png" << "screen" << choicesOf(GreyRule::PureWhite)
                                                      << false << "pascal";
        QTest::newRow("photo, threshold 100, packed, mikroC")
            << "photo.png" << "screen" << choicesOf(GreyRule::Threshold, 100) << true << "c";
        QTest::newRow("photo, Floyd-Steinberg, mikroBasic")
            << "photo.png" << "area" << choicesOf(GreyRule::FloydSteinberg) << false << "basic";
        QTest::newRow("photo, Atkinson as an icon") << "photo.png" << "icon" << choicesOf(GreyRule::Atkinson)
                                                    << false << "pascal";
        QTest::newRow("large, fitted 128x64, turned 90, mirrored both ways, threshold")
            << "large.png" << "screen"
            << choicesOf(GreyRule::Threshold, 140, PictureSize{128, 64}, Rotation::Clockwise90, true, true) << false
            << "c";
        QTest::newRow("large, fitted 100x40, turned 270, mirrored, Atkinson icon")
            << "large.png" << "icon"
            << choicesOf(GreyRule::Atkinson, 128, PictureSize{100, 40}, Rotation::Clockwise270, true, false) << false
            << "pascal";
        QTest::newRow("large, fitted 240x128, turned 180, Floyd-Steinberg, packed")
            << "large.png" << "area"
            << choicesOf(GreyRule::FloydSteinberg, 128, PictureSize{240, 128}, Rotation::Clockwise180) << true
            << "basic";
    }

    void bitmapSavedAsTheCommandWrites()
    {
        QFETCH(QString, picture);
        QFETCH(QString, kind);
        QFETCH(PictureChoices, choices);
        QFETCH(bool, packed);
        QFETCH(QString, dialect);
        BitmapRun run;
        BitmapWindow& w = run.start();
        const QString file = run.path("pics/" + picture);
        QVERIFY(QFile::copy(pictures_.filePath(picture), file));

        // The Compiler menu's item of the dialect that --dialect names.
        for (const DialectTraits& traits : kDialects)
            if (QString::fromLatin1(traits.optionName) == dialect)
                run.choose((std::string(traits.name) + "Action").c_str());
        pickPictureChoices(w, choices);
        run.dialogs.answers << file;
        run.choose(kind == "icon" ? "loadIconAction" : kind == "area" ? "loadAreaAction" : "loadScreenAction");
        QVERIFY2(run.window->findChild<QLabel*>("statusLabel")->text().startsWith(picture),
                 qPrintable(run.window->findChild<QLabel*>("statusLabel")->text()));
        run.choose(packed ? "convertPackedAction" : "convertNormalAction");
        const QString saved = run.path("out/window.txt");
        run.dialogs.answers << saved;
        run.choose("saveArrayAction");

        const QString written = run.path("out/command.txt");
        QStringList args{"bitmap", "--" + kind, "--dialect", dialect, "--quiet", "--output", written};
        if (packed)
            args << "--packed";
        const ConvertRun command = runConvert(args + convertOptions(choices) + QStringList{file});
        QCOMPARE(command.exitCode, 0);
        const QByteArray fromWindow = readAll(saved);
        QVERIFY(fromWindow.size() > 100);
        QCOMPARE(fromWindow, readAll(written));
    }

    void fontSheetIsShowsPicture_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("sample");
        QTest::newRow("fixed 8 x 14") << "03_mC_DejaVuSansMono8x14.c" << "Hello, World!";
        QTest::newRow("variable 12 x 24, a character it lacks") << "12_mC_DejaVuSans12x24.c"
                                                                << QString::fromUtf8("Grüße \u2192 x");
    }

    void fontSheetIsShowsPicture()
    {
        QFETCH(QString, font);
        QFETCH(QString, sample);
        FontRun run;
        FontWindow& w = run.start();
        run.dialogs.answers << kFonts + font;
        run.click("openAction");
        run.click("convertAction");
        auto* text = windowChild<QLineEdit>(w, "sampleTextEdit");
        text->setFocus();
        text->selectAll();
        typeText(text, sample);
        QCOMPARE(text->text(), sample);
        const QString saved = run.path("out/" + font);
        run.dialogs.answers << saved;
        run.click("saveAction");
        QVERIFY(QFile::exists(saved));

        const QString sheet = run.path("out/sheet.png");
        QCOMPARE(runConvert({"show", "--quiet", "--output", sheet, saved}).exitCode, 0);
        QString mismatch = zoomedMismatch(windowChild<QLabel>(w, "sheetImage"), sheet);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        const QString screen = run.path("out/sample.png");
        const ConvertRun drawn = runConvert({"show", "--output", screen, "--text", sample, saved});
        QCOMPARE(drawn.exitCode, 0);
        mismatch = zoomedMismatch(windowChild<QLabel>(w, "sampleImage"), screen);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The warnings the command prints stand under the sample.
        for (const QString& line : drawn.err.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith("warning"))
                QVERIFY2(windowChild<QLabel>(w, "sampleStatus")->text().contains(line), qPrintable(line));
    }

    // Both windows as the README shows them, with the controls they have
    // beside the original's.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KORVEX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("KORVEX_SCREENSHOT_DIR is not set");
        {
            BitmapRun run;
            BitmapWindow& w = run.start();
            const QString file = run.path("pics/photo.png");
            QVERIFY(QFile::copy(pictures_.filePath("photo.png"), file));
            pickPictureChoices(w, choicesOf(GreyRule::FloydSteinberg, 128, PictureSize{128, 64}));
            run.dialogs.answers << file;
            run.choose("loadScreenAction");
            run.choose("convertNormalAction");
            grabFramed(w, folder + "/picto2hex.png");
        }
        {
            FontRun run;
            FontWindow& w = run.start();
            run.dialogs.answers << kFonts + "03_mC_DejaVuSansMono8x14.c";
            run.click("openAction");
            run.click("convertAction");
            grabFramed(w, folder + "/korvex_fonts.png");
        }
    }
};

QTEST_MAIN(TestWindowsEndToEnd)
#include "tst_windowsendtoend.moc"
