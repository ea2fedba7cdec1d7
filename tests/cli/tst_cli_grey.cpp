// korvex-convert bitmap with PNG pictures, --threshold and --dither, run as a
// program.

#include "tests/support/convertprocess.h"

#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/picturejob.h"
#include "bitmapconv/pictureload.h"
#include "tests/support/pngwriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace korvex;
using korvex::testing::PngPicture;

namespace {

// Holds the bitmap test pictures; the rows below build file paths by adding a base name and an
// extension to this folder.
const QString kBmp = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
// Holds the PNG twins, which use the same base names as the bitmaps, so each data row can be run
// once with ".bmp" and once with ".png".
const QString kTwins = QStringLiteral(KORVEX_PNG_TWIN_DIR "/");

// Every run goes through the "bitmap" subcommand, so callers pass only the options and files that
// follow it.
ConvertRun run(const QStringList& args) { return runConvert(QStringList{"bitmap"} + args); }

// An 8 x 8 grey PNG whose column x has grey level x * 32.
QByteArray greyRampPng()
{
    PngPicture p;
    p.width = 8;
    p.height = 8;
    // PNG colour type 0 is greyscale, so each sample below is one grey level per pixel.
    p.colourType = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p.samples.push_back(static_cast<std::uint16_t>(x * 32));
    const std::string file = korvex::testing::writePng(p);
    // The explicit size keeps any zero bytes in the PNG data when it is copied into the
    // QByteArray.
    return QByteArray(file.data(), static_cast<qsizetype>(file.size()));
}

// The saved normal mikroC array text of an 8 x 8 area picture named ramp.png,
// given as rows of '#' (ink) and '.' (background) separated by '/'.
QByteArray areaText(const QString& rows)
{
    // The expected text comes from the library's own conversion path, so the CLI output must match
    // it byte for byte rather than a hand-written array.
    OneBitPicture picture(8, 8);
    const QStringList lines = rows.split('/');
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setInk(x, y, lines[y][x] == '#');
    ByteBuffer bytes{};
    LineList text;
    // The name must match the file written in initTestCase, and MikroC here has to agree with the
    // "--dialect c" that rules() passes to the program.
    convertPicture(picture, LoadKind::Area, u"ramp.png", Dialect::MikroC, ArrayForm::Normal, bytes, text);
    // The saved text always ends with a line break, so the comparison covers the program's final
    // newline too.
    const std::string saved = text.toBytes(FinalBreak::Always);
    return QByteArray(saved.data(), static_cast<qsizetype>(saved.size()));
}

} // namespace

// Runs the built converter as a separate process on the grey ramp and on the shared test pictures,
// checking exit codes, stdout and stderr.
class TestCliGrey : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::exists(kConvertProgram));
        // Every later test that uses ramp.png depends on this file being written once, before any
        // test function runs.
        QVERIFY(writeAll(dir_.filePath("ramp.png"), greyRampPng()));
    }

    // The grey ramp through each rule: the exact ink, written as the array
    // text of the picture.
    void rules_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("ink");

        // Without an option only pure white is background, and the brightest column is 224, so all
        // 64 pixels are ink.
        QTest::newRow("no option: only white is background") << QStringList{}
                                                              << "########/########/########/########/"
                                                                 "########/########/########/########";
        // Ink means a grey below the threshold: columns 0 to 3 (0 to 96) are below 128, and
        // columns 4 to 7 (128 to 224) are not.
        QTest::newRow("--threshold 128") << QStringList{"--threshold", "128"}
                                         << "####..../####..../####..../####..../"
                                            "####..../####..../####..../####....";
        // No column falls between 97 and 127, so this gives the same picture as 128; it also
        // checks the "=" form of the option.
        QTest::newRow("--threshold=97") << QStringList{"--threshold=97"}
                                        << "####..../####..../####..../####..../"
                                           "####..../####..../####..../####....";
        // Column 3 has grey 96, which is not below 96, so it becomes background; this pins the
        // comparison as strictly less than.
        QTest::newRow("--threshold 96") << QStringList{"--threshold", "96"}
                                        << "###...../###...../###...../###...../"
                                           "###...../###...../###...../###.....";
        // No grey is below 0, so nothing is ink.
        QTest::newRow("--threshold 0") << QStringList{"--threshold", "0"}
                                       << "......../......../......../......../"
                                          "......../......../......../........";
        // These patterns are the exact output of each error-diffusion rule on the ramp, so any
        // change to the diffusion order or weights shows up here.
        QTest::newRow("--dither floyd-steinberg") << QStringList{"--dither", "floyd-steinberg"}
                                                  << "###.#.../####.#../##.#..#./###.#.../"
                                                     "####.#../##.#.#../####..#./##.##...";
        QTest::newRow("--dither=atkinson") << QStringList{"--dither=atkinson"}
                                           << "####..../####.#../###..#../#####.../"
                                              "###...../####.#../####..../###.#...";
        // A repeated --threshold is not an error; the later value replaces the earlier one.
        QTest::newRow("the last --threshold counts") << QStringList{"--threshold", "0", "--threshold", "128"}
                                                     << "####..../####..../####..../####..../"
                                                        "####..../####..../####..../####....";
    }

    void rules()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, ink);

        // The options go between the fixed ones and the file, so each row tests them in the same
        // position.
        const ConvertRun r = run(QStringList{"--area", "--dialect", "c"} + options + QStringList{dir_.filePath("ramp.png")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, areaText(ink));
        // Only the start of stderr is checked: the name and size line, followed by anything else
        // the program writes.
        QVERIFY(r.err.startsWith("ramp.png  8x8\n"));
    }

    // --threshold 255 is the pure-white rule: for bitmaps and PNG twins and
    // each kind, the same output as without an option; and each kind's size
    // rules still hold.
    void threshold255_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        for (const QString& ext : QStringList{"bmp", "png"}) {
            const QString folder = ext == "bmp" ? kBmp : kTwins;
            QTest::newRow(qPrintable("screen ." + ext)) << "--screen" << folder + "size_160x128_nearwhite_24bpp." + ext << 0;
            QTest::newRow(qPrintable("area ." + ext)) << "--area" << folder + "pal8_mapfile_128x16." + ext << 0;
            QTest::newRow(qPrintable("icon ." + ext)) << "--icon" << folder + "size_10x12_pal4_short_table." + ext << 0;
            QTest::newRow(qPrintable("screen of width 100 ." + ext))
                << "--screen" << folder + "size_100x64_greyramp_8bpp." + ext << 1;
            // A width of 241 is too big for an icon, which is the other case that must still fail
            // with --threshold 255.
            QTest::newRow(qPrintable("icon too big ." + ext)) << "--icon" << folder + "size_241x10_1bpp_core." + ext << 1;
        }
    }

    void threshold255()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, status);

        const ConvertRun plain = run({kind, file});
        const ConvertRun threshold = run({kind, "--threshold", "255", file});
        const ConvertRun dither = run({kind, "--dither", "floyd-steinberg", file});
        QCOMPARE(plain.exitCode, status);
        QCOMPARE(threshold.exitCode, status);
        // The dithered run must give the same exit code as the plain one, even though its ink may
        // differ.
        QCOMPARE(dither.exitCode, status);
        // Threshold 255 marks every grey below white as ink, which is the same as the default
        // rule, so both stdout and stderr must be identical.
        QCOMPARE(threshold.out, plain.out);
        QCOMPARE(threshold.err, plain.err);
        // Dithered stdout may differ from the plain run, so it is compared only on failure, where
        // the size error must read the same.
        if (status != 0)
            QCOMPARE(dither.err, plain.err);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString ramp = dir_.filePath("ramp.png");
        // Text that is not a whole number, such as "12x", "0.5" or an empty value, gets the same
        // range message as a number out of range.
        const QString range = "--threshold takes a number from 0 to 255, not '%1'";
        QTest::newRow("threshold 256") << QStringList{"--area", "--threshold", "256", ramp} << range.arg("256");
        QTest::newRow("threshold -1") << QStringList{"--area", "--threshold=-1", ramp} << range.arg("-1");
        QTest::newRow("threshold 1000") << QStringList{"--area", "--threshold", "1000", ramp} << range.arg("1000");
        QTest::newRow("threshold 12x") << QStringList{"--area", "--threshold", "12x", ramp} << range.arg("12x");
        QTest::newRow("threshold empty") << QStringList{"--area", "--threshold=", ramp} << range.arg("");
        QTest::newRow("threshold 0.5") << QStringList{"--area", "--threshold", "0.5", ramp} << range.arg("0.5");
        // The option comes last with nothing after it; the file path before it is not taken as its
        // value.
        QTest::newRow("threshold without value") << QStringList{"--area", ramp, "--threshold"}
                                                 << "option --threshold needs a value";
        QTest::newRow("dither unknown") << QStringList{"--area", "--dither", "ordered", ramp}
                                        << "--dither takes floyd-steinberg or atkinson, not 'ordered'";
        // The dither names are case sensitive.
        QTest::newRow("dither in capitals") << QStringList{"--area", "--dither", "Atkinson", ramp}
                                            << "--dither takes floyd-steinberg or atkinson, not 'Atkinson'";
        QTest::newRow("dither without value") << QStringList{"--area", ramp, "--dither"}
                                              << "option --dither needs a value";
        // Choosing both options is rejected in either order.
        QTest::newRow("threshold then dither")
            << QStringList{"--area", "--threshold", "100", "--dither", "atkinson", ramp}
            << "choose one of --threshold and --dither";
        QTest::newRow("dither then threshold")
            << QStringList{"--area", "--dither", "floyd-steinberg", "--threshold", "100", ramp}
            << "choose one of --threshold and --dither";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const ConvertRun r = run(args);
        // A usage error exits with 2, unlike a file that fails to load or convert, which exits
        // with 1.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        // Only the first stderr line is checked, and it must carry the program-name prefix.
        QCOMPARE(r.err.split('\n').first(), "korvex-convert: " + message);
    }

    // A photo under the default rule comes out almost all ink: a message
    // line after the load line says so and names --threshold and --dither;
    // not with either chosen, nor for a drawing or a picture of few greys.
    void photoNote_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("note");
        const QString ramp = "size_100x64_greyramp_8bpp.";
        for (const QString& ext : QStringList{"bmp", "png"}) {
            const QString folder = ext == "bmp" ? kBmp : kTwins;
            QTest::newRow(qPrintable("grey ramp ." + ext)) << QStringList{"--area"} << folder + ramp + ext << true;
            QTest::newRow(qPrintable("grey ramp with --threshold 128 ." + ext))
                << QStringList{"--area", "--threshold", "128"} << folder + ramp + ext << false;
            QTest::newRow(qPrintable("grey ramp with --dither atkinson ." + ext))
                << QStringList{"--area", "--dither", "atkinson"} << folder + ramp + ext << false;
            // Inverting does not hide the note; the rows with the note all use --area, which
            // matches the loader call below.
            QTest::newRow(qPrintable("grey ramp inverted ." + ext))
                << QStringList{"--area", "--invert"} << folder + ramp + ext << true;
            // A noisy picture of only 5 colours gives no note, and neither does the 8-level ramp
            // written in initTestCase.
            QTest::newRow(qPrintable("half white noise of 5 colours ." + ext))
                << QStringList{"--screen"} << folder + "size_240x128_noise_24bpp." + ext << false;
            QTest::newRow(qPrintable("a drawing ." + ext))
                << QStringList{"--screen"} << folder + "size_128x64_shapes_1bpp." + ext << false;
        }
        QTest::newRow("8 greys") << QStringList{"--area"} << dir_.filePath("ramp.png") << false;
    }

    void photoNote()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, file);
        QFETCH(bool, note);
        const ConvertRun r = run(options + QStringList{file});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.err.split('\n');
        // The load line always comes first; the note, when there is one, must be the line right
        // after it.
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines[0].startsWith(QFileInfo(file).fileName() + "  "));
        if (!note) {
            QVERIFY(!r.err.contains("note: "));
            return;
        }
        // The expected note comes from the library loader, so its wording and the figures in it
        // are checked against the core and not copied into the test.
        const LoadResult core = loadPictureFile(file.toStdString(), LoadKind::Area);
        QVERIFY(core.greyNote);
        QCOMPARE(lines[1], QString::fromStdString(greyNoteText(*core.greyNote, NoteReader::CommandLine)));
        QVERIFY(lines[1].startsWith("note: ") && lines[1].contains("--threshold") && lines[1].contains("--dither"));
        // --quiet keeps to itself what is no fault.
        const ConvertRun quiet = run(options + QStringList{"--quiet", file});
        QCOMPARE(quiet.exitCode, 0);
        QVERIFY(quiet.err.isEmpty());
    }

    // A broken PNG fails like a broken bitmap: exit 1, "Error reading file!".
    void brokenPng()
    {
        QByteArray cut = greyRampPng();
        // Dropping 20 bytes removes the 12-byte IEND chunk and the end of the image data before
        // it, so the loader runs out of pixel data.
        cut.chop(20);
        const QString path = dir_.filePath("cut.png");
        QVERIFY(writeAll(path, cut));
        const ConvertRun r = run({"--area", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        // The error text follows the file name as it would for a bitmap, and the PNG reason is
        // added on its own line.
        QCOMPARE(r.err, namedLines(path, "Error reading file!\nPNG pixel data cut short"));
    }
};

// No QApplication is created, since the converter runs as its own process.
QTEST_APPLESS_MAIN(TestCliGrey)
#include "tst_cli_grey.moc"
