// korvex-convert show, run as a program: what the bitmap and font commands
// write comes back as pictures, on the terminal and in files.

#include "tests/support/convertprocess.h"

#include "bitmapconv/pictureload.h"
#include "common/dialect.h"
#include "show/pictureoutput.h"
#include "show/showdocument.h"
#include "tests/support/bytes.h"
#include "tests/support/referencepbm.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korvex;

namespace {

// Both folder prefixes end in a slash because file names are appended to them directly, as in kBmp
// + file.
const QString kBmp = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
const QString kFonts = QStringLiteral(KORVEX_TEST_DATA_DIR "/fonts/");
// 3 frames of 16 x 8.
const QString kAnimation = QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/valid/disposal-none.gif");

// A table 10 rows high from 'A': A is 3 columns ("[": rows 0 to 9, then rows
// 0 and 9 twice), B one column of rows 0 to 9.
const QByteArray kBarsTable = "const unsigned short Bars3x10[] = {\r\n"
                              "        0x8A, 0x02, 0x00, 0x0A, 0x06, 0x41,\r\n"
                              "        0x04, 0x00, //   1\r\n"
                              "        0x0B, 0x00, //   2\r\n"
                              "        0x03, 0xFF, 0x03, 0x01, 0x02, 0x01, 0x02,  // Code for char A\r\n"
                              "        0x01, 0xFF, 0x03                           // Code for char B\r\n"
                              "        };\r\n";

// Builds the reference picture for a fixture. It loads the file with the same LoadKind the bitmap
// command was given, and inverts it when the command got --invert, so pbmOf of the result is the
// byte-exact PBM that show should write. The load's status is not checked; only its picture is
// returned.
OneBitPicture loaded(const QString& file, LoadKind kind, bool invert)
{
    LoadResult load = loadPictureFile((kBmp + file).toStdU16String(), kind);
    if (invert)
        load.picture.invert();
    return load.picture;
}

} // namespace

// Every test shares one temporary folder, so files such as bars.c or array.txt are simply written
// over by later tests and data rows.
class TestCliShow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Absolute path of a file inside the shared temporary folder. The folder and its files go away
    // when the QTemporaryDir is destroyed.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // The array text of a fixture, written by the bitmap command.
    QString arrayText(const QString& fixture, const QStringList& options, const QString& name)
    {
        // The options go before the fixture and --output. The path is returned only on exit code
        // 0; on failure the result is an empty string, which callers check with isEmpty().
        const ConvertRun r = runConvert(QStringList{"bitmap"} + options + QStringList{kBmp + fixture, "--output", path(name)});
        return r.exitCode == 0 ? path(name) : QString();
    }

private slots:
    void initTestCase()
    {
        // Without a usable folder or the built program, every later test would fail for an
        // unrelated reason, so both are checked once here.
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::exists(kConvertProgram));
    }

    // bitmap, then show --output x.pbm: the picture of the load, exactly.
    void bitmapThenShowPbm_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("options");
        // The load kind is kept as an int and cast back in the test, so the column needs no
        // metatype registration for LoadKind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("invert");
        QTest::addRow("packed screen, mikroC") << "size_128x64_shapes_1bpp.bmp" << QStringList{"--screen", "--packed", "--dialect", "c"}
                                               << int(LoadKind::Screen) << false;
        // The invert column is true exactly where the options contain --invert, so the reference
        // picture is inverted to match.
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
        // Every data row writes to array.txt, so each row overwrites the previous row's text.
        const QString text = arrayText(fixture, options, "array.txt");
        QVERIFY(!text.isEmpty());
        const ConvertRun r = runConvert({"show", text, "--output", path("x.pbm")});
        QCOMPARE(r.exitCode, 0);
        // With --output the picture goes to the file, so standard output must stay empty.
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readAll(path("x.pbm")), pbmOf(loaded(fixture, static_cast<LoadKind>(kind), invert)));
    }

    // A PNG, and the font sheet of a converted font.
    void fontThenShowPng()
    {
        // --offset 65 starts the table at 'A', which the summary below confirms as "from 65 (41
        // hex)".
        QVERIFY(runConvert({"font", "--offset", "65", "--output", path("tiny.c"), kFonts + "01_mC_Tiny3x5.c"}).exitCode == 0);
        const ConvertRun r = runConvert({"show", "--output", path("tiny.png"), path("tiny.c")});
        QCOMPARE(r.exitCode, 0);
        // Without --quiet, show writes a one-line summary of the table on standard error.
        QCOMPARE(r.err, QString("font table, 96 characters from 65 (41 hex), variable-width up to 3 x 5\n"));
        // Only the eight-byte PNG signature is checked, not the pixels.
        QVERIFY(readAll(path("tiny.png")).startsWith("\x89PNG\r\n\x1A\n"));
        // --quiet says nothing.
        QCOMPARE(runConvert({"show", "--quiet", "--output", path("tiny.pbm"), path("tiny.c")}).err, QString());
        const QByteArray plain = readAll(path("tiny.pbm"));
        // P4 is the binary PBM header; the next line holds "width height".
        QVERIFY(plain.startsWith("P4\n"));
        // --scale 3: three times as wide and high.
        QCOMPARE(runConvert({"show", "-q", "--scale", "3", "--output", path("tiny3.pbm"), path("tiny.c")}).exitCode, 0);
        const QList<QByteArray> size = plain.split('\n').value(1).split(' ');
        QCOMPARE(readAll(path("tiny3.pbm")).split('\n').value(1),
                 QByteArray::number(3 * size.value(0).toInt()) + " " + QByteArray::number(3 * size.value(1).toInt()));
    }

    // --text: the text in the table's glyphs on a screen, each at its
    // width with one blank column between; characters the table lacks are
    // left out and text past the screen is cut off, each with a warning
    // (--quiet too).
    void sampleText()
    {
        QVERIFY(writeAll(path("bars.c"), kBarsTable));
        // The expected 8 x 10 screen: A takes columns 0 to 2, column 3 is the one blank column,
        // and B is column 4. The text is therefore 5 wide, and columns 5 to 7 stay blank.
        OneBitPicture expected(8, 10);
        // Column 0 of A and the single column of B are inked from row 0 to row 9.
        for (int y = 0; y < 10; ++y) {
            expected.setInk(0, y, true);
            expected.setInk(4, y, true);
        }
        // The top and bottom rows of A's other two columns.
        for (const int x : {1, 2})
            for (const int y : {0, 9})
                expected.setInk(x, y, true);
        // The screen is exactly 8 x 10, so the written picture is the whole screen with nothing
        // cut off.
        const ConvertRun r = runConvert({"show", "--text", "AB", "--screen", "8x10", "--output", path("ab.pbm"),
                                         path("bars.c")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString("font table, 2 characters from 65 (41 hex), variable-width up to 3 x 10; "
                                "the text on a 8 x 10 screen\n"));
        QCOMPARE(readAll(path("ab.pbm")), pbmOf(expected));

        // The default screen, on the terminal.
        const ConvertRun terminal = runConvert({"show", "--text", "AB", path("bars.c")});
        QCOMPARE(terminal.exitCode, 0);
        // The default screen is 128 x 64. The text sits at the top-left corner and the rest is
        // blank.
        OneBitPicture screen(128, 64);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x)
                screen.setInk(x, y, expected.isInk(x, y));
        QCOMPARE(terminal.out, bytesOf(toHalfBlocks(screen, false)));

        // The space and 'b' are left out, which leaves A, B, A: 3 + 1 + 1 + 1 + 3 = 9 columns.
        // That is the "9 x 10" of the warning, and it does not fit the 6-wide screen. The warnings
        // still appear with -q, and the exit status stays 0.
        const ConvertRun faulty = runConvert({"show", "-q", "--text", "A b BA", "--screen", "6x10", "--output",
                                              path("cut.pbm"), path("bars.c")});
        QCOMPARE(faulty.exitCode, 0);
        QCOMPARE(faulty.err, QString("warning: the table has no glyph for \" \" (20), \"b\" (62); left out\n"
                                     "warning: the text (9 x 10) runs past the 6 x 10 screen and is cut off at its "
                                     "edge\n"));

        // An array text has no glyphs.
        const QString text = arrayText("size_8x8_frame_1bpp.bmp", {"--area"}, "frame.txt");
        const ConvertRun array = runConvert({"show", "--text", "AB", text});
        // Exit 1 refuses this file, unlike the exit 2 of the usage errors below.
        QCOMPARE(array.exitCode, 1);
        QCOMPARE(array.err, namedLines(text, "--text draws with a font table, not an array text (8x8 area, normal "
                                             "mikroPascal array of 8 items)"));
        QVERIFY(array.out.isEmpty());
    }

    // --text in the table's code page: the page the table states in its
    // comment, or --code-page; a character the page cannot hold is named in
    // a warning and left out, never drawn as the character of its code in
    // another page.
    void sampleTextCodePage()
    {
        // The glyphs of bars.c at E8 and E9: č and é in Windows-1250, è and é
        // in Windows-1252.
        const QByteArray glyphs = QByteArray(kBarsTable)
                                      .replace("0x06, 0x41", "0x06, 0xE8")
                                      .replace("char A", "char num 232")
                                      .replace("char B", "char num 233");
        // The first line states code page 1250, which show reads as the page the table states.
        QVERIFY(writeAll(path("bars1250.c"), "//Drawn by korvex-convert typeface from Bars, 10 pixels high, code page "
                                             "1250\r\n\r\n" + glyphs));
        QVERIFY(writeAll(path("bars.c"), kBarsTable));
        // The reference picture comes from the unmodified table. Only the codes were moved, not
        // the glyph bits, so every text that maps to the two glyphs must match it.
        QCOMPARE(runConvert({"show", "--text", "AB", "--screen", "8x10", "--output", path("ab.pbm"), path("bars.c")})
                     .exitCode,
                 0);
        const QByteArray ab = readAll(path("ab.pbm"));

        // In code page 1250, č and é are E8 and E9, the table's only codes, so the drawing equals
        // AB's.
        const ConvertRun stated = runConvert({"show", "--text", QString::fromUtf8("čé"), "--screen", "8x10",
                                              "--output", path("stated.pbm"), path("bars1250.c")});
        QCOMPARE(stated.exitCode, 0);
        QCOMPARE(stated.err, QString("font table, 2 characters from 232 (E8 hex), variable-width up to 3 x 10; the "
                                     "text on a 8 x 10 screen in code page 1250, as the table states\n"));
        QCOMPARE(readAll(path("stated.pbm")), ab);

        // è is E8 in Windows-1252, but the table's page has no code for it.
        const ConvertRun outside = runConvert({"show", "-q", "--text", QString::fromUtf8("èčé"), "--screen", "8x10",
                                               "--output", path("outside.pbm"), path("bars1250.c")});
        QCOMPARE(outside.exitCode, 0);
        QCOMPARE(outside.err, QString::fromUtf8("warning: code page 1250 has no code for \"è\" (U+00E8); left out\n"));
        QCOMPARE(readAll(path("outside.pbm")), ab);

        // --code-page reads the codes in another page, and says that it
        // differs from the table's.
        const ConvertRun given = runConvert({"show", "-q", "--text", QString::fromUtf8("èé"), "--code-page", "1252",
                                             "--screen", "8x10", "--output", path("given.pbm"), path("bars1250.c")});
        QCOMPARE(given.exitCode, 0);
        QCOMPARE(given.err, QString("warning: the table states code page 1250; the text is looked up in code page "
                                    "1252\n"));
        QCOMPARE(readAll(path("given.pbm")), ab);

        // A table without a statement is read in Windows-1252.
        QVERIFY(writeAll(path("bars1252.c"), glyphs));
        const ConvertRun unstated = runConvert({"show", "--text", QString::fromUtf8("èé"), "--screen", "8x10",
                                                "--output", path("unstated.pbm"), path("bars1252.c")});
        QCOMPARE(unstated.err, QString("font table, 2 characters from 232 (E8 hex), variable-width up to 3 x 10; the "
                                       "text on a 8 x 10 screen\n"));
        QCOMPARE(readAll(path("unstated.pbm")), ab);
    }

    // A table that korvex-convert typeface draws in a code page shows Czech
    // and Russian text in it without a word.
    void sampleTextOfTypeface_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("1250") << "1250" << QString::fromUtf8("Příliš žluťoučký kůň");
        QTest::newRow("1251") << "1251" << QString::fromUtf8("Съешь же ещё этих");
    }

    // Runs only where the DejaVu font is at this fixed path; otherwise the row is skipped, not
    // failed.
    void sampleTextOfTypeface()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
        if (!QFile::exists(font))
            QSKIP("DejaVu Sans Mono is not installed");
        const QString table = path("dejavu" + page + ".c");
        // The range 32-255 covers every one-byte code above the control codes, so every character
        // of the page's text should have a glyph.
        const ConvertRun made = runConvert({"typeface", font, "--size", "12", "--range", "32-255", "--code-page", page,
                                            "--dialect", "c", "--output", table});
        QCOMPARE(made.exitCode, 0);
        // 240 is the widest screen the option accepts (see the usage errors), giving the sentence
        // the most room.
        const ConvertRun r = runConvert({"show", "--text", text, "--screen", "240x16", "--output", path("t.pbm"), table});
        QCOMPARE(r.exitCode, 0);
        // No warning means no character was missing or cut off. The ending proves the page came
        // from the statement that typeface wrote into the table.
        QVERIFY2(!r.err.contains("warning"), qPrintable(r.err));
        QVERIFY2(r.err.endsWith("in code page " + page + ", as the table states\n"), qPrintable(r.err));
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
        // Each pixel row pair becomes one line of half-block characters on standard output.
        QCOMPARE(plain.out, bytesOf(toHalfBlocks(frame, false)));
        // For an array text, the summary describes the array on standard error.
        QCOMPARE(plain.err, QString("8x8 area, normal mikroPascal array of 8 items\n"));
        QCOMPARE(runConvert({"show", "--invert", text}).out, bytesOf(toHalfBlocks(frame, true)));

        // The same text is fed as standard input, with "-" as the file name, and must draw the
        // same as the file.
        QProcess p;
        p.setStandardInputFile(text);
        p.start(kConvertProgram, {"show", "-"});
        // waitForFinished returns false after 60 seconds, which fails the test instead of hanging.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), bytesOf(toHalfBlocks(frame, false)));
    }

    // Several files one after another under their names; a refused one says
    // why on standard error and makes the exit status 1, the others are drawn.
    void severalFiles()
    {
        const QString good = arrayText("size_1x1_black_24bpp.bmp", {"--icon"}, "dot.txt");
        // It declares 4 items but ends after 2 with no closing brace, so show refuses it.
        QVERIFY(writeAll(path("cut.txt"), "const char x [4] = {\r\n    0x01,0x02,"));
        // The good file is listed twice, with the broken one between, to show that drawing resumes
        // after a refusal.
        const ConvertRun r = runConvert({"show", good, path("cut.txt"), good});
        QCOMPARE(r.exitCode, 1);
        const QByteArray dot = bytesOf(toHalfBlocks(loaded("size_1x1_black_24bpp.bmp", LoadKind::Icon, false), false));
        // Each drawn file gets a "==> name <==" header, and a blank line separates the drawings.
        // The refused file adds nothing to standard output.
        QCOMPARE(r.out, "==> " + good.toUtf8() + " <==\n" + dot + "\n==> " + good.toUtf8() + " <==\n" + dot);
        // contains, not equality: standard error may hold more lines than this one.
        QVERIFY2(r.err.contains(path("cut.txt") + ": declared 4 items, found 2: the text ends before the closing \"}\"\n"),
                 qPrintable(r.err));
    }

    // The frames of an animation in one text, in each dialect: drawn one
    // under another, each where its message line says, or the one --array
    // names (without regard to case where the dialect's compiler ignores it).
    void severalArrays_data()
    {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drawn"); // the array --array draws, or empty when refused
        // Four rows per dialect: all arrays, an exact --array name, a name in another case (drawn
        // only where the dialect ignores case), and a bare prefix, which matches nothing.
        for (const DialectTraits& d : kDialects) {
            const QString value = QString::fromLatin1(d.optionName);
            QTest::addRow("%s, all", d.optionName.data()) << value << QString() << QString();
            QTest::addRow("%s, --array hit", d.optionName.data()) << value << "disposal_none_gif_1" << "1";
            QTest::addRow("%s, --array in other case", d.optionName.data())
                << value << "DISPOSAL_None_gif_2" << (d.namesIgnoreCase ? "2" : "");
            QTest::addRow("%s, --array miss", d.optionName.data()) << value << "disposal_none_gif" << "";
        }
    }

    void severalArrays()
    {
        QFETCH(QString, dialect);
        QFETCH(QString, name);
        QFETCH(QString, drawn);
        const DialectTraits* traits = nullptr;
        // The loop keeps the last dialect whose option name equals the row's; no match leaves
        // nullptr, and QVERIFY fails on it.
        for (const DialectTraits& d : kDialects)
            traits = QString::fromLatin1(d.optionName) == dialect ? &d : traits;
        QVERIFY(traits);
        const QString all = path("frames-" + dialect + ".txt");
        // Without --frames, all three frames go into one text as separate arrays.
        QCOMPARE(runConvert({"bitmap", "--icon", "--dialect", dialect, kAnimation, "--output", all}).exitCode, 0);
        // Each frame alone, written and drawn as a still picture is.
        QList<QByteArray> frames;
        for (int i = 0; i < 3; ++i) {
            const QString one = path("frame" + QString::number(i) + ".txt");
            QCOMPARE(runConvert({"bitmap", "--icon", "--dialect", dialect, "--frames", QString::number(i), kAnimation,
                                 "--output", one}).exitCode, 0);
            QCOMPARE(runConvert({"show", one, "--output", path("frame.pbm")}).exitCode, 0);
            // The "P4\n16 8\n" header is cut off, leaving only pixel bytes. A 16-pixel row packs
            // into 2 bytes, so 8 rows give 16 bytes.
            frames.append(readAll(path("frame.pbm")).mid(QByteArray("P4\n16 8\n").size()));
            QCOMPARE(frames.last().size(), 2 * 8);
        }
        // describe starts with ", ". replace(0, 1, ":") turns it into ": 16x8 icon...", and mid(1)
        // leaves " 16x8 icon..." after an explicit ":". Both forms yield "name: 16x8 icon...".
        const QString describe = QString(", 16x8 icon, normal %1 array of 16 items\n").arg(traits->name.data());
        if (name.isEmpty()) {
            const ConvertRun r = runConvert({"show", all, "--output", path("all.pbm")});
            QCOMPARE(r.exitCode, 0);
            // Zero bytes are white in PBM, so each gap row is 2 blank bytes. The height is 3 * 8 +
            // 2 * kArrayGap, and the expected message "8 blank rows apart: 16x40" fixes that at 24
            // + 16 = 40.
            const QByteArray gap(2 * kArrayGap, '\0');
            QCOMPARE(readAll(path("all.pbm")), "P4\n16 " + QByteArray::number(24 + 2 * kArrayGap) + "\n" + frames[0]
                         + gap + frames[1] + gap + frames[2]);
            // Frame i starts at row i * (8 + kArrayGap), which gives 0, 16 and 32 with the 8-row
            // gap.
            QString places;
            for (int i = 0; i < 3; ++i)
                places += QString("disposal_none_gif_%1 at row %2").arg(i).arg(i * (8 + kArrayGap))
                    + QString(describe).replace(0, 1, ":");
            QCOMPARE(r.err, QString("3 arrays one under another, 8 blank rows apart: 16x40 in all\n") + places);
            return;
        }
        // With --array, only the named array is drawn, as a still 16 x 8 picture.
        const ConvertRun r = runConvert({"show", all, "--array", name, "--output", path("one.pbm")});
        if (drawn.isEmpty()) {
            QCOMPARE(r.exitCode, 1);
            // A refusal names its file, as in a batch.
            QCOMPARE(r.err, all + ": no array named '" + name + "'" + (traits->namesIgnoreCase ? " (in any case)" : "")
                         + "; the text's arrays are disposal_none_gif_0, disposal_none_gif_1, disposal_none_gif_2\n");
            return;
        }
        QCOMPARE(r.exitCode, 0);
        // drawn holds the frame number, so it picks the matching still frame's bytes.
        QCOMPARE(readAll(path("one.pbm")), "P4\n16 8\n" + frames[drawn.toInt()]);
        QCOMPARE(r.err, "disposal_none_gif_" + drawn + ":" + QString(describe).mid(1));
    }

    // A refused text writes nothing: an old output stays as it was.
    void refusalKeepsOutput()
    {
        // A stale output file whose content must survive the refusal unchanged.
        QVERIFY(writeAll(path("old.pbm"), "old"));
        QVERIFY(writeAll(path("notes.txt"), "just some notes\n"));
        const ConvertRun r = runConvert({"show", "--output", path("old.pbm"), path("notes.txt")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(path("notes.txt") + ": not an array text or a Korvex font table"), qPrintable(r.err));
        QCOMPARE(readAll(path("old.pbm")), QByteArray("old"));
        // A folder that does not exist: not written, and said so.
        const QString text = arrayText("size_8x8_frame_1bpp.bmp", {"--icon"}, "icon.txt");
        // The folder "missing" is never created, so writing fails with exit 1 and a "cannot write"
        // message naming the path.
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
        QTest::addRow("standard input twice") << QStringList{"show", "-", "-"}
                                              << "standard input (-) can be read only once";
        QTest::addRow("screen without text") << QStringList{"show", "--screen", "128x64", "a.txt"}
                                             << "--screen is the screen for --text";
        QTest::addRow("columns with text") << QStringList{"show", "--text", "A", "--columns", "4", "a.txt"}
                                           << "--columns is for a font sheet; --text draws a screen";
        QTest::addRow("screen too wide") << QStringList{"show", "--text", "A", "--screen", "241x64", "a.txt"}
                                         << "--screen takes WxH, W from 1 to 240 and H from 1 to 128, not '241x64'";
        QTest::addRow("screen of no pixels") << QStringList{"show", "--text", "A", "--screen", "128x0", "a.txt"}
                                             << "--screen takes WxH, W from 1 to 240 and H from 1 to 128, not '128x0'";
        QTest::addRow("code page without text") << QStringList{"show", "--code-page", "1250", "a.txt"}
                                                << "--code-page is the code page of --text";
        QTest::addRow("unknown code page") << QStringList{"show", "--text", "A", "--code-page", "437", "a.txt"}
                                           << "--code-page takes 1252, 1250, 1251, latin-1 or unicode, not '437'";
        // --text comes last, so no value follows it.
        QTest::addRow("text without value") << QStringList{"show", "a.txt", "--text"}
                                            << "option --text needs a value";
        QTest::addRow("array of no name") << QStringList{"show", "--array", "", "a.txt"}
                                          << "--array needs the name of an array";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Runs in the temporary folder, where a.txt and b.txt do not exist. Each usage error is
        // still reported with exit 2, before any file is opened.
        const ConvertRun r = runConvert(args, dir_.path());
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, "korvex-convert: " + message + "\nTry 'korvex-convert --help'.\n");
    }

    // The input is never written over, however it is named.
    void outputIsInput()
    {
        QVERIFY(writeAll(path("same.pbm"), "const char x [1] = {0x01};"));
        // "./same.pbm", taken relative to the working folder, names the same file as the absolute
        // input path, and show refuses it as a usage error.
        const ConvertRun r = runConvert({"show", "--output", "./same.pbm", path("same.pbm")}, dir_.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("is the input"));
        // The input, itself a valid array text, must come through byte for byte.
        QCOMPARE(readAll(path("same.pbm")), QByteArray("const char x [1] = {0x01};"));
    }

    void help()
    {
        const ConvertRun r = runConvert({"show", "--help"});
        QCOMPARE(r.exitCode, 0);
        // Help goes to standard output with exit status 0, unlike the usage errors on standard
        // error.
        QVERIFY(r.out.startsWith("Usage: korvex-convert show"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliShow)
#include "tst_cli_show.moc"
