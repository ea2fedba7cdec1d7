// korvex-convert show, run as a program: what the bitmap and font commands
// write comes back as pictures, on the terminal and in files.

#include "tests/support/convertprocess.h"

#include "bitmapconv/pictureload.h"
#include "show/pictureoutput.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korvex;

namespace {

const QString kBmp = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
const QString kFonts = QStringLiteral(KORVEX_TEST_DATA_DIR "/fonts/");

QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

OneBitPicture loaded(const QString& file, LoadKind kind, bool invert)
{
    LoadResult load = loadPictureFile((kBmp + file).toStdU16String(), kind);
    if (invert)
        load.picture.invert();
    return load.picture;
}

// A raw PBM made here, apart from the product's writer.
QByteArray pbmOf(const OneBitPicture& p)
{
    QByteArray out = "P4\n" + QByteArray::number(p.width()) + " " + QByteArray::number(p.height()) + "\n";
    for (int y = 0; y < p.height(); ++y)
        for (int x0 = 0; x0 < p.width(); x0 += 8) {
            int byte = 0;
            for (int b = 0; b < 8; ++b)
                byte |= p.isInk(x0 + b, y) ? 0x80 >> b : 0;
            out.append(static_cast<char>(byte));
        }
    return out;
}

} // namespace

class TestCliShow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The array text of a fixture, written by the bitmap command.
    QString arrayText(const QString& fixture, const QStringList& options, const QString& name)
    {
        const ConvertRun r = runConvert(QStringList{"bitmap"} + options + QStringList{kBmp + fixture, "--output", path(name)});
        return r.exitCode == 0 ? path(name) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::exists(kConvertProgram));
    }

    // bitmap, then show --output x.pbm: the picture of the load, exactly.
    void bitmapThenShowPbm_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("invert");
        QTest::addRow("packed screen, mikroC") << "size_128x64_shapes_1bpp.bmp" << QStringList{"--screen", "--packed", "--dialect", "c"}
                                               << int(LoadKind::Screen) << false;
        QTest::addRow("inverted icon, mikroBasic") << "size_10x12_pal4_short_table.bmp"
                                                   << QStringList{"--icon", "--invert", "--dialect", "basic"}
                                                   << int(LoadKind::Icon) << true;
    }

    void bitmapThenShowPbm()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, options);
        QFETCH(int, kind);
        QFETCH(bool, invert);
        const QString text = arrayText(fixture, options, "array.txt");
        QVERIFY(!text.isEmpty());
        const ConvertRun r = runConvert({"show", text, "--output", path("x.pbm")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readAll(path("x.pbm")), pbmOf(loaded(fixture, static_cast<LoadKind>(kind), invert)));
    }

    // A PNG, and the font sheet of a converted font.
    void fontThenShowPng()
    {
        QVERIFY(runConvert({"font", "--offset", "65", "--output", path("tiny.c"), kFonts + "01_mC_Tiny3x5.c"}).exitCode == 0);
        const ConvertRun r = runConvert({"show", "--output", path("tiny.png"), path("tiny.c")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString("font table, 96 characters from 65 (41 hex), variable-width up to 3 x 5\n"));
        QVERIFY(readAll(path("tiny.png")).startsWith("\x89PNG\r\n\x1A\n"));
        // --quiet says nothing.
        QCOMPARE(runConvert({"show", "--quiet", "--output", path("tiny.pbm"), path("tiny.c")}).err, QString());
        const QByteArray plain = readAll(path("tiny.pbm"));
        QVERIFY(plain.startsWith("P4\n"));
        // --scale 3: three times as wide and high.
        QCOMPARE(runConvert({"show", "-q", "--scale", "3", "--output", path("tiny3.pbm"), path("tiny.c")}).exitCode, 0);
        const QList<QByteArray> size = plain.split('\n').value(1).split(' ');
        QCOMPARE(readAll(path("tiny3.pbm")).split('\n').value(1),
                 QByteArray::number(3 * size.value(0).toInt()) + " " + QByteArray::number(3 * size.value(1).toInt()));
    }

    // On the terminal: half blocks on standard output, --invert swapped;
    // standard input as "-".
    void terminal()
    {
        const QString text = arrayText("size_8x8_frame_1bpp.bmp", {"--area"}, "frame.txt");
        QVERIFY(!text.isEmpty());
        const OneBitPicture frame = loaded("size_8x8_frame_1bpp.bmp", LoadKind::Area, false);
        const ConvertRun plain = runConvert({"show", text});
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(plain.out, bytesOf(toHalfBlocks(frame, false)));
        QCOMPARE(plain.err, QString("8x8 area, normal mikroPascal array of 8 items\n"));
        QCOMPARE(runConvert({"show", "--invert", text}).out, bytesOf(toHalfBlocks(frame, true)));

        QProcess p;
        p.setStandardInputFile(text);
        p.start(kConvertProgram, {"show", "-"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), bytesOf(toHalfBlocks(frame, false)));
    }

    // Several files one after another under their names; a refused one says
    // why on standard error and makes the exit status 1, the others are drawn.
    void severalFiles()
    {
        const QString good = arrayText("size_1x1_black_24bpp.bmp", {"--icon"}, "dot.txt");
        QVERIFY(writeAll(path("cut.txt"), "const char x [4] = {\r\n    0x01,0x02,"));
        const ConvertRun r = runConvert({"show", good, path("cut.txt"), good});
        QCOMPARE(r.exitCode, 1);
        const QByteArray dot = bytesOf(toHalfBlocks(loaded("size_1x1_black_24bpp.bmp", LoadKind::Icon, false), false));
        QCOMPARE(r.out, "==> " + good.toUtf8() + " <==\n" + dot + "\n==> " + good.toUtf8() + " <==\n" + dot);
        QVERIFY2(r.err.contains(path("cut.txt") + ": declared 4 items, found 2: the text ends before the closing \"}\"\n"),
                 qPrintable(r.err));
    }

    // A refused text writes nothing: an old output stays as it was.
    void refusalKeepsOutput()
    {
        QVERIFY(writeAll(path("old.pbm"), "old"));
        QVERIFY(writeAll(path("notes.txt"), "just some notes\n"));
        const ConvertRun r = runConvert({"show", "--output", path("old.pbm"), path("notes.txt")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.startsWith("not an array text or a Korvex font table"));
        QCOMPARE(readAll(path("old.pbm")), QByteArray("old"));
        // A folder that does not exist: not written, and said so.
        const QString text = arrayText("size_8x8_frame_1bpp.bmp", {"--icon"}, "icon.txt");
        const ConvertRun w = runConvert({"show", "--output", path("missing/x.png"), text});
        QCOMPARE(w.exitCode, 1);
        QVERIFY2(w.err.startsWith("cannot write " + path("missing/x.png") + ": "), qPrintable(w.err));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addRow("no file") << QStringList{"show"} << "no FILE given";
        QTest::addRow("two files to one output") << QStringList{"show", "--output", "x.pbm", "a.txt", "b.txt"}
                                                 << "--output takes one FILE; without it several FILEs are drawn on the terminal";
        QTest::addRow("unknown format") << QStringList{"show", "--output", "x.jpg", "a.txt"}
                                        << "--output needs a file name ending in .png or .pbm, not 'x.jpg'";
        QTest::addRow("unknown option") << QStringList{"show", "--packed", "a.txt"} << "unknown option '--packed' for the show command";
        QTest::addRow("columns out of range") << QStringList{"show", "--columns", "0", "a.txt"}
                                              << "--columns needs a whole number from 1 to 256, not '0'";
        QTest::addRow("scale out of range") << QStringList{"show", "--scale", "17", "--output", "x.png", "a.txt"}
                                            << "--scale needs a whole number from 1 to 16, not '17'";
        QTest::addRow("scale on the terminal") << QStringList{"show", "--scale", "2", "a.txt"}
                                               << "--scale is for --output; the terminal shows each pixel as half a character";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const ConvertRun r = runConvert(args, dir_.path());
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, "korvex-convert: " + message + "\nTry 'korvex-convert --help'.\n");
    }

    // The input is never written over, however it is named.
    void outputIsInput()
    {
        QVERIFY(writeAll(path("same.pbm"), "const char x [1] = {0x01};"));
        const ConvertRun r = runConvert({"show", "--output", "./same.pbm", path("same.pbm")}, dir_.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("is the input"));
        QCOMPARE(readAll(path("same.pbm")), QByteArray("const char x [1] = {0x01};"));
    }

    void help()
    {
        const ConvertRun r = runConvert({"show", "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: korvex-convert show"));
    }
};

QTEST_GUILESS_MAIN(TestCliShow)
#include "tst_cli_show.moc"
