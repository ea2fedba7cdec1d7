// The Picto2Hex window, driven through its real menus on the offscreen
// platform; the file dialogs are answered through the seam. What the window
// shows and puts on the clipboard is compared with the bitmap core's own
// results for the same files.

#include "bitmapconv/arraytext.h"
#include "common/qt/dialogs.h"
#include "bitmapconv/bitmapwindow.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/picturejob.h"
#include "bitmapconv/pictureload.h"
#include "common/qt/qtglue.h"
#include "tests/support/bitmapwindowdriver.h"
#include "tests/support/files.h"
#include "tests/support/windowrun.h"
#include "tests/support/windowchild.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QMimeData>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace korvex;
using korvex::bitmapwindow::BitmapWindow;
using korvex::qtglue::ScriptedDialogs;

// Drives the bitmap window through its menus, access keys, panel controls and drag and drop, as a
// user would. It compares what the window shows, copies and saves with what the core functions
// make of the same files. Each test builds a Run, whose folders, scripted dialogs and window come
// from WindowRun. File dialogs are answered from dialogs.answers in the order they open, and every
// request and error box is recorded for later checks. previewMismatch reads the preview panel
// pixel by pixel against a OneBitPicture, coreText rebuilds the expected clipboard text, and
// states() packs four enabled flags into one string such as "1110". init writes "before" to the
// clipboard before each test, so a test can tell whether the window copied anything.
Q_DECLARE_METATYPE(korvex::Dialect)
Q_DECLARE_METATYPE(korvex::PictureChoices)

namespace {

const QString kBmp = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
// The PNG twins live in a folder of their own, named by KORVEX_PNG_TWIN_DIR, and keep the fixture
// names with a .png ending.
const QString kTwins = QStringLiteral(KORVEX_PNG_TWIN_DIR "/");
const QString kFrame = kBmp + "size_8x8_frame_1bpp.bmp";
const QString kShapes = kBmp + "size_128x64_shapes_1bpp.bmp";
const QString kArrow = kBmp + "size_7x5_arrow_1bpp.bmp";
const QString kText102 = kBmp + "size_102x64_text_1bpp.bmp";
const QString kGreyText = kBmp + "size_128x128_aatext_8bpp.bmp"; // anti-aliased: many greys
// 16 wide and 200 high: taller than the 128 that any kind allows until a fit shrinks it.
const QString kTall = kBmp + "size_16x200_topdown_24bpp.bmp";    // too tall for any load until fitted

// The panel colour around the preview, compared on its 24 RGB bits only.
const QRgb kGreen = qRgb(192, 220, 192);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Builds the path from UTF-16 so the file name keeps its characters without passing through a
// local 8-bit encoding.
std::filesystem::path toPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

LoadKind kindOf(const QString& command)
{
    // Any command other than "icon" or "area" counts as a screen, which matches the item Run::load
    // chooses.
    return command == "icon" ? LoadKind::Icon : command == "area" ? LoadKind::Area : LoadKind::Screen;
}

// The picture that the core makes of a file.
OneBitPicture corePicture(const QString& path, LoadKind kind) { return loadPictureFile(toPath(path), kind).picture; }

// The array text that the core writes for a file, as the clipboard holds it.
QString coreText(const QString& path, LoadKind kind, Dialect dialect, ArrayForm form,
                 const OneBitPicture* picture = nullptr)
{
    // A given picture, such as an inverted one or one reduced by choices, replaces the file's own
    // load, so the text matches what the window converted.
    const OneBitPicture loaded = picture ? *picture : corePicture(path, kind);
    ByteBuffer bytes{};
    LineList lines;
    const auto name = fileNameOf(path.toStdU16String());
    // convertPicture fills bytes and lines; when it returns false the expected text is empty.
    if (!convertPicture(loaded, kind, name, dialect, form, bytes, lines))
        return {};
    return qtglue::plainText(lines);
}

// The items of the data rows of an array text.
int itemCount(const QString& text, Dialect dialect)
{
    // Each data row starts with four spaces, and each item carries one hex prefix. The frame's row
    // "    $FF,$81,...,$FF);" counts 8. The comment lines of the header start with "//", so they
    // never count.
    const QString prefix = dialect == Dialect::MikroC ? "0x" : "$";
    int items = 0;
    for (const QString& line : text.split('\n'))
        if (line.startsWith("    "))
            items += static_cast<int>(line.count(prefix));
    return items;
}

// Renders the preview panel into an RGB32 image, so pixel() returns plain RGB values for the
// comparison.
QImage grabPanel(const BitmapWindow& w) { return windowChild<QWidget>(w, "previewPanel")->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Checks the preview panel's inner area (480 x 256 from 2, 2): the picture at
// twice its size, each pixel a 2 x 2 block, at left 242 - W and top 130 - H,
// and the panel's green around it. An empty text when all is right.
QString previewMismatch(const BitmapWindow& w, const OneBitPicture& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    // The picture is drawn at double size, centred in the 480x256 inner area. A 7x5 icon sits at
    // 235,125 with size 14x10, while 240x128 fills everything from 2,2 to 481,257.
    const QRect place(242 - width, 130 - height, 2 * width, 2 * height);
    // Placement is checked first, so a misplaced preview reports its rectangle rather than the
    // first wrong pixel.
    if (windowChild<QWidget>(w, "previewImage")->geometry() != place)
        return QString("preview at %1,%2 %3x%4")
            .arg(windowChild<QWidget>(w, "previewImage")->x())
            .arg(windowChild<QWidget>(w, "previewImage")->y())
            .arg(windowChild<QWidget>(w, "previewImage")->width())
            .arg(windowChild<QWidget>(w, "previewImage")->height());
    const QImage panel = grabPanel(w);
    // 484x260 is the whole panel, including its 2-pixel border on each side.
    if (panel.size() != QSize(484, 260))
        return "panel grabbed at another size";
    // Only the inner area is read: rows 2 to 257 and columns 2 to 481. The border is left out.
    for (int y = 2; y < 258; ++y) {
        for (int x = 2; x < 482; ++x) {
            QRgb expected = kGreen;
            if (place.contains(x, y))
                expected = picture.isInk((x - place.left()) / 2, (y - place.top()) / 2) ? kBlack : kWhite;
            // The alpha byte is masked off on both sides, so only the RGB values must match.
            const QRgb got = panel.pixel(x, y) & 0xFFFFFF;
            if (got != (expected & 0xFFFFFF))
                return QString("panel pixel %1,%2 is %3, not %4").arg(x).arg(y).arg(got, 6, 16).arg(expected & 0xFFFFFF, 6, 16);
        }
    }
    // An empty text means the placement and every inner pixel matched.
    return {};
}

// One run of the program: its folders, its dialogs and its window.
struct Run : WindowRun<BitmapWindow> {
    // Names the program and asks for a pics and an out folder; path() turns a relative name into
    // one under this run's own folder.
    Run() : WindowRun("Picto2Hex", {"pics", "out"}) {}

    // A copy of a fixture in the run's own folder, under a short name.
    QString copy(const QString& fixture, const QString& name)
    {
        // The copy lands under the run's folder, so the window sees short names such as
        // pics/frame.bmp, and the picture's folder differs from the fixture folder.
        QFile::copy(fixture, path(name));
        return path(name);
    }
    // The settings file lives in the run's prog folder, named after the program.
    QString ini() const { return path("prog/Picto2Hex.ini"); }

    // Chooses a command as the user does with the mouse.
    void choose(QAction* item) { chooseMenuItem(*window, item); }

    // The path answers the next file dialog; an empty path cancels it.
    void load(const QString& command, const QString& file)
    {
        // The answer is queued before the item is chosen, because the window opens its file dialog
        // while handling the item. An empty QString stands for Cancel.
        dialogs.answers << file;
        // Any command other than icon or area chooses the screen item, just as kindOf maps it.
        choose(command == "icon" ? windowChild<QAction>(*window, "loadIconAction") : command == "area" ? windowChild<QAction>(*window, "loadAreaAction") : windowChild<QAction>(*window, "loadScreenAction"));
    }
    void save(const QString& file)
    {
        // The save dialog takes its answer from the same queue; an empty one cancels the save.
        dialogs.answers << file;
        choose(windowChild<QAction>(*window, "saveArrayAction"));
    }
    void dialect(Dialect kind)
    {
        // Each action's object name is the dialect's traits name followed by "Action", so every
        // Dialect value reaches its own compiler item.
        choose(windowChild<QAction>(*window, (std::string(traitsOf(kind).name) + "Action").c_str()));
    }

    // "&Convert", "&Packed", "&Invert", "Save &array": 1 enabled, 0 disabled.
    QString states() const
    {
        // The digits follow the order of the comment above; "1110" means a picture is loaded but
        // not yet converted, and "0100" is the state with nothing loaded.
        const auto b = [](bool on) { return on ? '1' : '0'; };
        return QString("%1%2%3%4")
            .arg(b(windowChild<QMenu>(*window, "convertMenu")->menuAction()->isEnabled()))
            .arg(b(windowChild<QAction>(*window, "convertPackedAction")->isEnabled()))
            .arg(b(windowChild<QAction>(*window, "invertAction")->isEnabled()))
            .arg(b(windowChild<QAction>(*window, "saveArrayAction")->isEnabled()));
    }

    // Sets every panel control to the given choices through pickPictureChoices, so each change
    // goes through the window's own handlers.
    void pick(const PictureChoices& c) { pickPictureChoices(*window, c); }
    // The picture-choices file that the window writes at the end, in the prog folder beside the
    // settings file.
    QString choicesFile() const { return path("prog/Picto2Hex-choices.ini"); }

    // statusLabel holds the load line or the refusal message; conversionLabel holds the conversion
    // message.
    QString label1() const { return windowChild<QLabel>(*window, "statusLabel")->text(); }
    QString label2() const { return windowChild<QLabel>(*window, "conversionLabel")->text(); }

    // The checked compiler items, by caption.
    QStringList checkedCompilers() const
    {
        // Captions keep their ampersand, so rows compare against the exact menu text. Because the
        // group is exclusive, one item is expected here.
        QStringList checked;
        for (QAction* item : windowChild<QMenu>(*window, "dialectMenu")->actions())
            if (item->isChecked())
                checked << item->text();
        return checked;
    }
};

} // namespace

// QTEST_MAIN below creates the QApplication that the widgets, the clipboard and the key events
// need.
class TestBitmapWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so the text "before" still on the clipboard proves that the
    // window copied nothing.
    void init() { QGuiApplication::clipboard()->setText("before"); }

    // What the user sees before doing anything.
    void startsWithoutSettings()
    {
        Run run;
        BitmapWindow& w = run.start();
        // Title, position 189,107 and a client size of 484x320 are what the window uses when there
        // is no settings file.
        QCOMPARE(w.windowTitle(), QString("Picto2Hex  v 0.06"));
        QCOMPARE(w.pos(), QPoint(189, 107));
        QCOMPARE(w.centralWidget()->size(), QSize(484, 320));
        // Equal minimum and maximum sizes make the border fixed, so the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize()); // fixed border
        // The preview panel fills the top 260 rows and the status panel the 60 below. The two
        // labels sit inside the status panel with word wrap on.
        QCOMPARE(windowChild<QWidget>(w, "previewPanel")->geometry(), QRect(0, 0, 484, 260));
        QCOMPARE(windowChild<QWidget>(w, "statusPanel")->geometry(), QRect(0, 260, 484, 60));
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->geometry(), QRect(7, 8, 470, 20));
        QCOMPARE(windowChild<QLabel>(w, "conversionLabel")->geometry(), QRect(9, 32, 470, 20));
        QVERIFY(windowChild<QLabel>(w, "statusLabel")->wordWrap() && windowChild<QLabel>(w, "conversionLabel")->wordWrap());
        QCOMPARE(w.font().pixelSize(), 11);
        QCOMPARE(windowChild<QLabel>(w, "statusLabel")->font().pixelSize(), 13);
        QCOMPARE(windowChild<QLabel>(w, "conversionLabel")->font().pixelSize(), 13);

        // The menu bar: captions, hints and order.
        QStringList bar;
        // Each entry reads caption|status tip, so a lost or moved tip shows in the failure diff.
        for (QAction* a : w.menuBar()->actions())
            bar << a->text() + "|" + a->statusTip();
        QCOMPARE(bar, (QStringList{"&File|", "&Convert|Convert bitmap to array", "&Invert|Invert picture",
                                   "C&ompiler|Choose compiler"}));
        // Invert sits third in the bar as a plain action with no submenu, so choosing it in the
        // bar inverts at once.
        QCOMPARE(w.menuBar()->actions()[2], windowChild<QAction>(w, "invertAction"));
        QVERIFY(!windowChild<QAction>(w, "invertAction")->menu());
        const auto items = [](QMenu* menu) {
            QStringList out;
            for (QAction* a : menu->actions())
                out << a->text() + "|" + a->statusTip();
            return out;
        };
        QCOMPARE(items(windowChild<QMenu>(w, "fileMenu")), (QStringList{"Load &screen|Load full screen bitmap", "Load a&rea|Load screen area bitmap",
                                                "Load &icon|Load icon bitmap", "Save &array|Save array in file", "&Exit|"}));
        QCOMPARE(items(windowChild<QMenu>(w, "convertMenu")), (QStringList{"&Normal|", "&Packed|"}));
        QCOMPARE(items(windowChild<QMenu>(w, "dialectMenu")), (QStringList{"mikro&Pascal|", "mikro&Basic|", "mikro&C|"}));
        // Every compiler item is checkable inside an exclusive group, so choosing one unchecks the
        // others.
        for (QAction* a : windowChild<QMenu>(w, "dialectMenu")->actions()) {
            QVERIFY(a->isCheckable());
            QVERIFY(a->actionGroup() && a->actionGroup()->isExclusive());
        }

        QCOMPARE(run.checkedCompilers(), QStringList{"mikro&Pascal"});
        QCOMPARE(w.settings().dialect, Dialect::MikroPascal);
        QCOMPARE(std::u16string(commentPrefix(w.settings().dialect)), u"//");
        QCOMPARE(std::u16string(hexPrefix(w.settings().dialect)), u"$");
        // At start only Packed is enabled, but the Convert menu that holds it is not.
        QCOMPARE(run.states(), QString("0100"));
        QVERIFY(run.label1().isEmpty() && run.label2().isEmpty());
        QVERIFY(w.settings().lastFile.empty());

        // The preview is white over the whole inner area.
        const QString mismatch = previewMismatch(w, OneBitPicture(240, 128));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The open dialog starts in the program's folder, for bitmaps.
        run.load("screen", QString());
        QCOMPARE(run.dialogs.requests.size(), 1);
        QCOMPARE(run.dialogs.requests[0].kind, qtglue::FileDialogRequest::Open);
        // Without a settings file, the open dialog starts in the program's own folder.
        QCOMPARE(run.dialogs.requests[0].folder, run.path("prog"));
        QCOMPARE(run.dialogs.requests[0].filters,
                 (QStringList{"bitmap (*.bmp)", "PNG image (*.png)", "GIF image (*.gif)", "Pictures (*.bmp *.png *.gif)"}));
        // Every load dialog opens on the filter that shows both kinds, so
        // that a PNG is seen at once.
        run.load("area", QString());
        run.load("icon", QString());
        QCOMPARE(run.dialogs.requests.size(), 3);
        // selectedFilter is an index into filters. value() gives an empty string for an index out
        // of range, so a wrong index also fails the comparison.
        for (const qtglue::FileDialogRequest& request : run.dialogs.requests)
            QCOMPARE(request.filters.value(request.selectedFilter), QString("Pictures (*.bmp *.png *.gif)"));
    }

    // A settings file picks the compiler item, the dialect texts and the place.
    void startsWithSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("lastFile");

        // LastFile and DataDir follow the position and compiler lines in every row.
        const QByteArray rest = "LastFile=/p/logo.bmp\r\nDataDir=/p\r\n";
        // Compiler 2 selects the C dialect, with comment "//" and hex "0x"; 1 selects Basic, with
        // comment "'" and hex "$".
        QTest::newRow("mikroC") << "MainLeft=300\r\nMainTop=200\r\nCompiler=2\r\n" + rest << "mikro&C"
                                << "//" << "0x" << QPoint(300, 200) << "/p/logo.bmp";
        QTest::newRow("mikroBasic") << "MainLeft=300\r\nMainTop=200\r\nCompiler=1\r\n" + rest << "mikro&Basic"
                                    << "'" << "$" << QPoint(300, 200) << "/p/logo.bmp";
        // 3 is outside 0 to 2 and falls back to the Pascal dialect, the default.
        QTest::newRow("compiler 3 is mikroPascal") << "MainLeft=300\r\nMainTop=200\r\nCompiler=3\r\n" + rest
                                                   << "mikro&Pascal" << "//" << "$" << QPoint(300, 200) << "/p/logo.bmp";
        // A non-numeric MainLeft sends the position, the compiler and LastFile back to their
        // defaults, while DataDir is still read as /p below.
        QTest::newRow("no number: defaults") << "MainLeft=abc\r\nMainTop=200\r\nCompiler=2\r\n" + rest << "mikro&Pascal"
                                             << "//" << "$" << QPoint(189, 107) << "";
    }
    void startsWithSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, checked);
        QFETCH(QString, comment);
        QFETCH(QString, hex);
        QFETCH(QPoint, place);
        QFETCH(QString, lastFile);

        Run run;
        // The file starts with the title line and an empty line, with CR LF throughout, in the
        // same layout settingsAcrossRuns expects the window to write.
        QVERIFY(writeAll(run.ini(), "Picto2Hex initial parameters:\r\n\r\n" + ini));
        BitmapWindow& w = run.start();
        QCOMPARE(run.checkedCompilers(), QStringList{checked});
        QCOMPARE(QString::fromStdU16String(std::u16string(commentPrefix(w.settings().dialect))), comment);
        QCOMPARE(QString::fromStdU16String(std::u16string(hexPrefix(w.settings().dialect))), hex);
        QCOMPARE(w.pos(), place);
        QCOMPARE(QString::fromStdU16String(w.settings().lastFile), lastFile);
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), QString("/p"));
        // Settings alone never enable the Convert items, since no picture has been loaded yet.
        QCOMPARE(run.states(), QString("0100"));
    }

    // Each load command with files it accepts and refuses: the status lines,
    // the menus, what is remembered and the preview.
    void loads_data()
    {
        // status is the text statusLabel must hold after the load: the load line when accepted,
        // the message when refused.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");

        // The refusal message for a wrong screen shape, shared by several rows.
        const QString screenShape = "Doesn't look like GLCD screen :(";
        QTest::newRow("screen 128x64") << "screen" << "size_128x64_shapes_1bpp.bmp" << "size_128x64_shapes_1bpp.bmp  128x64";
        QTest::newRow("screen 240x128") << "screen" << "size_240x128_noise_24bpp.bmp" << "size_240x128_noise_24bpp.bmp  240x128";
        QTest::newRow("screen 102x64") << "screen" << "size_102x64_text_1bpp.bmp" << "size_102x64_text_1bpp.bmp  102x64";
        QTest::newRow("screen of width 100") << "screen" << "size_100x64_greyramp_8bpp.bmp" << screenShape;
        QTest::newRow("screen of height 60") << "screen" << "size_128x60_checker_24bpp.bmp" << screenShape;
        QTest::newRow("screen 300x60 too big") << "screen" << "size_300x60_8bpp.bmp" << "Bitmap size is too big!";
        QTest::newRow("screen 240x129 too big") << "screen" << "size_240x129_24bpp.bmp" << "Bitmap size is too big!";
        // A run-length coded file and an empty file are both refused as device dependent, while a
        // text file fails at reading.
        QTest::newRow("screen run-length coded") << "screen" << "rle8_128x64.bmp" << "Device dependent bitmap!";
        QTest::newRow("screen empty file") << "screen" << "bad_empty.bmp" << "Device dependent bitmap!";
        QTest::newRow("screen text file") << "screen" << "bad_text_file.bmp" << "Error reading file!";
        QTest::newRow("screen missing file") << "screen" << "no_such_file.bmp" << "Error reading file!";
        QTest::newRow("area 8x8") << "area" << "size_8x8_frame_1bpp.bmp" << "size_8x8_frame_1bpp.bmp  8x8";
        QTest::newRow("area 1x8") << "area" << "size_1x8_1bpp.bmp" << "size_1x8_1bpp.bmp  1x8";
        QTest::newRow("area 200x12") << "area" << "size_200x12_topdown_24bpp.bmp" << "Doesn't qualify as area :(";
        QTest::newRow("area 241x8 too big") << "area" << "size_241x8_1bpp.bmp" << "Bitmap size is too big!";
        QTest::newRow("icon 7x5") << "icon" << "size_7x5_arrow_1bpp.bmp" << "size_7x5_arrow_1bpp.bmp  7x5";
        QTest::newRow("icon 240x128") << "icon" << "size_240x128_noise_24bpp.bmp" << "size_240x128_noise_24bpp.bmp  240x128";
        QTest::newRow("icon 241x10 too big") << "icon" << "size_241x10_1bpp_core.bmp" << "Icon size is too big!";
        QTest::newRow("icon of width 0") << "icon" << "absurd_width_0.bmp" << "Doesn't qualify as icon :(";
        // PNG twins of the fixtures, made at build time (transparent where the bitmap is white).
        QTest::newRow("screen PNG 128x64") << "screen" << kTwins + "size_128x64_shapes_1bpp.png"
                                           << "size_128x64_shapes_1bpp.png  128x64";
        // The PNG twins go through the same kind rules and messages as the bitmaps, and their load
        // line names the .png file.
        QTest::newRow("screen PNG 300x60 too big") << "screen" << kTwins + "size_300x60_8bpp.png" << "Bitmap size is too big!";
        QTest::newRow("screen PNG of width 100") << "screen" << kTwins + "size_100x64_greyramp_8bpp.png" << screenShape;
        QTest::newRow("area PNG 200x12") << "area" << kTwins + "size_200x12_topdown_24bpp.png" << "Doesn't qualify as area :(";
        QTest::newRow("icon PNG 7x5") << "icon" << kTwins + "size_7x5_arrow_1bpp.png" << "size_7x5_arrow_1bpp.png  7x5";
        QTest::newRow("icon PNG 241x10 too big") << "icon" << kTwins + "size_241x10_1bpp_core.png" << "Icon size is too big!";
        // A GIF shows its first frame.
        QTest::newRow("icon GIF 16x8") << "icon" << QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/valid/disposal-none.gif")
                                       << "disposal-none.gif  16x8";
        // A GIF cut inside its image data fails as unreadable, like the text file.
        QTest::newRow("icon GIF cut short") << "icon"
                                            << QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/damaged/cut-in-image-data.gif")
                                            << "Error reading file!";
    }
    void loads()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, status);

        Run run;
        BitmapWindow& w = run.start();
        // Relative names are fixtures in kBmp, while the PNG and GIF rows give absolute paths.
        const QString path = QFileInfo(file).isAbsolute() ? file : kBmp + file;
        const LoadKind kind = kindOf(command);
        run.load(command, path);
        QCOMPARE(run.label1(), status);
        QVERIFY(run.label2().isEmpty());
        // currentFile follows the chosen file even when that file is refused.
        QCOMPARE(w.currentFile(), path);
        // DataDir becomes the chosen file's folder whether the file is accepted or not, so the
        // next dialog opens there.
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), path.left(path.lastIndexOf('/')));

        // The core's own load of the same file decides which branch applies, so the window must
        // agree with the core on every row.
        const LoadResult core = loadPictureFile(toPath(path), kind);
        QString mismatch;
        if (core.accepted()) {
            // Icons leave Packed disabled; screens and areas enable it.
            QCOMPARE(run.states(), kind == LoadKind::Icon ? QString("1010") : QString("1110"));
            QCOMPARE(QString::fromStdU16String(w.settings().lastFile), path);
            QCOMPARE(w.pictureKind(), kind);
            // The working picture must equal the core's picture in every pixel.
            QVERIFY(w.workingPicture() == core.picture);
            mismatch = previewMismatch(w, core.picture);
        } else {
            // A refusal in a fresh window disables all items but Packed, leaves LastFile empty and
            // the kind at its Screen default, and shows white at the start size of 240x128.
            QCOMPARE(run.states(), QString("0100"));
            QVERIFY(w.settings().lastFile.empty());
            QCOMPARE(w.pictureKind(), LoadKind::Screen);
            mismatch = previewMismatch(w, OneBitPicture(240, 128)); // white, where it was
        }
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // No load, whether accepted, refused or unreadable, raises an error box; refusals go to
        // the status line only.
        QVERIFY(run.dialogs.errors.isEmpty());
    }

    // A refused or unreadable file after an accepted one: the preview turns
    // white in its place and size, the menus close, the accepted file stays
    // remembered; DataDir follows the chosen file.
    void refusedAfterAccepted()
    {
        Run run;
        BitmapWindow& w = run.start();
        run.load("screen", kShapes);
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        QVERIFY(!run.label2().isEmpty());
        // Kept to show that the later failures leave the clipboard alone.
        const QString clipboard = QGuiApplication::clipboard()->text();
        // A copy under pics, so DataDir can be seen moving from the fixture folder to pics.
        const QString refused = run.copy(kBmp + "rle8_128x64.bmp", "pics/coded.bmp");
        run.load("area", refused);
        QCOMPARE(run.label1(), QString("Device dependent bitmap!"));
        QVERIFY(run.label2().isEmpty());
        // All items but Packed close. LastFile and the kind stay those of the accepted screen.
        QCOMPARE(run.states(), QString("0100"));
        QCOMPARE(QString::fromStdU16String(w.settings().lastFile), kShapes);
        QCOMPARE(w.pictureKind(), LoadKind::Screen);
        QCOMPARE(w.currentFile(), refused);
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), run.path("pics"));
        // The white preview keeps the 128x64 place of the last accepted picture.
        QString mismatch = previewMismatch(w, OneBitPicture(128, 64));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The refused area's dialog opened in the folder of the accepted screen, which was DataDir
        // before this load.
        QCOMPARE(run.dialogs.requests.last().folder, QString(KORVEX_TEST_DATA_DIR "/bmp"));

        // After an icon, "&Packed" stays disabled through a refusal.
        run.load("icon", kArrow);
        QCOMPARE(run.states(), QString("1010"));
        // A missing file after an icon: Packed was already off, so all four items are now off.
        run.load("screen", run.path("pics/missing.bmp"));
        QCOMPARE(run.label1(), QString("Error reading file!"));
        QCOMPARE(run.states(), QString("0000"));
        QCOMPARE(w.pictureKind(), LoadKind::Icon);
        // The white preview now keeps the icon's 7x5 size.
        mismatch = previewMismatch(w, OneBitPicture(7, 5));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Converting then fails rather than write a text of nothing; the
        // menus stay as they were.
        w.convertNormal();
        QCOMPARE(run.label1(), QString("Application error!"));
        QCOMPARE(run.states(), QString("0000"));
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // A photo that the pure-white rule makes almost all ink: the note shows
    // in a strip of its own below the status panel, which the client area
    // grows by; the two status labels keep their texts; the next picture
    // without the note takes the strip away.
    void greyNoteBelowTheStatus()
    {
        Run run;
        BitmapWindow& w = run.start();
        const QString ramp = kBmp + "size_100x64_greyramp_8bpp.bmp";
        const LoadResult core = loadPictureFile(toPath(ramp), LoadKind::Area);
        // The core flags this ramp with a grey note under the default pure-white rule, and the
        // window must show that note.
        QVERIFY(core.greyNote);
        auto* note = windowChild<QLabel>(w, "greyNoteLabel");
        QVERIFY(note->isHidden());

        run.load("area", ramp);
        QCOMPARE(run.label1(), QString("size_100x64_greyramp_8bpp.bmp  100x64"));
        QVERIFY(run.label2().isEmpty());
        QVERIFY(!note->isHidden());
        // The window shows the core's note text worded for the window, and the text mentions the
        // command-line threshold option.
        QCOMPARE(note->text(), QString::fromStdString(greyNoteText(*core.greyNote, NoteReader::Window)));
        QVERIFY(note->text().contains("--threshold"));
        // The client area grows by kNoteHeight. The note starts at 324, four pixels below the 320
        // of the preview and status panels.
        QCOMPARE(w.centralWidget()->size(), QSize(484, 320 + bitmapwindow::kNoteHeight));
        QCOMPARE(note->geometry().top(), 324);
        const QString mismatch = previewMismatch(w, core.picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        QVERIFY(!run.label2().isEmpty());
        // Converting keeps the note on screen.
        QVERIFY(!note->isHidden());

        run.load("screen", kShapes);
        // The next picture, which has no note, hides the strip, and the client area shrinks back
        // to 484x320.
        QVERIFY(note->isHidden());
        QCOMPARE(w.centralWidget()->size(), QSize(484, 320));
    }

    // A cancelled load dialog changes nothing at all.
    void cancelledLoadChangesNothing()
    {
        Run run;
        BitmapWindow& w = run.start();
        run.load("area", kFrame);
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        const QImage panel = grabPanel(w);
        const QString l1 = run.label1(), l2 = run.label2();
        // Settings, array lines and the panel image are captured after the conversion and before
        // the three cancelled loads.
        const auto settings = w.settings();
        const auto text = w.arrayText().lines();
        for (const QString& command : QStringList{"screen", "area", "icon"})
            run.load(command, QString());
        // One answered load plus three cancelled ones: each cancel still opened a dialog.
        QCOMPARE(run.dialogs.requests.size(), 4);
        QCOMPARE(run.label1(), l1);
        QCOMPARE(run.label2(), l2);
        // An area that has been converted enables all four items, and they stay enabled through
        // the cancels.
        QCOMPARE(run.states(), QString("1111"));
        QVERIFY(w.settings() == settings);
        QCOMPARE(w.pictureKind(), LoadKind::Area);
        QCOMPARE(w.currentFile(), kFrame);
        QVERIFY(w.arrayText().lines() == text);
        QCOMPARE(grabPanel(w), panel);
    }

    // Inverting flips every pixel of the preview and the next conversion;
    // twice gives the picture back. The array text already made stays.
    void invertTwice()
    {
        Run run;
        BitmapWindow& w = run.start();
        run.load("screen", kText102);
        const OneBitPicture original = corePicture(kText102, LoadKind::Screen);
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        // The converted array, kept to compare byte by byte after inverting.
        const ByteBuffer before = w.bytes();
        const QString firstText = QGuiApplication::clipboard()->text();
        const auto arrayText = w.arrayText().lines();

        run.choose(windowChild<QAction>(w, "invertAction"));
        OneBitPicture inverted = original;
        inverted.invert();
        QVERIFY(w.workingPicture() == inverted);
        QString mismatch = previewMismatch(w, inverted);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Inverting clears the conversion message, yet the array text already made and the
        // clipboard stay as they were.
        QVERIFY(run.label2().isEmpty());
        QCOMPARE(run.label1(), QString("size_102x64_text_1bpp.bmp  102x64"));
        // Save array stays enabled, because the earlier array still exists.
        QCOMPARE(run.states(), QString("1111"));
        QVERIFY(w.arrayText().lines() == arrayText);
        QCOMPARE(QGuiApplication::clipboard()->text(), firstText);

        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        // 102 columns in 64 / 8 = 8 pages make 816 bytes, and each one must now be the bitwise
        // complement of the earlier byte.
        for (std::size_t i = 0; i < 816; ++i)
            QCOMPARE(w.bytes()[i], static_cast<std::uint8_t>(~before[i]));
        // The new clipboard text is the core's text for the inverted picture in the default Pascal
        // dialect.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 coreText(kText102, LoadKind::Screen, Dialect::MikroPascal, ArrayForm::Normal, &inverted));

        // A second inversion gives back the loaded picture and its preview.
        run.choose(windowChild<QAction>(w, "invertAction"));
        QVERIFY(w.workingPicture() == original);
        mismatch = previewMismatch(w, original);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // "&Normal" and "&Packed" in each dialect: the clipboard holds the core's
    // text, conversionLabel its message, and "Save &array" is enabled.
    void converts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("packed");
        QTest::addColumn<Dialect>("dialect");
        QTest::addColumn<int>("size");

        // Adds one row per dialect, tagged mP, mB or mC. A size of -1 skips the item count.
        const auto rows = [](const char* name, const QString& command, const QString& file, bool packed, int size,
                             std::initializer_list<Dialect> dialects = {Dialect::MikroPascal, Dialect::MikroBasic,
                                                                             Dialect::MikroC}) {
            for (Dialect d : dialects) {
                const char* tag = d == Dialect::MikroC ? "mC" : d == Dialect::MikroBasic ? "mB" : "mP";
                QTest::addRow("%s %s", name, tag) << command << file << packed << d << size;
            }
        };
        // The 8x8 frame forms one eight-row page, one byte per column, so 8 items.
        rows("area normal", "area", kFrame, false, 8);
        // The 40x8 packed example gives 18 items in every dialect.
        rows("area packed", "area", kBmp + "size_40x8_packed_example_1bpp.bmp", true, 18);
        // 128 columns times 8 pages gives 1024 items, checked in the C dialect only.
        rows("screen normal", "screen", kShapes, false, 1024, {Dialect::MikroC});
        rows("screen packed", "screen", kShapes, true, -1);
        // The 7x5 arrow gives one byte per column, so 7 items.
        rows("icon normal", "icon", kArrow, false, 7);
    }
    void converts()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(bool, packed);
        QFETCH(Dialect, dialect);
        QFETCH(int, size);

        Run run;
        BitmapWindow& w = run.start();
        run.load(command, file);
        run.dialect(dialect);
        run.choose(packed ? windowChild<QAction>(w, "convertPackedAction") : windowChild<QAction>(w, "convertNormalAction"));

        const LoadKind kind = kindOf(command);
        const ArrayForm form = packed ? ArrayForm::Packed : ArrayForm::Normal;
        // The expected text comes from the core with the same kind, dialect and form.
        const QString expected = coreText(file, kind, dialect, form);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // The window's stored array text must be the same text the clipboard received.
        QCOMPARE(qtglue::plainText(w.arrayText()), expected);
        const int items = itemCount(expected, dialect);
        if (size > 0)
            QCOMPARE(items, size);
        // The message is built from the item count read back out of the text, so the count it
        // states and the text cannot disagree.
        QCOMPARE(run.label2(), QString::fromStdU16String(conversionMessage(dialect, static_cast<std::size_t>(items))));
        QCOMPARE(run.label1(), QString::fromStdU16String(loadLine(fileNameOf(file.toStdU16String()),
                                                                  w.workingPicture().width(), w.workingPicture().height())));
        // After conversion Save array is on; an icon still leaves Packed off.
        QCOMPARE(run.states(), kind == LoadKind::Icon ? QString("1011") : QString("1111"));
    }

    // The worked example as the user gets it.
    void frameAsArea()
    {
        Run run;
        BitmapWindow& w = run.start();
        // The copy gives the name frame.bmp, and its dot becomes an underscore in the array name
        // frame_bmp.
        run.load("area", run.copy(kFrame, "pics/frame.bmp"));
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("// ------------------------------------------------------\n"
                         "// GLCD area name: frame.bmp  8x8\n"
                         "// Prepared by Picto2Hex\n"
                         "// ------------------------------------------------------\n"
                         "\n"
                         "const frame_bmp: array [8] of byte = (\n"
                         "    $FF,$81,$85,$89,$91,$A1,$81,$FF);\n"));
        // The message shortens the dialect to mP and gives the number of items.
        QCOMPARE(run.label2(), QString("Converted to mP array of 8 bytes and copied to Clipboard"));
    }

    // A PNG picture is named after its file, as a bitmap is.
    void frameAsAreaFromPng()
    {
        Run run;
        BitmapWindow& w = run.start();
        // Copied under the name frame.png, so the header line and the array name frame_png come
        // from the PNG file's name.
        run.load("area", run.copy(kTwins + "size_8x8_frame_1bpp.png", "pics/frame.png"));
        QCOMPARE(run.label1(), QString("frame.png  8x8"));
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("// ------------------------------------------------------\n"
                         "// GLCD area name: frame.png  8x8\n"
                         "// Prepared by Picto2Hex\n"
                         "// ------------------------------------------------------\n"
                         "\n"
                         "const frame_png: array [8] of byte = (\n"
                         "    $FF,$81,$85,$89,$91,$A1,$81,$FF);\n"));
    }

    // "&Packed" with an icon loaded does nothing at all.
    void packedIconDoesNothing()
    {
        Run run;
        BitmapWindow& w = run.start();
        run.load("icon", kArrow);
        // Called directly, past the disabled Packed item.
        w.convertPacked();
        // The clipboard still holds init's "before" text.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QVERIFY(run.label2().isEmpty());
        QCOMPARE(run.label1(), QString("size_7x5_arrow_1bpp.bmp  7x5"));
        QCOMPARE(run.states(), QString("1010"));
    }

    // Another compiler after converting: conversionLabel is cleared, "Save &array"
    // stays, and the saved file holds the earlier dialect's text, CR LF after
    // every line and no mark. Saving again replaces the file; a save that
    // fails shows the system's reason and changes nothing.
    void compilerAfterConvertThenSave()
    {
        Run run;
        BitmapWindow& w = run.start();
        const QString logo = run.copy(kFrame, "pics/logo.bmp");
        run.load("area", logo);
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        const QString pascal = QGuiApplication::clipboard()->text();
        const QString l1 = run.label1();

        run.dialect(Dialect::MikroC);
        // Changing the compiler clears the conversion message but keeps the load line and the
        // array made in Pascal.
        QVERIFY(run.label2().isEmpty());
        QCOMPARE(run.label1(), l1);
        QCOMPARE(run.checkedCompilers(), QStringList{"mikro&C"});
        QCOMPARE(std::u16string(hexPrefix(w.settings().dialect)), u"0x");
        QCOMPARE(run.states(), QString("1111"));

        const QString target = run.path("out/logo.txt");
        const auto settings = w.settings();
        run.save(target);
        const auto request = run.dialogs.requests.last();
        QCOMPARE(request.kind, qtglue::FileDialogRequest::Save);
        // The save dialog proposes the picture's base name with .txt, opens in the picture's
        // folder pics, and selects the text filter first.
        QCOMPARE(request.fileName, QString("logo.txt"));
        QCOMPARE(request.folder, run.path("pics"));
        QCOMPARE(request.filters, (QStringList{"Text files (*.txt)", "All files (*)"}));
        QCOMPARE(request.selectedFilter, 0);
        // The saved file is the Pascal text made before the compiler change, with each LF written
        // as CR LF and no byte-order mark.
        QString crlf = pascal;
        crlf.replace("\n", "\r\n");
        QCOMPARE(readAll(target), crlf.toLatin1());
        // Saving changes no settings and does not bring back the conversion message.
        QVERIFY(w.settings() == settings);
        QVERIFY(run.label2().isEmpty());

        // Converted again, the text is mikroC's; the file is replaced.
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        // Saving again overwrites logo.txt with the C text, which ends with a closing brace.
        run.save(target);
        QVERIFY(readAll(target).startsWith("// ---"));
        QVERIFY(readAll(target).endsWith("0x81,0xFF};\r\n"));

        // Cancelled: nothing written.
        run.save(QString());
        // The cancelled save leaves logo.txt as the only file in out.
        QCOMPARE(QDir(run.path("out")).entryList(QDir::Files), QStringList{"logo.txt"});

        // Failed: the reason in an error box, the old file and all else kept.
        const QString missing = run.path("out/none/logo.txt");
        const QString before = run.label2();
        // The folder none does not exist, so opening the file for writing fails.
        run.save(missing);
        QCOMPARE(run.dialogs.errors.size(), 1);
        // The error box names the path and the reason text reported for the failed write.
        QVERIFY2(run.dialogs.errors[0].contains(missing), qPrintable(run.dialogs.errors[0]));
        QVERIFY2(run.dialogs.errors[0].contains("No such file or directory"), qPrintable(run.dialogs.errors[0]));
        // Nothing is created at the failed path, and the message, the items and the earlier file
        // all stay.
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(run.label2(), before);
        QCOMPARE(run.states(), QString("1111"));
        QVERIFY(readAll(target).endsWith("0x81,0xFF};\r\n"));
    }

    // A settings file with a UTF-8 mark: the array file is written in UTF-8
    // with the mark too.
    void saveKeepsSettingsEncoding()
    {
        Run run;
        // The settings file starts with the UTF-8 byte-order mark.
        QVERIFY(writeAll(run.ini(), "\xEF\xBB\xBFPicto2Hex initial parameters:\r\nMainLeft=200\r\nMainTop=200\r\nCompiler=0\r\n"));
        BitmapWindow& w = run.start();
        run.load("icon", kArrow);
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        run.save(run.path("out/arrow.txt"));
        const QByteArray saved = readAll(run.path("out/arrow.txt"));
        // The array file then starts with the same mark and ends with CR LF.
        QVERIFY(saved.startsWith("\xEF\xBB\xBF// ---"));
        QVERIFY(saved.endsWith(");\r\n"));
    }

    // Each row of the table of enabled states ("&Convert", "&Packed",
    // "&Invert", "Save &array"), with the status lines the last step leaves.
    void enabledStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("states");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");

        // Each step is a "command:file" string; frame is an area load of the 8x8 fixture.
        const QString frame = "area:size_8x8_frame_1bpp.bmp";
        const QString frameLine = "size_8x8_frame_1bpp.bmp  8x8";
        const QString converted8 = "Converted to mP array of 8 bytes and copied to Clipboard";
        const QString greyRamp = "screen:size_100x64_greyramp_8bpp.bmp";
        const QString notScreen = "Doesn't look like GLCD screen :(";
        QTest::newRow("program start") << QStringList{} << "0100" << "" << "";
        QTest::newRow("load cancelled") << QStringList{"screen:"} << "0100" << "" << "";
        QTest::newRow("screen accepted") << QStringList{"screen:size_128x64_shapes_1bpp.bmp"} << "1110"
                                         << "size_128x64_shapes_1bpp.bmp  128x64" << "";
        QTest::newRow("area accepted") << QStringList{frame} << "1110" << frameLine << "";
        QTest::newRow("icon accepted") << QStringList{"icon:size_7x5_arrow_1bpp.bmp"} << "1010"
                                       << "size_7x5_arrow_1bpp.bmp  7x5" << "";
        QTest::newRow("refused") << QStringList{greyRamp} << "0100" << notScreen << "";
        QTest::newRow("unreadable") << QStringList{"area:bad_text_file.bmp"} << "0100" << "Error reading file!" << "";
        // After an icon, a refusal leaves Packed off too, so all four flags read "0000".
        QTest::newRow("refused after icon") << QStringList{"icon:size_7x5_arrow_1bpp.bmp", greyRamp} << "0000"
                                            << notScreen << "";
        QTest::newRow("converted") << QStringList{frame, "normal"} << "1111" << frameLine << converted8;
        // Packed turns the 8x8 frame into 9 bytes.
        QTest::newRow("packed") << QStringList{frame, "packed"} << "1111" << frameLine
                                << "Converted to mP array of 9 bytes and copied to Clipboard";
        QTest::newRow("icon converted") << QStringList{"icon:size_7x5_arrow_1bpp.bmp", "normal"} << "1011"
                                        << "size_7x5_arrow_1bpp.bmp  7x5"
                                        << "Converted to mP array of 7 bytes and copied to Clipboard";
        // A cancelled load after converting keeps the items, both labels and the array.
        QTest::newRow("cancelled after convert") << QStringList{frame, "normal", "icon:"} << "1111" << frameLine
                                                 << converted8;
        QTest::newRow("refused after convert") << QStringList{frame, "normal", greyRamp} << "0100" << notScreen << "";
        QTest::newRow("accepted after convert") << QStringList{frame, "normal", "icon:size_7x5_arrow_1bpp.bmp"} << "1010"
                                                << "size_7x5_arrow_1bpp.bmp  7x5" << "";
        // Inverting or choosing a compiler after converting keeps all items on but clears the
        // message, while a save, cancelled or not, keeps it.
        QTest::newRow("invert after convert") << QStringList{frame, "normal", "invert"} << "1111" << frameLine << "";
        QTest::newRow("compiler after convert") << QStringList{frame, "normal", "mikroBasic"} << "1111" << frameLine << "";
        QTest::newRow("save after convert") << QStringList{frame, "normal", "save:a.txt"} << "1111" << frameLine
                                            << converted8;
        QTest::newRow("save cancelled") << QStringList{frame, "normal", "save:"} << "1111" << frameLine << converted8;
        // Choosing a compiler with nothing loaded leaves the start state.
        QTest::newRow("compiler before loading") << QStringList{"mikroC"} << "0100" << "" << "";
    }
    void enabledStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, states);
        QFETCH(QString, label1);
        QFETCH(QString, label2);

        Run run;
        BitmapWindow& w = run.start();
        for (const QString& step : steps) {
            // section splits at the first colon: "area:x.bmp" gives command area and argument
            // x.bmp, and "normal" gives an empty argument.
            const QString command = step.section(':', 0, 0);
            const QString arg = step.section(':', 1);
            // An empty argument after a load or save command answers its dialog with Cancel.
            if (command == "screen" || command == "area" || command == "icon")
                run.load(command, arg.isEmpty() ? QString() : kBmp + arg);
            else if (command == "save")
                run.save(arg.isEmpty() ? QString() : run.path("out/" + arg));
            else if (command == "normal")
                run.choose(windowChild<QAction>(w, "convertNormalAction"));
            else if (command == "packed")
                run.choose(windowChild<QAction>(w, "convertPackedAction"));
            else if (command == "invert")
                run.choose(windowChild<QAction>(w, "invertAction"));
            else if (command == "mikroBasic")
                run.dialect(Dialect::MikroBasic);
            else if (command == "mikroC")
                run.dialect(Dialect::MikroC);
        }
        QCOMPARE(run.states(), states);
        QCOMPARE(run.label1(), label1);
        QCOMPARE(run.label2(), label2);
        // None of the step sequences may raise an error box.
        QVERIFY(run.dialogs.errors.isEmpty());
    }

    // The access keys open the menus and choose their items.
    void accessKeys()
    {
        Run run;
        BitmapWindow& w = run.start();
        run.dialogs.answers << kFrame;
        // Alt+F opens the file menu and R chooses the area load, which takes the queued frame.
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        // QTRY waits, because menus open through the event loop rather than at once.
        QTRY_VERIFY(windowChild<QMenu>(w, "fileMenu")->isVisible());
        QTest::keyClick(windowChild<QMenu>(w, "fileMenu"), Qt::Key_R);
        QTRY_COMPARE(run.label1(), QString("size_8x8_frame_1bpp.bmp  8x8"));
        QCOMPARE(w.pictureKind(), LoadKind::Area);

        // Alt+O opens the compiler menu and B chooses Basic.
        QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(windowChild<QMenu>(w, "dialectMenu")->isVisible());
        QTest::keyClick(windowChild<QMenu>(w, "dialectMenu"), Qt::Key_B);
        QTRY_COMPARE(run.checkedCompilers(), QStringList{"mikro&Basic"});

        // Alt+C opens the Convert menu and N converts normally; the message names mB and 8 bytes.
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(windowChild<QMenu>(w, "convertMenu")->isVisible());
        QTest::keyClick(windowChild<QMenu>(w, "convertMenu"), Qt::Key_N);
        QTRY_COMPARE(run.label2(), QString("Converted to mB array of 8 bytes and copied to Clipboard"));

        QTest::keyClick(&w, Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(run.label2().isEmpty());
        // Pixel 1,1 lies inside the frame's one-pixel border, so it was background before
        // inverting.
        QVERIFY(w.workingPicture().isInk(1, 1)); // was background
    }

    // ---- Picture choices ----

    // Each choice made in the panel after a load: the working picture, the
    // preview and the clipboard are what the core makes of the file with the
    // same choices, and the status line gives the new size.
    void choicesFollow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("command");
        QTest::addColumn<PictureChoices>("choices");

        // choicesOf takes the rule, threshold, fit size, rotation, left-right mirror and
        // top-bottom mirror, in that order, as the row names show.
        const auto make = choicesOf;
        QTest::newRow("grey text, threshold 100")
            << kGreyText << "screen" << make(GreyRule::Threshold, 100, {}, Rotation::None, false, false);
        QTest::newRow("grey text, threshold 200")
            << kGreyText << "screen" << make(GreyRule::Threshold, 200, {}, Rotation::None, false, false);
        QTest::newRow("grey text, Floyd-Steinberg")
            << kGreyText << "screen" << make(GreyRule::FloydSteinberg, 128, {}, Rotation::None, false, false);
        QTest::newRow("grey text, Atkinson, turned 90")
            << kGreyText << "screen" << make(GreyRule::Atkinson, 128, {}, Rotation::Clockwise90, false, false);
        // Fitting into 240x128 lets the 16x200 picture pass as a screen; without the fit it is too
        // tall.
        QTest::newRow("16x200 fitted into 240x128")
            << kTall << "screen" << make(GreyRule::PureWhite, 128, PictureSize{240, 128}, Rotation::None, false, false);
        // A fit to 64x128, a quarter turn, both mirrors and dithering, loaded as an area.
        QTest::newRow("16x200 fitted, turned 270, mirrored both ways, dithered")
            << kTall << "area"
            << make(GreyRule::FloydSteinberg, 128, PictureSize{64, 128}, Rotation::Clockwise270, true, true);
        QTest::newRow("shapes turned 180, mirrored left to right")
            << kShapes << "screen" << make(GreyRule::PureWhite, 128, {}, Rotation::Clockwise180, true, false);
        QTest::newRow("arrow icon mirrored top to bottom")
            << kArrow << "icon" << make(GreyRule::PureWhite, 128, {}, Rotation::None, false, true);
    }

    void choicesFollow()
    {
        QFETCH(QString, file);
        QFETCH(QString, command);
        QFETCH(PictureChoices, choices);
        Run run;
        BitmapWindow& w = run.start();
        run.load(command, file);
        run.pick(choices);
        // The window reports back exactly the choices that were picked.
        QVERIFY(w.choices() == choices);

        // The core load with the same reduction and transform is what the window must show.
        const LoadResult core = loadPictureFile(toPath(file), kindOf(command), choices.reduction(), choices.transform());
        QVERIFY(core.accepted());
        QVERIFY(w.workingPicture() == core.picture);
        const QString mismatch = previewMismatch(w, core.picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The status line gives the size after the choices; for a fit this is the fitted size, not
        // the file's.
        QCOMPARE(run.label1(), QFileInfo(file).fileName() + QString("  %1x%2").arg(core.width).arg(core.height));
        // Only the first three flags are checked. Save array depends on an earlier conversion,
        // which these rows do not make.
        QCOMPARE(run.states().left(3), QString(command == "icon" ? "101" : "111"));

        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        // The expected text is converted from the core's picture, so the choices are part of it.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 coreText(file, kindOf(command), Dialect::MikroPascal, ArrayForm::Normal, &core.picture));
    }

    // The grey rule and the threshold reduce the picture as it was read: the
    // file is not read again (it may even be gone), while a turn, a mirror or
    // a fit reads it again.
    void ruleChangeKeepsTheRead()
    {
        Run run;
        BitmapWindow& w = run.start();
        const QString grey = run.copy(kGreyText, "pics/grey.bmp");
        run.load("screen", grey);
        // The file is gone after the load, so any reduction that follows must use the pixels
        // already read.
        QVERIFY(QFile::remove(grey));
        auto* rule = windowChild<QComboBox>(w, "greyRuleBox");
        auto* slider = windowChild<QSlider>(w, "thresholdSlider");
        // Each rule in turn, with the threshold raised by 9 each time, is compared with a fresh
        // core load of the fixture the copy was made from.
        for (const GreyRule r : kGreyRules) {
            rule->setCurrentIndex(rule->findData(static_cast<int>(r)));
            slider->setValue(slider->value() + 9);
            QCOMPARE(run.label1(), QString("grey.bmp  128x128"));
            QVERIFY(w.workingPicture()
                    == loadPictureFile(toPath(kGreyText), LoadKind::Screen, w.choices().reduction()).picture);
            const QString mismatch = previewMismatch(w, w.workingPicture());
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        // A mirror needs the file read again. It is gone, so the load fails and all items but
        // Packed close.
        QTest::mouseClick(windowChild<QCheckBox>(w, "flipVerticalCheck"), Qt::LeftButton, {}, QPoint(6, 6));
        QCOMPARE(run.label1(), QString("Error reading file!"));
        QCOMPARE(run.states(), QString("0100"));
        // Changing the rule after the failed read does not bring a picture back; the error stays.
        rule->setCurrentIndex(rule->findData(static_cast<int>(GreyRule::PureWhite)));
        QCOMPARE(run.label1(), QString("Error reading file!"));
    }

    // A GIF opens as its first frame; an animation gets a note of its own
    // that the command line and the page convert every frame, and the two
    // status labels keep their texts.
    void gifFirstFrame_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("frames");
        QTest::newRow("three frames") << QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/valid/disposal-none.gif") << 3;
        QTest::newRow("five frames") << QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/valid/disposal-background.gif") << 5;
        QTest::newRow("one frame") << QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/valid/interlaced.gif") << 1;
    }

    void gifFirstFrame()
    {
        QFETCH(QString, file);
        QFETCH(int, frames);
        Run run;
        BitmapWindow& w = run.start();
        run.load("icon", file);
        const LoadResult core = loadPictureFile(toPath(file), LoadKind::Icon);
        QVERIFY(core.accepted());
        // frameCount counts every frame, while the picture is the first frame alone.
        QCOMPARE(core.frameCount, static_cast<std::size_t>(frames));
        QVERIFY(w.workingPicture() == core.picture);
        QCOMPARE(run.label1(),
                 QFileInfo(file).fileName() + QString("  %1x%2").arg(core.picture.width()).arg(core.picture.height()));
        auto* note = windowChild<QLabel>(w, "frameNoteLabel");
        // The frame note shows only for an animation; a one-frame GIF keeps it hidden.
        QCOMPARE(note->isHidden(), frames == 1);
        // The client area grows by kNoteHeight for an animation, as it does for the grey note.
        QCOMPARE(w.centralWidget()->size(), QSize(484, 320 + (frames > 1 ? bitmapwindow::kNoteHeight : 0)));
        if (frames > 1) {
            QVERIFY(note->text().startsWith(QString("This GIF has %1 frames").arg(frames)));
            // The note points to the command-line converter for the other frames.
            QVERIFY(note->text().contains("korvex-convert bitmap"));
            QCOMPARE(note->geometry().top(), 324);
        }
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 coreText(file, LoadKind::Icon, Dialect::MikroPascal, ArrayForm::Normal));
        // Converting keeps the note, and the clipboard holds the first frame's array.
        QCOMPARE(note->isHidden(), frames == 1);

        run.load("icon", kArrow);
        // A bitmap loaded next hides the note and shrinks the client area back.
        QVERIFY(note->isHidden());
        QCOMPARE(w.centralWidget()->size(), QSize(484, 320));
    }

    // A slider step reduces the picture again; a choice that makes the picture
    // unfit refuses it as a load would, and the next choice can accept it
    // again. Invert holds across choices until the next load.
    void choicesRefuseAndInvert()
    {
        Run run;
        BitmapWindow& w = run.start();
        run.load("screen", kGreyText);
        QCOMPARE(run.states(), QString("1110"));
        run.choose(windowChild<QAction>(w, "convertNormalAction"));
        QVERIFY(!run.label2().isEmpty());

        auto* rule = windowChild<QComboBox>(w, "greyRuleBox");
        auto* slider = windowChild<QSlider>(w, "thresholdSlider");
        // Under the default rule the threshold slider is disabled.
        QVERIFY(!slider->isEnabled()); // only for the threshold rule
        rule->setCurrentIndex(rule->findData(static_cast<int>(GreyRule::Threshold)));
        QVERIFY(slider->isEnabled());
        // Any choice that changes the picture clears the conversion message.
        QVERIFY(run.label2().isEmpty()); // the array made before is of another picture
        slider->setFocus();
        // One Right-arrow step moves the default 128 to 129, and the picture is reduced again at
        // that threshold.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(windowChild<QLabel>(w, "thresholdValue")->text(), QString("129"));
        QVERIFY(w.workingPicture()
                == loadPictureFile(toPath(kGreyText), LoadKind::Screen, {GreyRule::Threshold, 129}).picture);

        run.choose(windowChild<QAction>(w, "invertAction"));
        QTest::keyClick(slider, Qt::Key_Right);
        OneBitPicture inverted = loadPictureFile(toPath(kGreyText), LoadKind::Screen, {GreyRule::Threshold, 130}).picture;
        inverted.invert();
        // Invert holds across the new reduction: the picture is the threshold-130 result,
        // inverted.
        QVERIFY(w.workingPicture() == inverted);

        // 16 x 200 is too tall until fitted; turned without fitting it is too
        // wide for a screen.
        run.load("screen", kTall);
        // Unfitted, the 200-pixel height goes over 128, so the load is refused for its size.
        QCOMPARE(run.label1(), QString("Bitmap size is too big!"));
        QCOMPARE(run.states(), QString("0100"));
        QTest::mouseClick(windowChild<QCheckBox>(w, "fitCheck"), Qt::LeftButton, {}, QPoint(6, 6));
        windowChild<QSpinBox>(w, "fitWidthBox")->setValue(240);
        windowChild<QSpinBox>(w, "fitHeightBox")->setValue(128);
        // Fitting to 240x128 makes it a screen, and the status line gives the fitted size.
        QCOMPARE(run.label1(), QString("size_16x200_topdown_24bpp.bmp  240x128"));
        QCOMPARE(run.states(), QString("1110"));
        QTest::mouseClick(windowChild<QCheckBox>(w, "fitCheck"), Qt::LeftButton, {}, QPoint(6, 6));
        auto* rotate = windowChild<QComboBox>(w, "rotateBox");
        rotate->setCurrentIndex(rotate->findData(static_cast<int>(Rotation::Clockwise90)));
        // With the fit off and a quarter turn, the picture is 200x16. Height 16 is allowed and 200
        // is within 240, but 200 is not a screen width, so the shape fails.
        QCOMPARE(run.label1(), QString("Doesn't look like GLCD screen :(")); // 200 x 16
        QCOMPARE(run.states(), QString("0100"));
        // White at the 240x128 place of the last accepted, fitted picture.
        const QString mismatch = previewMismatch(w, OneBitPicture(240, 128)); // white, as after a refusal
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The choices file: read from the current folder first, shown in the
    // panel and applied to the first load; a value it cannot read is the
    // default; written at the end beside Picto2Hex.ini, whose bytes are
    // the original's eight lines.
    void choicesAcrossRuns()
    {
        Run run;
        // The current folder's file sets every choice. Threshold=300 is not taken and leaves the
        // default.
        QVERIFY(writeAll(run.path("cwd/Picto2Hex-choices.ini"),
                         "GreyRule=atkinson\nThreshold=300\nFit=128x64\nRotate=90\nFlip=vertical\n"));
        QVERIFY(writeAll(run.choicesFile(), "GreyRule=threshold\r\n")); // the current folder's wins
        BitmapWindow& w = run.start();
        // Fields not set here keep their PictureChoices defaults, the threshold among them.
        PictureChoices expected;
        expected.rule = GreyRule::Atkinson;
        expected.fit = PictureSize{128, 64};
        expected.rotation = Rotation::Clockwise90;
        expected.flipVertical = true;
        QVERIFY(w.choices() == expected);
        QCOMPARE(windowChild<QComboBox>(w, "greyRuleBox")->currentData().toInt(), static_cast<int>(GreyRule::Atkinson));
        QCOMPARE(windowChild<QSlider>(w, "thresholdSlider")->value(), kDefaultThreshold);
        QVERIFY(windowChild<QCheckBox>(w, "fitCheck")->isChecked());
        QCOMPARE(windowChild<QSpinBox>(w, "fitWidthBox")->value(), 128);
        QCOMPARE(windowChild<QSpinBox>(w, "fitHeightBox")->value(), 64);
        // The rotate box shows the angle in degrees followed by the degree sign.
        QCOMPARE(windowChild<QComboBox>(w, "rotateBox")->currentText(), QString("90") + QChar(0x00B0));
        QVERIFY(!windowChild<QCheckBox>(w, "flipHorizontalCheck")->isChecked());
        QVERIFY(windowChild<QCheckBox>(w, "flipVerticalCheck")->isChecked());

        // The first load already applies the choices read at start.
        run.load("screen", kTall);
        QVERIFY(w.workingPicture()
                == loadPictureFile(toPath(kTall), LoadKind::Screen, expected.reduction(), expected.transform()).picture);

        // Adds the left-right mirror before the run ends, so the file written must list both
        // mirrors.
        QTest::mouseClick(windowChild<QCheckBox>(w, "flipHorizontalCheck"), Qt::LeftButton, {}, QPoint(6, 6));
        run.end();
        // Written with CR LF and a title line, with the default threshold in place of 300 and both
        // mirrors as a comma list.
        QCOMPARE(readAll(run.choicesFile()),
                 QByteArray("Picto2Hex picture choices:\r\nGreyRule=atkinson\r\nThreshold=128\r\nFit=128x64\r\n"
                            "Rotate=90\r\nFlip=horizontal,vertical\r\n"));
        // The settings file keeps its own lines; no choice is written into it.
        QVERIFY(readAll(run.ini()).startsWith("Picto2Hex initial parameters:\r\n\r\nMainLeft="));
        QVERIFY(!readAll(run.ini()).contains("GreyRule"));
        // Nothing is written to the config folder in this run.
        QVERIFY(!QFile::exists(run.path("config/Picto2Hex-choices.ini")));
    }

    // A picture given by name (the command line) or dropped on the window
    // loads as the load commands do: a screen first, then as the last load
    // command chose.
    void openedByNameAndDropped()
    {
        Run run;
        BitmapWindow& w = run.start();
        // Opened by name as the command line does, here as a screen.
        w.openPicture(kShapes, LoadKind::Screen);
        QCOMPARE(run.label1(), QString("size_128x64_shapes_1bpp.bmp  128x64"));
        QCOMPARE(w.pictureKind(), LoadKind::Screen);
        QVERIFY(w.workingPicture() == corePicture(kShapes, LoadKind::Screen));
        // DataDir follows a picture opened by name, just as it does for a load command.
        QCOMPARE(QString::fromStdU16String(w.settings().dataDir), QFileInfo(kShapes).absolutePath());

        // Sends a drag-enter with the file's URL and, if accepted, a drop. Returns whether the
        // drop was accepted.
        const auto drop = [&w](const QString& file) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            const QPoint at(100, 100);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &dropped);
            return dropped.isAccepted();
        };
        // Right after a picture opened as a screen, a drop loads as a screen too, and 8x8 is not a
        // screen shape.
        QVERIFY(drop(kTwins + "size_8x8_frame_1bpp.png"));
        QCOMPARE(run.label1(), QString("Doesn't look like GLCD screen :("));
        // After an area load, the dropped frame loads as an area and is accepted.
        run.load("area", kShapes);
        QVERIFY(drop(kFrame));
        QCOMPARE(run.label1(), QString("size_8x8_frame_1bpp.bmp  8x8"));
        QCOMPARE(w.pictureKind(), LoadKind::Area);

        // Data with text but no file URL is turned away at drag-enter.
        QMimeData text;
        text.setText("not a file");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(!enter.isAccepted());
    }

    // Every control of the panel is reached by Tab and named by a label (or
    // its own text); no mnemonic of the panel is a letter the menus use.
    void choicesByKeyboard()
    {
        Run run;
        BitmapWindow& w = run.start();
        QString menuLetters;
        // Returns the letter after the first '&', upper-cased. Returns a null QChar when there is
        // no '&' or it ends the text; "Save &array" gives 'A'.
        const auto mnemonic = [](const QString& text) {
            const qsizetype at = text.indexOf('&');
            return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
        };
        // Collects the letters of the bar captions and of every item in their menus.
        for (QAction* a : w.menuBar()->actions()) {
            menuLetters += mnemonic(a->text());
            if (a->menu())
                for (QAction* item : a->menu()->actions())
                    menuLetters += mnemonic(item->text());
        }
        // F and B must be among them, which shows the collection reached both the bar and the menu
        // items.
        QVERIFY(menuLetters.contains('F') && menuLetters.contains('B'));

        auto* panel = windowChild<QWidget>(w, "choicesPanel");
        QVERIFY(panel->isVisible());
        QCOMPARE(w.centralWidget()->size(), QSize(484, 320)); // the original's area, unchanged
        // Beside the original's area, no taller than it.
        QVERIFY(panel->mapTo(&w, QPoint(0, 0)).x() >= w.centralWidget()->mapTo(&w, QPoint(484, 0)).x());
        // No taller than the 320 of the preview and status panels.
        QVERIFY(panel->height() <= 320);

        QList<QWidget*> controls;
        // Only direct children that take Tab focus; eight are expected.
        for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->focusPolicy() & Qt::TabFocus)
                controls << c;
        QCOMPARE(controls.size(), 8);
        QStringList panelLetters;
        // A control with a buddy label is named by that label, while a checkbox carries its own
        // text. Each one named is removed from the list.
        for (QLabel* l : panel->findChildren<QLabel*>()) {
            if (l->buddy())
                controls.removeAll(l->buddy());
            if (!mnemonic(l->text()).isNull())
                panelLetters << mnemonic(l->text());
        }
        for (QCheckBox* box : panel->findChildren<QCheckBox*>()) {
            controls.removeAll(box);
            panelLetters << mnemonic(box->text());
        }
        // Any control left over has no label, and its object name is printed.
        QVERIFY2(controls.isEmpty(), qPrintable(controls.value(0) ? controls.value(0)->objectName() : QString()));
        // No panel letter may repeat a menu letter.
        for (const QString& letter : panelLetters)
            QVERIFY2(!menuLetters.contains(letter), qPrintable(letter));

        // With the threshold rule and a box chosen, Tab from the first control
        // visits every one.
        PictureChoices all;
        // The threshold rule enables the slider and a fit size enables the two size boxes, so all
        // eight controls can take focus.
        all.rule = GreyRule::Threshold;
        all.fit = PictureSize{128, 64};
        run.pick(all);
        QSet<QWidget*> reached;
        QWidget* first = windowChild<QWidget>(w, "greyRuleBox");
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // Twelve Tab steps, more than the eight controls, so one pass through the focus chain is
        // covered.
        for (int i = 0; i < 12; ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (const char* name : {"greyRuleBox", "thresholdSlider", "fitCheck", "fitWidthBox", "fitHeightBox", "rotateBox",
                                 "flipHorizontalCheck", "flipVerticalCheck"})
            QVERIFY2(reached.contains(windowChild<QWidget>(w, name)), name);

        // A label's letter takes the focus to its control.
        windowChild<QWidget>(w, "rotateBox")->setFocus();
        // Alt+G reaches the rule box from the rotate box, and Alt+T reaches the slider through
        // their labels' letters.
        QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(first->hasFocus());
        QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(windowChild<QWidget>(w, "thresholdSlider")->hasFocus());
    }

    // Closed with "&Exit" and then from the title bar: each time the
    // settings file is the eight lines, and the next start uses them.
    void settingsAcrossRuns()
    {
        Run run;
        BitmapWindow& first = run.start();
        const QString frame = run.copy(kFrame, "pics/frame.bmp");
        run.load("area", frame);
        run.dialect(Dialect::MikroBasic);
        first.move(300, 200);
        // Exit hides the window.
        run.choose(windowChild<QAction>(first, "exitAction"));
        QVERIFY(!first.isVisible());
        QVERIFY(!QFile::exists(run.ini())); // written when the program ends
        // Destroying the window writes the file: it did not exist after Exit, and it does after
        // the reset.
        run.window.reset();

        // The expected file: title line, empty line, position, empty line, LastFile, DataDir and
        // compiler, each ending in CR LF.
        const auto ini = [&run](int left, int top, const QString& lastFile, int compiler) {
            return ("Picto2Hex initial parameters:\r\n\r\nMainLeft=" + QString::number(left) + "\r\nMainTop=" +
                    QString::number(top) + "\r\n\r\nLastFile=" + lastFile + "\r\nDataDir=" + run.path("pics") +
                    "\r\nCompiler=" + QString::number(compiler) + "\r\n")
                .toUtf8();
        };
        // Basic is stored as compiler 1, with the position the window was moved to.
        QCOMPARE(readAll(run.ini()), ini(300, 200, frame, 1));

        BitmapWindow& second = run.start();
        QCOMPARE(second.pos(), QPoint(300, 200));
        QCOMPARE(run.checkedCompilers(), QStringList{"mikro&Basic"});
        QCOMPARE(QString::fromStdU16String(second.settings().lastFile), frame);
        run.load("icon", QString());
        // The next dialog opens in the saved DataDir, pics.
        QCOMPARE(run.dialogs.requests.last().folder, run.path("pics"));
        // The array text made in this run is not what is saved at the end.
        const QString arrow = run.copy(kArrow, "pics/arrow.bmp");
        run.load("icon", arrow);
        run.choose(windowChild<QAction>(second, "convertNormalAction"));
        second.move(310, 210);
        // run.end() saves as well, storing the new position and the icon as LastFile.
        run.end();
        QCOMPARE(readAll(run.ini()), ini(310, 210, arrow, 1));
    }

    // When neither the program's folder nor the configuration folder can be
    // written, an error box says so at the end.
    void settingsNotWritable()
    {
        Run run;
        QVERIFY(writeAll(run.path("plainfile"), "x"));
        // The program file sits in a folder that does not exist.
        run.platform.programFile = run.path("missing/Picto2Hex").toStdU16String();
        // The config folder would lie under a plain file, so it cannot be created.
        run.platform.userConfigFolder = run.path("plainfile/config").toStdU16String();
        run.start();
        run.end();
        // One error box at the end, and no other.
        QCOMPARE(run.dialogs.errors.size(), 1);
        QVERIFY2(run.dialogs.errors[0].startsWith("The settings could not be saved."), qPrintable(run.dialogs.errors[0]));
        // The message names the settings path beside the program file.
        QVERIFY2(run.dialogs.errors[0].contains(run.path("missing/Picto2Hex.ini")), qPrintable(run.dialogs.errors[0]));
    }
};

// Creates a QApplication for the widgets and the clipboard; the .moc include adds the meta-object
// code for the class in this file.
QTEST_MAIN(TestBitmapWindow)
#include "tst_bitmapwindow.moc"
