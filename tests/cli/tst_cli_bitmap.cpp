// korvex-convert bitmap, run as a program.

#include "tests/support/convertprocess.h"
#include "tests/support/testbitmaps.h"
#include "tests/support/bytes.h"

#include "bitmapconv/onebitpicture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korvex;
using namespace korvex::test;

namespace {

using Run = ConvertRun;

// Every call goes through the bitmap subcommand, so tests list only its options and files.
// workingDir is handed on to runConvert; the transform and option-name tests pass the temporary
// folder so that a relative name such as ell.bmp reaches the program, and its messages, exactly as
// typed.
Run run(const QStringList& args, const QString& workingDir = {})
{
    return runConvert(QStringList{"bitmap"} + args, workingDir);
}

// Both fixture folders end in a slash, so a fixture's name can be appended directly, as in kBmp +
// "size_8x8_frame_1bpp.bmp".
const QString kBmp = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
const QString kGif = QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/");
// The dash rule that opens and closes each comment block; commentBlock puts the dialect's comment
// sign in front of it, which is why the rule itself starts with a space.
const QString kRule = QStringLiteral(" ------------------------------------------------------");

// The saved array text: CR LF after every line, the last one too.
QByteArray saved(const QStringList& lines)
{
    // Example: {"a", "b"} becomes a CR LF b CR LF. toLatin1 gives the same one-byte-per-character
    // text the program writes, which eightBitText relies on when it expects the byte FC for ü.
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

QStringList commentBlock(const QString& comment, const QString& secondLine)
{
    // Five entries: rule, kind-and-size line, credit line, rule, and an empty string. Once saved()
    // joins them, that empty entry becomes the blank line between the block and the declaration,
    // so the declaration is the sixth line (index 5). Callers pass a double slash for Pascal and C
    // and an apostrophe for Basic.
    return {comment + kRule, comment + secondLine, comment + " Prepared by Picto2Hex", comment + kRule, ""};
}

// The 128 x 64 screen whose every pixel is ink, as a 1-bit file.
QByteArray allBlackScreen()
{
    // A new picture holds only paper; the transform test draws its L on one in the same way.
    // Inverting turns all 128 x 64 = 8192 pixels to ink.
    OneBitPicture p(128, 64);
    p.invert();
    return bytesOf(oneBitFile(p));
}

// A binary PPM (P6, maxval 255) as a picture under the pure-white rule: every
// pixel that is not pure white is ink.
OneBitPicture pictureOfPpm(const QByteArray& ppm)
{
    // Only the first 64 bytes are used for the header. simplified() folds the whitespace between
    // P6, width, height and maxval into single spaces, so head[1] and head[2] are the width and
    // height. A shorter head, or one that is not P6, yields a default-constructed picture.
    const QList<QByteArray> head = ppm.left(64).simplified().split(' ');
    if (head.size() < 4 || head[0] != "P6")
        return {};
    const int width = head[1].toInt();
    const int height = head[2].toInt();
    // The pixel data is located from the end of the file rather than after the parsed header:
    // three bytes per pixel. For example, a 16 x 8 frame's pixels start 3 * 16 * 8 = 384 bytes
    // before the end.
    const qsizetype start = ppm.size() - qsizetype{3} * width * height;
    OneBitPicture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row-major offset: the pixel at x = 2, y = 1 of a 16-wide frame is 3 * (16 + 2) = 54
            // bytes after start.
            const qsizetype at = start + 3 * (qsizetype{y} * width + x);
            // Only an exact FF FF FF triple stays paper. Any other colour, near-white included,
            // becomes ink. The explicit length of 3 keeps the literal's bytes from being cut at a
            // terminator.
            picture.setInk(x, y, ppm.mid(at, 3) != QByteArray("\xFF\xFF\xFF", 3));
        }
    return picture;
}

// The lines of an array text from its declaration on, CR LF ends dropped.
QList<QByteArray> arrayLines(const QByteArray& text, const QByteArray& declarationStart)
{
    // Searching for the start of the declaration skips the comment block above it. That block
    // differs between a still picture and a numbered frame, so only the array itself is compared.
    const qsizetype at = text.indexOf(declarationStart);
    if (at < 0)
        return {};
    // The slice runs through the ");" that closes a mikroPascal array (end + 2 takes in both
    // characters). Both sides of each comparison in framesAsTheBrowserShowsThem come through this
    // same split, so their line ends agree.
    const qsizetype end = text.indexOf(");", at);
    return text.mid(at, end + 2 - at).split('\n');
}

} // namespace

// QTest runs the private slots in declaration order, starting with initTestCase. Each data-driven
// slot runs once for each row of its _data twin. dir_ is one temporary folder shared by every
// slot, so files put there earlier (frame.bmp, logo.bmp, FRAME.bmp) are still there for the later
// slots.
class TestCliBitmap : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Returns the full path, or an empty string when writeAll fails. That is why every caller
    // wraps the result in a QVERIFY on isEmpty before using it.
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        return writeAll(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        // A temporary folder that could not be created would make every put fail, so the whole run
        // stops here.
        QVERIFY(dir_.isValid());
        // The converter must exist before any slot tries to start it as a process.
        QVERIFY(QFile::exists(kConvertProgram));
        // The worked examples' pictures under the names the texts show.
        QVERIFY(!put("frame.bmp", readAll(kBmp + "size_8x8_frame_1bpp.bmp")).isEmpty());
        QVERIFY(!put("logo.bmp", readAll(kBmp + "size_40x8_packed_example_1bpp.bmp")).isEmpty());
        QVERIFY(!put("white.bmp", readAll(kBmp + "size_128x64_allwhite_24bpp.bmp")).isEmpty());
        // No file holds the all-ink screen, so it is built in memory and saved as a 1-bit file.
        QVERIFY(!put("black.bmp", allBlackScreen()).isEmpty());
    }

    // Each worked example, byte for byte on standard output, with its
    // messages on standard error.
    void workedExamples_data()
    {
        // out is the exact bytes of standard output, CR LF line ends included. err is the whole of
        // standard error, with a bare LF after each message line.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");

        const QString frame = dir_.filePath("frame.bmp");
        const QString logo = dir_.filePath("logo.bmp");
        // Without --dialect the output matches the pascal row below byte for byte, and the closing
        // message names mP.
        QTest::newRow("frame area, default dialect")
            << QStringList{"--area", frame}
            << saved(commentBlock("//", " GLCD area name: frame.bmp  8x8") +
                     QStringList{"const frame_bmp: array [8] of byte = (", "    $FF,$81,$85,$89,$91,$A1,$81,$FF);"})
            << "frame.bmp  8x8\nConverted to mP array of 8 bytes\n";
        QTest::newRow("frame area, pascal")
            << QStringList{"--area", "--dialect", "pascal", frame}
            << saved(commentBlock("//", " GLCD area name: frame.bmp  8x8") +
                     QStringList{"const frame_bmp: array [8] of byte = (", "    $FF,$81,$85,$89,$91,$A1,$81,$FF);"})
            << "frame.bmp  8x8\nConverted to mP array of 8 bytes\n";
        // Both --dialect=basic and --dialect basic are accepted. The Basic text has no semicolon
        // after the closing parenthesis, and its comment sign is an apostrophe.
        QTest::newRow("frame area, basic")
            << QStringList{"--dialect=basic", "--area", frame}
            << saved(commentBlock("'", " GLCD area name: frame.bmp  8x8") +
                     QStringList{"const frame_bmp as byte [8] = (", "    $FF,$81,$85,$89,$91,$A1,$81,$FF)"})
            << "frame.bmp  8x8\nConverted to mB array of 8 bytes\n";
        // C writes braces and 0x-prefixed values where Pascal and Basic write parentheses and a
        // dollar prefix.
        QTest::newRow("frame area, c")
            << QStringList{"--area", "--dialect", "c", frame}
            << saved(commentBlock("//", " GLCD area name: frame.bmp  8x8") +
                     QStringList{"const char frame_bmp [8] = {", "    0xFF,0x81,0x85,0x89,0x91,0xA1,0x81,0xFF};"})
            << "frame.bmp  8x8\nConverted to mC array of 8 bytes\n";
        // For this 8 x 8 picture the icon texts differ from the area texts only in the word after
        // GLCD.
        QTest::newRow("frame icon, pascal")
            << QStringList{"--icon", frame}
            << saved(commentBlock("//", " GLCD icon name: frame.bmp  8x8") +
                     QStringList{"const frame_bmp: array [8] of byte = (", "    $FF,$81,$85,$89,$91,$A1,$81,$FF);"})
            << "frame.bmp  8x8\nConverted to mP array of 8 bytes\n";
        QTest::newRow("frame icon, basic")
            << QStringList{"--icon", "--dialect", "basic", frame}
            << saved(commentBlock("'", " GLCD icon name: frame.bmp  8x8") +
                     QStringList{"const frame_bmp as byte [8] = (", "    $FF,$81,$85,$89,$91,$A1,$81,$FF)"})
            << "frame.bmp  8x8\nConverted to mB array of 8 bytes\n";
        QTest::newRow("frame icon, c")
            << QStringList{"--icon", "--dialect", "c", frame}
            << saved(commentBlock("//", " GLCD icon name: frame.bmp  8x8") +
                     QStringList{"const char frame_bmp [8] = {", "    0xFF,0x81,0x85,0x89,0x91,0xA1,0x81,0xFF};"})
            << "frame.bmp  8x8\nConverted to mC array of 8 bytes\n";
        // Every expected byte is the frame's byte with all bits flipped, for example $81 becomes
        // $7E and $FF becomes $00.
        QTest::newRow("frame area inverted")
            << QStringList{"--area", "--invert", frame}
            << saved(commentBlock("//", " GLCD area name: frame.bmp  8x8") +
                     QStringList{"const frame_bmp: array [8] of byte = (", "    $00,$7E,$7A,$76,$6E,$5E,$7E,$00);"})
            << "frame.bmp  8x8\nConverted to mP array of 8 bytes\n";
        // --packed adds _packed to the array name. The 40 x 8 logo, 40 bytes unpacked in the batch
        // test, comes out as 18. Rows hold 16 values, so 18 bytes take two rows.
        QTest::newRow("logo packed, pascal")
            << QStringList{"--area", "--packed", logo}
            << saved(commentBlock("//", " GLCD area name: logo.bmp  40x8") +
                     QStringList{"const logo_bmp_packed: array [18] of byte = (",
                                 "    $FE,$FE,$14,$00,$FF,$81,$81,$81,$FE,$04,$7E,$00,$00,$3C,$18,$FE,",
                                 "    $08,$00);"})
            << "logo.bmp  40x8\nConverted to mP array of 18 bytes\n";
        QTest::newRow("logo packed, c")
            << QStringList{"--packed", "--area", "--dialect", "c", logo}
            << saved(commentBlock("//", " GLCD area name: logo.bmp  40x8") +
                     QStringList{"const char logo_bmp_packed [18] = {",
                                 "    0xFE,0xFE,0x14,0x00,0xFF,0x81,0x81,0x81,0xFE,0x04,0x7E,0x00,0x00,0x3C,0x18,0xFE,",
                                 "    0x08,0x00};"})
            << "logo.bmp  40x8\nConverted to mC array of 18 bytes\n";
        QTest::newRow("logo packed, basic")
            << QStringList{"--packed", "--area", "--dialect", "basic", logo}
            << saved(commentBlock("'", " GLCD area name: logo.bmp  40x8") +
                     QStringList{"const logo_bmp_packed as byte [18] = (",
                                 "    $FE,$FE,$14,$00,$FF,$81,$81,$81,$FE,$04,$7E,$00,$00,$3C,$18,$FE,",
                                 "    $08,$00)"})
            << "logo.bmp  40x8\nConverted to mB array of 18 bytes\n";
        // Both full screens pack to 16 bytes. The all-white one comes from a fixture; the
        // all-black one is the picture built in memory by initTestCase.
        QTest::newRow("all-white screen packed")
            << QStringList{"--screen", "--packed", dir_.filePath("white.bmp")}
            << saved(commentBlock("//", " GLCD screen name: white.bmp  128x64") +
                     QStringList{"const white_bmp_packed: array [16] of byte = (",
                                 "    $FF,$FF,$FF,$00,$FF,$FF,$00,$FF,$FF,$00,$FF,$FF,$00,$FF,$04,$00);"})
            << "white.bmp  128x64\nConverted to mP array of 16 bytes\n";
        QTest::newRow("all-black screen packed")
            << QStringList{"--screen", "--packed", dir_.filePath("black.bmp")}
            << saved(commentBlock("//", " GLCD screen name: black.bmp  128x64") +
                     QStringList{"const black_bmp_packed: array [16] of byte = (",
                                 "    $FE,$FE,$FF,$FF,$FE,$FF,$FF,$FE,$FF,$FF,$FE,$FF,$FF,$FE,$04,$FF);"})
            << "black.bmp  128x64\nConverted to mP array of 16 bytes\n";
        // A still GIF, read by its signature, like any picture.
        QTest::newRow("GIF area")
            << QStringList{"--area", kGif + "valid/two-colours-1-bit-table.gif"}
            << saved(commentBlock("//", " GLCD area name: two-colours-1-bit-table.gif  10x8") +
                     QStringList{"const two_colours_1_bit_table_gif: array [10] of byte = (",
                                 "    $AA,$1F,$B2,$93,$3E,$55,$E0,$4D,$6C,$C1);"})
            << "two-colours-1-bit-table.gif  10x8\nConverted to mP array of 10 bytes\n";
    }

    void workedExamples()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);
        // Standard error is compared before the exit code, so a failing row shows the program's
        // own message first.
        const Run r = run(args);
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
    }

    // A 128 x 64 screen unpacked is 1024 bytes. At 16 per row that is exactly 64 rows, so the last
    // row is full and also carries the closing.
    void normalScreenOfFullRows()
    {
        // 1024 bytes: 64 full rows, the last with the closing, and nothing after it.
        const Run r = run({"--screen", dir_.filePath("white.bmp")});
        QCOMPARE(r.exitCode, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        // After splitting on LF: five lines of comment block and blank line, the declaration, 64
        // data rows, and one empty piece after the final CR LF.
        QCOMPARE(lines.size(), 6 + 64 + 1);
        QCOMPARE(lines[5], QByteArray("const white_bmp: array [1024] of byte = (\r"));
        // Indexes 6 to 69 are the data rows. The last row has fifteen "$00," then "$00);" and the
        // CR left by the split.
        QCOMPARE(lines[69], QByteArray("    ") + QByteArray("$00,").repeated(15) + "$00);\r");
        // Nothing follows the closing line except its own CR LF.
        QVERIFY(lines[70].isEmpty());
    }

    // Refusals and unreadable files: the message, exit 1, nothing written.
    void refusals_data()
    {
        // err holds the message without the file prefix; refusals() adds the prefix through
        // namedLines.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");

        // The second line of each refusal repeats the picture's size and the rule it broke, here
        // the allowed screen widths and heights.
        QTest::newRow("8x8 as screen") << QStringList{"--screen", kBmp + "size_8x8_frame_1bpp.bmp"}
                                       << "Doesn't look like GLCD screen :(\nthe picture is 8 x 8; a screen is 102, 128, 160 or 240 wide and 8, 16, ... 128 high\n";
        QTest::newRow("too big") << QStringList{"--area", kBmp + "size_300x60_8bpp.bmp"}
                                 << "Bitmap size is too big!\nthe picture is 300 x 60; an area is 1 to 240 wide and 8, 16, ... 128 high\n";
        QTest::newRow("icon too big") << QStringList{"--icon", kBmp + "size_241x8_1bpp.bmp"}
                                      << "Icon size is too big!\nthe picture is 241 x 8; an icon is 1 to 240 wide and 1 to 128 high\n";
        // 200 is within the width limit, but 12 rows is not a multiple of 8, so the picture is
        // refused as an area.
        QTest::newRow("12 rows as area") << QStringList{"--area", kBmp + "size_200x12_topdown_24bpp.bmp"}
                                         << "Doesn't qualify as area :(\nthe picture is 200 x 12; an area is 1 to 240 wide and 8, 16, ... 128 high\n";
        // A header that declares no rows is refused on the icon rule, not treated as an unreadable
        // file.
        QTest::newRow("icon without pixels") << QStringList{"--icon", kBmp + "absurd_height_0.bmp"}
                                             << "Doesn't qualify as icon :(\nthe picture is 128 x 0; an icon is 1 to 240 wide and 1 to 128 high\n";
        // RLE8 and an empty file share the first line; the second line gives the reason.
        QTest::newRow("RLE8") << QStringList{"--screen", kBmp + "rle8_128x64.bmp"}
                              << "Device dependent bitmap!\nit uses RLE8 compression; save it as an uncompressed .bmp\n";
        QTest::newRow("empty file") << QStringList{"--icon", kBmp + "bad_empty.bmp"}
                                    << "Device dependent bitmap!\nthe file is empty\n";
        // Content that is not a BMP, PNG or GIF is refused, even though the name ends in .bmp.
        QTest::newRow("text file") << QStringList{"--icon", kBmp + "bad_text_file.bmp"}
                                   << "Error reading file!\nthis is a text file, not a .bmp, PNG or GIF picture\n";
        QTest::newRow("GIF cut short") << QStringList{"--icon", kGif + "damaged/cut-in-image-data.gif"}
                                       << "Error reading file!\nthe file is cut short (image 1)\n";
        QTest::newRow("GIF with an undefined LZW code")
            << QStringList{"--icon", kGif + "damaged/lzw-bad-code.gif"}
            << "Error reading file!\nan image's LZW data holds a code that is not defined yet (image 1)\n";
        // Refused as cut short: the message sets the size the headers call for beside the 94 bytes
        // the file actually holds.
        QTest::newRow("huge claim") << QStringList{"--icon", kBmp + "absurd_height_2147483647.bmp"}
                                    << "Error reading file!\nthe file is cut short: its headers call for 8589934650 "
                                       "bytes, the file has 94\n";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run r = run(args);
        // In every row the file is the last argument, and refusal messages carry that file's name,
        // so the expected text is built from it.
        QCOMPARE(r.err, namedLines(args.last(), err));
        QCOMPARE(r.exitCode, 1);
        // A refusal writes no partial array to standard output.
        QVERIFY(r.out.isEmpty());
    }

    // --rotate, --flip and --fit act before the load rules, which judge the
    // picture at its new size. The picture: a 3 x 10 L (its left column and
    // bottom row ink).
    void transforms_data()
    {
        // An empty lastRow means the output is not examined, which is what a refused row needs.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("lastRow");
        QTest::addColumn<QString>("err");

        // The byte counts below agree with one byte per column for each band of up to 8 rows: 3 x
        // 10 needs 3 x 2 = 6, and 10 x 3 needs 10 x 1 = 10.
        const QString done = QStringLiteral("Converted to mP array of %1 bytes\n");
        QTest::newRow("unchanged") << QStringList{"--icon"} << 0 << QByteArray("    $FF,$03,$00,$02,$00,$02);")
                                   << "ell.bmp  3x10\n" + done.arg(6);
        // A quarter turn swaps the sides, 3 x 10 becoming 10 x 3. The name line in the message
        // reports the turned size.
        QTest::newRow("rotate 90: the left column becomes the top row")
            << QStringList{"--icon", "--rotate", "90"} << 0
            << QByteArray("    $07,$01,$01,$01,$01,$01,$01,$01,$01,$01);") << "ell.bmp  10x3\n" + done.arg(10);
        QTest::newRow("rotate 270: the left column becomes the bottom row") << QStringList{"--icon", "--rotate=270"} << 0
                                    << QByteArray("    $04,$04,$04,$04,$04,$04,$04,$04,$04,$07);")
                                    << "ell.bmp  10x3\n" + done.arg(10);
        QTest::newRow("flip horizontal") << QStringList{"--icon", "--flip", "horizontal"} << 0
                                         << QByteArray("    $00,$02,$00,$02,$FF,$03);") << "ell.bmp  3x10\n" + done.arg(6);
        // Half a turn followed by a vertical flip gives the same last row as the plain horizontal
        // flip above.
        QTest::newRow("rotate 180 and flip vertical: a horizontal flip")
            << QStringList{"--icon", "--rotate", "180", "--flip", "vertical"} << 0
            << QByteArray("    $00,$02,$00,$02,$FF,$03);") << "ell.bmp  3x10\n" + done.arg(6);
        // Fitted into 8 x 8, the 3 x 10 picture is scaled to 2 x 8 and centred, and the message
        // reports the 8 x 8 box.
        QTest::newRow("fit 8x8: scaled to 2 x 8, centred")
            << QStringList{"--area", "--fit", "8x8"} << 0 << QByteArray("    $00,$00,$00,$FF,$80,$00,$00,$00);")
            << "ell.bmp  8x8\n" + done.arg(8);
        // Turned, the L is 10 x 3. Three rows are not a multiple of 8, so it is still refused as
        // an area, with exit 1 and no output to check.
        QTest::newRow("10 rows are no area; turned they are")
            << QStringList{"--area", "--rotate", "90"} << 1 << QByteArray()
            << "Doesn't qualify as area :(\nthe picture is 10 x 3; an area is 1 to 240 wide and 8, 16, ... 128 high\n";
        // Fitted to 128 x 8, which is an allowed screen size, and packed to 9 bytes.
        QTest::newRow("fitted to a screen size, packed") << QStringList{"--screen", "--packed", "--fit", "128x8"} << 0
                                                         << QByteArray("    $FE,$FE,$3F,$00,$FF,$80,$FE,$3F,$00);")
                                                         << "ell.bmp  128x8\n" + done.arg(9);
    }

    void transforms()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, lastRow);
        QFETCH(QString, err);
        // The L: the whole left column plus the bottom row (y = 9), drawn on paper.
        OneBitPicture ell(3, 10);
        for (int y = 0; y < 10; ++y)
            ell.setInk(0, y, true);
        for (int x = 0; x < 3; ++x)
            ell.setInk(x, 9, true);
        QVERIFY(!put("ell.bmp", bytesOf(oneBitFile(ell))).isEmpty());
        // The file name is appended last and given relative to dir_, so messages read ell.bmp
        // rather than a full path.
        const Run r = run(args << "ell.bmp", dir_.path());
        // Success messages carry no prefix; a refusal's lines are expected in namedLines form.
        QCOMPARE(r.err, exitCode == 0 ? err : namedLines("ell.bmp", err));
        QCOMPARE(r.exitCode, exitCode);
        if (!lastRow.isEmpty()) {
            // trimmed() drops the final CR LF, so the last piece is the closing row, not an empty
            // string.
            const QList<QByteArray> lines = r.out.trimmed().split('\n');
            QCOMPARE(lines.last().trimmed(), lastRow.trimmed());
        }
    }

    // A picture to fit is read up to 4096 x 4096; beyond, it is refused from
    // its header with the reason.
    void fitSourceTooLarge()
    {
        // A 4097 x 1 all-white true-colour picture, one pixel wider than the largest source --fit
        // will read.
        const QString wide = put("wide.bmp", bytesOf(trueColourFile(4097, 1, [](int, int) { return 0xFFFFFFu; })));
        const Run r = run({"--icon", "--fit", "32x32", wide});
        QCOMPARE(r.exitCode, 1);
        // The size is refused from the header, before any fitting, under the icon's "too big"
        // message.
        QCOMPARE(r.err, namedLines(wide, "Icon size is too big!\nthe picture is 4097 x 1; a picture to fit is at most 4096 x 4096"));
        QVERIFY(r.out.isEmpty());
    }

    void missingFile()
    {
        // The name contains a space and the file is never created.
        const QString missing = dir_.filePath("nothing here.bmp");
        const Run r = run({"--area", missing});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        // SkipEmptyParts drops the piece after the final LF, leaving exactly the two message
        // lines.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], missing + ": Error reading file!");
        // The text after the prefix is the system's reason for failing to open, so only the prefix
        // is compared.
        QVERIFY2(lines[1].startsWith(missing + ": cannot read " + missing + ": "), qPrintable(lines[1]));
        QVERIFY(r.out.isEmpty());
    }

    void outputFile()
    {
        // The target sits in a subfolder and has a space in its name; it is filled first so that
        // overwriting can be seen.
        const QString target = dir_.filePath("out/frame array.inc");
        QVERIFY(QDir().mkpath(dir_.filePath("out")));
        QVERIFY(writeAll(target, "old content"));
        const Run r = run({"--area", "--output", target, dir_.filePath("frame.bmp")});
        QCOMPARE(r.exitCode, 0);
        // With --output, standard output stays empty.
        QVERIFY(r.out.isEmpty());
        // The old content is gone: the file now starts with the comment rule and ends with the
        // frame array's closing and CR LF.
        QVERIFY(readAll(target).startsWith("// ------"));
        QVERIFY(readAll(target).endsWith("$FF);\r\n"));
    }

    // Without --dialect the dialect follows --output's extension, in any
    // case, and a line says so; a --dialect that contradicts the extension
    // is written as asked, with a warning that --quiet keeps.
    void dialectFromExtension_data()
    {
        // note is the extra standard-error line expected, or empty when none is printed.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("note");

        // Lower-case .c selects mikroC, and a line reports the choice.
        QTest::newRow(".c") << QStringList{} << "a.c" << "mC" << "the dialect is mikroC, as the extension of a.c says "
                                                                  "(--dialect chooses another)";
        // Extensions match in any case: .H selects mikroC just as .h would.
        QTest::newRow(".H in capitals") << QStringList{} << "A.H" << "mC"
                                        << "the dialect is mikroC, as the extension of A.H says (--dialect chooses "
                                           "another)";
        QTest::newRow(".mbas") << QStringList{} << "a.mbas" << "mB"
                               << "the dialect is mikroBasic, as the extension of a.mbas says (--dialect chooses "
                                  "another)";
        // The default dialect is chosen without comment, for .pas and for any extension not tied
        // to a dialect.
        QTest::newRow(".pas: the default, unsaid") << QStringList{} << "a.pas" << "mP" << "";
        QTest::newRow("another extension: the default") << QStringList{} << "a.inc" << "mP" << "";
        QTest::newRow("--dialect that agrees") << QStringList{"--dialect", "basic"} << "a.MBAS" << "mB" << "";
        // An explicit --dialect wins over the extension, and the mismatch produces a warning.
        QTest::newRow("--dialect that contradicts") << QStringList{"--dialect", "c"} << "a.mpas" << "mC"
                                                    << "warning: --dialect c writes mikroC into a.mpas, whose "
                                                       "extension is mikroPascal's";
    }

    void dialectFromExtension()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(QString, tag);
        QFETCH(QString, note);
        const QString target = dir_.filePath(output);
        // A file left by an earlier row must not affect this one.
        QFile::remove(target);
        const Run r = run(QStringList{"--icon", "--output", target, kBmp + "size_7x5_arrow_1bpp.bmp"} + args);
        QCOMPARE(r.exitCode, 0);
        // The 7 x 5 arrow gives 7 bytes, one per column, since it has a single band of rows.
        QVERIFY2(r.err.contains("Converted to " + tag + " array of 7 bytes"), qPrintable(r.err));
        QCOMPARE(r.err.contains(note), true);
        // Two lines are always present, the name-and-size line and the Converted line, plus one
        // more when a note is printed.
        QCOMPARE(r.err.count('\n'), note.isEmpty() ? 2 : 3);
        // A separate target keeps the quiet run from writing into the file just checked.
        const QString quietTarget = dir_.filePath("quiet-" + output);
        QFile::remove(quietTarget);
        const Run quiet = run(QStringList{"--quiet", "--icon", "--output", quietTarget, kBmp + "size_7x5_arrow_1bpp.bmp"}
                              + args);
        // Under --quiet standard error is empty, except that a warning is kept; its text names
        // quiet-a.mpas because that is the target of this run.
        QCOMPARE(quiet.err, note.startsWith("warning") ? QString(note).replace("a.mpas", "quiet-a.mpas") + "\n" : QString());
    }

    // Several files need --output-dir; each output is named as the program
    // proposes, messages carry the file's name, and a failure leaves the
    // others converted.
    void batch()
    {
        const QString outDir = dir_.filePath("batch");
        QVERIFY(QDir().mkpath(outDir));
        // A copy with no extension at all, to see what name the output file and the array take.
        QVERIFY(!put("noext", readAll(kBmp + "size_8x8_frame_1bpp.bmp")).isEmpty());
        const QString frame = dir_.filePath("frame.bmp");
        const QString logo = dir_.filePath("logo.bmp");
        const QString bad = kBmp + "bad_text_file.bmp";
        const QString noext = dir_.filePath("noext");
        // The order given here is the order of the messages below.
        const Run r = run({"--area", "--output-dir", outDir, frame, bad, logo, noext});
        // The exit code is 1 because of the text file, even though the three pictures were
        // converted.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        // With several inputs, every message line is prefixed by the input's path as given.
        QCOMPARE(r.err, frame + ": frame.bmp  8x8\n" + frame + ": Converted to mP array of 8 bytes\n" + bad +
                            ": Error reading file!\n" + bad + ": this is a text file, not a .bmp, PNG or GIF picture\n" + logo + ": logo.bmp  40x8\n" + logo +
                            ": Converted to mP array of 40 bytes\n" + noext + ": noext  8x8\n" + noext +
                            ": Converted to mP array of 8 bytes\n");
        // Each output is named after its input with .txt in place of the extension; noext simply
        // gains .txt. The refused file leaves no output behind.
        QCOMPARE(QDir(outDir).entryList(QDir::Files), (QStringList{"frame.txt", "logo.txt", "noext.txt"}));
        // Without --packed, the 40 x 8 logo is a 40-byte array.
        QVERIFY(readAll(outDir + "/logo.txt").contains("const logo_bmp: array [40] of byte = ("));
        // A name with no extension yields an array name with no _bmp suffix.
        QVERIFY(readAll(outDir + "/noext.txt").contains("const noext: array [8] of byte = ("));
    }

    // A thousand pictures in one call.
    void thousandFiles()
    {
        // Both folders are removed when the slot ends, so the thousand files do not pile up in
        // dir_.
        QTemporaryDir in;
        QTemporaryDir out;
        QStringList args{"--icon", "--dialect", "c", "--output-dir", out.path()};
        const QByteArray frame = readAll(kBmp + "size_8x8_frame_1bpp.bmp");
        for (int i = 0; i < 1000; ++i) {
            // Padded to four digits: i = 7 gives p0007.bmp, and i = 999 gives p0999.bmp.
            const QString path = in.filePath(QString("p%1.bmp").arg(i, 4, 10, QChar('0')));
            QVERIFY(writeAll(path, frame));
            args << path;
        }
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        // One output file per input, none missing and none merged.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1000);
        QVERIFY(readAll(out.filePath("p0999.txt")).contains("const char p0999_bmp [8] = {"));
    }

    // The saved text is 8-bit without a mark; the array name is mended, the
    // comment keeps the file name.
    void eightBitText()
    {
        // The name begins with a digit and holds a space, a non-ASCII letter and a hyphen, all of
        // which the array name has to replace.
        const QString path = put(QString::fromUtf8("2 Zürich-logo.bmp"), readAll(kBmp + "size_8x8_frame_1bpp.bmp"));
        QVERIFY(!path.isEmpty());
        const Run r = run({"--area", path});
        QCOMPARE(r.exitCode, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QCOMPARE(lines[1], QByteArray("// GLCD area name: 2 Z\xFCrich-logo.bmp  8x8\r"));
        // In the array name the leading digit gets an underscore before it, ü becomes u, and the
        // space and hyphen become underscores.
        QCOMPARE(lines[5], QByteArray("const _2_Zurich_logo_bmp: array [8] of byte = (\r"));
        // r.err is text, so ü is compared as a character, not as a byte.
        QVERIFY(r.err.startsWith(QString::fromUtf8("2 Zürich-logo.bmp  8x8\n")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        const QString frame = dir_.filePath("frame.bmp");
        // Every row below must fail with exit 2 before any file is read or written.
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no kind") << QStringList{frame};
        QTest::newRow("two kinds") << QStringList{"--screen", "--area", frame};
        QTest::newRow("packed icon") << QStringList{"--icon", "--packed", frame};
        QTest::newRow("unknown dialect") << QStringList{"--area", "--dialect", "pascal2", frame};
        QTest::newRow("dialect without value") << QStringList{"--area", frame, "--dialect"};
        QTest::newRow("unknown option") << QStringList{"--area", "--colour", frame};
        QTest::newRow("no FILE") << QStringList{"--area"};
        QTest::newRow("--name with two FILEs") << QStringList{"--area", "--name", "x", frame, frame};
        // dir_.filePath("x") is the path usageErrors checks afterwards, so a half-accepted command
        // that wrote its output would be caught.
        QTest::newRow("--output and --output-dir")
            << QStringList{"--area", "--output", dir_.filePath("x"), "--output-dir", dir_.path(), frame};
        QTest::newRow("--rotate 45") << QStringList{"--area", "--rotate", "45", frame};
        QTest::newRow("--rotate without value") << QStringList{"--area", frame, "--rotate"};
        QTest::newRow("--flip diagonal") << QStringList{"--area", "--flip", "diagonal", frame};
        // The refusal texts limit pictures to 240 wide and 128 high; these two rows are one past
        // each limit.
        QTest::newRow("--fit wider than any picture") << QStringList{"--area", "--fit", "241x8", frame};
        QTest::newRow("--fit higher than any picture") << QStringList{"--area", "--fit", "8x129", frame};
        QTest::newRow("--fit of one side") << QStringList{"--area", "--fit", "64", frame};
        QTest::newRow("--fit of no pixels") << QStringList{"--area", "--fit", "0x8", frame};
        QTest::newRow("--frames backwards") << QStringList{"--icon", "--frames", "2-1", frame};
        QTest::newRow("--frames without a last") << QStringList{"--icon", "--frames", "1-", frame};
        QTest::newRow("--frames negative") << QStringList{"--icon", "--frames", "-1", frame};
        QTest::newRow("--frames of words") << QStringList{"--icon", "--frames=first-last", frame};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        // Exit 2 for a usage error, as opposed to 1 for a refused or unreadable picture.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("korvex-convert: "), qPrintable(r.err));
        QVERIFY(r.err.contains("Try 'korvex-convert --help'"));
        // Only the --output row names x, and no row may create it.
        QVERIFY(!QFile::exists(dir_.filePath("x")));
    }

    // Every frame of an animated GIF, one array each, holds the frame as the
    // browser showed it when the fixture was made (NAME.N.ppm beside it).
    void framesAsTheBrowserShowsThem_data()
    {
        // A frame count of 0 means: count the NAME.N.ppm files next to the GIF.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("frames");
        QTest::newRow("disposal none") << "disposal-none" << 3;
        QTest::newRow("disposal to background") << "disposal-background" << 5;
        QTest::newRow("disposal to previous") << "disposal-previous" << 4;
        QTest::newRow("previous on the first frame") << "disposal-previous-first" << 2;
        QTest::newRow("frame outside the screen") << "frame-outside-screen" << 3;
        QTest::newRow("frame larger than the screen") << "frame-larger-than-screen" << 3;
        QTest::newRow("interlaced") << "interlaced-animation" << 2;
        QTest::newRow("transparency over frames") << "transparent-over-frames" << 0;
        QTest::newRow("local tables") << "local-tables" << 0;
        QTest::newRow("zero delays") << "zero-delays" << 0;
    }

    void framesAsTheBrowserShowsThem()
    {
        QFETCH(QString, name);
        QFETCH(int, frames);
        const QString gif = kGif + "valid/" + name + ".gif";
        // Counting stops at the first missing number; for example, 0.ppm to 3.ppm present gives 4.
        if (frames == 0)
            while (QFile::exists(kGif + "valid/" + name + "." + QString::number(frames) + ".ppm"))
                ++frames;
        // At least two frames, or the row would not test an animation.
        QVERIFY(frames > 1);
        const Run r = run({"--icon", gif});
        QCOMPARE(r.exitCode, 0);
        // The array base name: disposal-none becomes disposal_none_gif.
        const QByteArray base = QByteArray(name.toLatin1()).replace('-', '_') + "_gif";
        for (int i = 0; i < frames; ++i) {
            // Each browser frame goes PPM, then 1-bit picture, then BMP. The index is appended to
            // the name, so frames never overwrite one another.
            const QString frameFile = put(name + QString::number(i) + ".bmp",
                                          bytesOf(oneBitFile(pictureOfPpm(readAll(kGif + "valid/" + name + "." +
                                                                                  QString::number(i) + ".ppm")))));
            // --name gives the still conversion the GIF's name, so its array is called exactly
            // base.
            const Run still = run({"--icon", "--name", name + ".gif", frameFile});
            QCOMPARE(still.exitCode, 0);
            QList<QByteArray> expected = arrayLines(still.out, "const " + base + ":");
            QVERIFY(!expected.isEmpty());
            // Only the declaration line differs: the still array is named base, while the frame
            // array is named base_i.
            expected[0].replace(base + ":", base + "_" + QByteArray::number(i) + ":");
            QCOMPARE(arrayLines(r.out, "const " + base + "_" + QByteArray::number(i) + ":"), expected);
        }
        // Exactly the expected number of frames is produced, with no array numbered past the last.
        QVERIFY(!r.out.contains("const " + base + "_" + QByteArray::number(frames) + ":"));
        // The size line uses frame 0's size. Each byte in the mP text is written with a dollar
        // prefix, so counting dollars gives the total byte count across all frames.
        QCOMPARE(r.err, name + ".gif  " + QString::number(pictureOfPpm(readAll(kGif + "valid/" + name + ".0.ppm")).width())
                            + "x" + QString::number(pictureOfPpm(readAll(kGif + "valid/" + name + ".0.ppm")).height())
                            + "\nConverted " + QString::number(frames) + " frames to mP arrays of "
                            + QString::number(r.out.count("$")) + " bytes in all\n");
    }

    // The frames' names, delay comments and the dialect's comment prefix;
    // --frames keeps the frames' own numbers; a one-frame GIF keeps its name.
    void frameTexts_data()
    {
        QTest::addColumn<QStringList>("args");
        // The existing note gives the filter; the rules and the credit line are left out.
        QTest::addColumn<QStringList>("lines"); // the lines that begin with the comment prefix and no rule, or a declaration

        const QString none = kGif + "valid/disposal-none.gif";
        // Each frame has a delay comment, then the name comment, then a declaration numbered from
        // 0.
        QTest::newRow("every frame")
            << QStringList{"--icon", none}
            << QStringList{"// frame 0: delay 100 ms", "// GLCD icon name: disposal-none.gif  16x8",
                           "const disposal_none_gif_0: array [16] of byte = (", "// frame 1: delay 200 ms",
                           "// GLCD icon name: disposal-none.gif  16x8",
                           "const disposal_none_gif_1: array [16] of byte = (", "// frame 2: delay 300 ms",
                           "// GLCD icon name: disposal-none.gif  16x8",
                           "const disposal_none_gif_2: array [16] of byte = ("};
        // With --frames 1-2 the arrays keep numbers 1 and 2 rather than being renumbered, and
        // --name replaces the file name in both the comments and the array names.
        QTest::newRow("a part keeps the numbers, C")
            << QStringList{"--icon", "--dialect", "c", "--frames", "1-2", "--name", "spin", none}
            << QStringList{"// frame 1: delay 200 ms", "// GLCD icon name: spin  16x8",
                           "const char spin_1 [16] = {", "// frame 2: delay 300 ms",
                           "// GLCD icon name: spin  16x8", "const char spin_2 [16] = {"};
        QTest::newRow("one frame of several, basic")
            << QStringList{"--icon", "--dialect", "basic", "--frames", "2", none}
            << QStringList{"' frame 2: delay 300 ms", "' GLCD icon name: disposal-none.gif  16x8",
                           "const disposal_none_gif_2 as byte [16] = ("};
        // Packed frames can differ in length, here 4 and 8 bytes. A zero delay is printed as 0 ms.
        QTest::newRow("zero delays stay 0, packed area")
            << QStringList{"--area", "--packed", "--frames", "0-1", kGif + "valid/zero-delays.gif"}
            << QStringList{"// frame 0: delay 0 ms", "// GLCD area name: zero-delays.gif  8x8",
                           "const zero_delays_gif_0_packed: array [4] of byte = (", "// frame 1: delay 0 ms",
                           "// GLCD area name: zero-delays.gif  8x8",
                           "const zero_delays_gif_1_packed: array [8] of byte = ("};
        // For a still GIF, even with --frames 0-0, there is no delay comment and no number on the
        // array name.
        QTest::newRow("a still GIF keeps its name")
            << QStringList{"--icon", "--frames", "0-0", kGif + "valid/two-colours-1-bit-table.gif"}
            << QStringList{"// GLCD icon name: two-colours-1-bit-table.gif  10x8",
                           "const two_colours_1_bit_table_gif: array [10] of byte = ("};
    }

    void frameTexts()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        QStringList shown;
        for (const QByteArray& line : r.out.split('\n')) {
            // Lines are read as Latin-1 and trimmed, which removes the CR each line keeps after
            // the split on LF.
            const QString text = QString::fromLatin1(line).trimmed();
            // Keep declarations, and comment lines in either dialect's sign that are neither a
            // dash rule nor the credit line.
            if (text.startsWith("const ") || ((text.startsWith("//") || text.startsWith("'")) && !text.contains("---")
                                              && !text.contains("Prepared by")))
                shown << text;
        }
        QCOMPARE(shown, lines);
    }

    // Frames the file does not have are refused with the reason; nothing is
    // written.
    void framesOutOfRange_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("past the last frame")
            << QStringList{"--icon", "--frames", "2-3", kGif + "valid/disposal-none.gif"}
            << "Error reading file!\nthe picture has 3 frames (0 to 2); frame 3 is not one of them\n";
        QTest::newRow("a still picture has frame 0 only")
            << QStringList{"--area", "--frames", "1", kBmp + "size_8x8_frame_1bpp.bmp"}
            << "Error reading file!\nthe picture has 1 frame (0 to 0); frame 1 is not one of them\n";
    }

    void framesOutOfRange()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const QString output = dir_.filePath("out-of-range.txt");
        // --output comes after the file, yet args.last() below is still the file, because args
        // itself is unchanged.
        const Run r = run(args + QStringList{"--output", output});
        QCOMPARE(r.err, namedLines(args.last(), err));
        QCOMPARE(r.exitCode, 1);
        // A refused frame range leaves no output file behind.
        QVERIFY(!QFile::exists(output));
    }

    // Several pictures without --output-dir: one text, each picture's
    // arrays in the order given, an empty line between two pictures; to
    // --output FILE or to standard output, the same bytes.
    void severalIntoOneText()
    {
        const QString frame = dir_.filePath("frame.bmp");
        const QString logo = dir_.filePath("logo.bmp");
        const QString gif = kGif + "valid/disposal-none.gif";
        // Each picture converted on its own gives the reference text for its part of the combined
        // output.
        const Run alone[] = {run({"--icon", frame}), run({"--icon", gif}), run({"--icon", logo})};
        for (const Run& r : alone)
            QCOMPARE(r.exitCode, 0);
        // The texts are simply joined, with one extra CR LF between them, which shows up as the
        // empty line between pictures.
        const QByteArray expected = alone[0].out + "\r\n" + alone[1].out + "\r\n" + alone[2].out;

        const Run toOut = run({"--icon", frame, gif, logo});
        QCOMPARE(toOut.exitCode, 0);
        QCOMPARE(toOut.out, expected);
        // One size line per picture, then a single summary. 8 + 3 * 16 + 40 = 96 bytes, the GIF
        // counting 16 bytes for each of its three frames.
        QCOMPARE(toOut.err, frame + ": frame.bmp  8x8\n" + gif + ": disposal-none.gif  16x8\n" + logo +
                                ": logo.bmp  40x8\nConverted 3 pictures to mP arrays of " +
                                QString::number(8 + 3 * 16 + 40) + " bytes in all\n");

        const QString target = dir_.filePath("icons.mpas");
        const Run toFile = run({"--icon", "--output", target, frame, gif, logo});
        QCOMPARE(toFile.exitCode, 0);
        QVERIFY(toFile.out.isEmpty());
        // The file receives the same bytes that standard output received.
        QCOMPARE(readAll(target), expected);
    }

    // Nothing is written when one picture is refused or two arrays would have
    // one name in the dialect (mikroPascal and mikroBasic take no account of
    // case); each refusal is named and no "Converted" line printed.
    void severalRefusedTogether_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("refusals"); // lines of standard error that must be there

        const QString frame = dir_.filePath("frame.bmp");
        const QString upper = dir_.filePath("FRAME.bmp");
        const QString bad = kBmp + "bad_text_file.bmp";
        const QString cut = kGif + "damaged/cut-in-image-data.gif";
        // The picture between the two bad ones converts without trouble, yet nothing is written,
        // and both refusals are reported.
        QTest::newRow("two refused")
            << QStringList{"--icon", bad, frame, cut}
            << QStringList{bad + ": Error reading file!", bad + ": nothing was written", cut + ": Error reading file!",
                           cut + ": the file is cut short (image 1)", cut + ": nothing was written"};
        // Giving the same file twice gives the same array name twice.
        QTest::newRow("the same name twice")
            << QStringList{"--icon", frame, frame}
            << QStringList{frame + ": the array name frame_bmp is already the name of an array of " + frame +
                           " (mikroPascal takes no account of case)"};
        QTest::newRow("names that differ in case, basic")
            << QStringList{"--icon", "--dialect", "basic", frame, upper}
            << QStringList{upper + ": the array name FRAME_bmp is already the name of an array of " + frame +
                           " (mikroBasic takes no account of case)"};
        // The second file's name turns into Disposal_none_gif_1, which differs only in case from
        // the GIF's frame 1 array, disposal_none_gif_1.
        QTest::newRow("frames clash with a picture's name")
            << QStringList{"--icon", kGif + "valid/disposal-none.gif", dir_.filePath("Disposal-none.gif_1")}
            << QStringList{dir_.filePath("Disposal-none.gif_1") +
                           ": the array name Disposal_none_gif_1 is already the name of an array of " + kGif +
                           "valid/disposal-none.gif (mikroPascal takes no account of case)"};
    }

    void severalRefusedTogether()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, refusals);
        // These files are put here, and not in initTestCase, because only this slot and the next
        // two use them.
        QVERIFY(!put("FRAME.bmp", readAll(kBmp + "size_8x8_frame_1bpp.bmp")).isEmpty());
        QVERIFY(!put("Disposal-none.gif_1", readAll(kBmp + "size_8x8_frame_1bpp.bmp")).isEmpty());
        const QString target = dir_.filePath("refused.mpas");
        // Each row runs twice, once to standard output and once to --output, and must behave the
        // same way both times.
        for (const QStringList& output : {QStringList{}, QStringList{"--output", target}}) {
            const Run r = run(args + output);
            QCOMPARE(r.exitCode, 1);
            QVERIFY(r.out.isEmpty());
            // The target file is never created, not even empty.
            QVERIFY(!QFile::exists(target));
            // No Converted line, not even for the pictures that were read.
            QVERIFY2(!r.err.contains("Converted"), qPrintable(r.err));
            const QStringList lines = r.err.split('\n');
            for (const QString& refusal : refusals)
                QVERIFY2(lines.contains(refusal), qPrintable(refusal + "\nnot in\n" + r.err));
        }
    }

    // In C case matters: FRAME_bmp and frame_bmp are two names.
    void namesThatDifferInCaseInC()
    {
        QVERIFY(!put("FRAME.bmp", readAll(kBmp + "size_8x8_frame_1bpp.bmp")).isEmpty());
        // In C the two names do not clash, so both arrays are written.
        const Run r = run({"--icon", "--dialect", "c", dir_.filePath("frame.bmp"), dir_.filePath("FRAME.bmp")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("const char frame_bmp [8] = {"));
        QVERIFY(r.out.contains("const char FRAME_bmp [8] = {"));
    }

    // Names in Cyrillic are transliterated, so two of them are two names;
    // mikroPascal, blind to case, still sees a clash of capitals.
    void cyrillicNamesIntoOneText()
    {
        const QByteArray picture = readAll(kBmp + "size_8x8_frame_1bpp.bmp");
        // The three names written as Unicode escapes; the expected declarations below show how
        // they are transliterated.
        const QString photo = put(QStringLiteral("\u0444\u043E\u0442\u043E.bmp"), picture);
        const QString file = put(QStringLiteral("\u0444\u0430\u0439\u043B.bmp"), picture);
        const QString capital = put(QStringLiteral("\u0424\u043E\u0442\u043E.bmp"), picture);
        QVERIFY(!photo.isEmpty() && !file.isEmpty() && !capital.isEmpty());

        const QString target = dir_.filePath("cyrillic.c");
        const Run r = run({"--icon", "--dialect", "c", "--output", target, photo, file, capital});
        QCOMPARE(r.exitCode, 0);
        const QByteArray text = readAll(target);
        // All three names survive in C: foto, fajl and Foto.
        for (const char* declaration :
             {"const char foto_bmp [8] = {", "const char fajl_bmp [8] = {", "const char Foto_bmp [8] = {"})
            QVERIFY2(text.contains(declaration), declaration);

        const Run pascal = run({"--icon", photo, file, capital});
        QCOMPARE(pascal.exitCode, 1);
        QVERIFY(pascal.out.isEmpty());
        // Only Foto against foto clashes; fajl is a different word, so the count is exactly one.
        QCOMPARE(pascal.err.count("is already the name"), 1);
        QVERIFY2(pascal.err.contains(capital + ": the array name Foto_bmp is already the name of an array of " + photo
                                     + " (mikroPascal takes no account of case)\n"),
                 qPrintable(pascal.err));
    }

    // An animated GIF into a folder: one file with all its frames.
    void framesIntoFolder()
    {
        const QString outDir = dir_.filePath("frames-out");
        QVERIFY(QDir().mkpath(outDir));
        const Run r = run({"--icon", "--output-dir", outDir, kGif + "valid/disposal-none.gif", dir_.filePath("frame.bmp")});
        QCOMPARE(r.exitCode, 0);
        // One output per input: the GIF's file, named after it without the extension, holds all
        // its frames.
        QCOMPARE(QDir(outDir).entryList(QDir::Files), (QStringList{"disposal-none.txt", "frame.txt"}));
        // The folder copy is the same text the GIF alone sends to standard output.
        QCOMPARE(readAll(outDir + "/disposal-none.txt"), run({"--icon", kGif + "valid/disposal-none.gif"}).out);
    }

    void fileNamedLikeAnOption()
    {
        QVERIFY(!put("-frame.bmp", readAll(kBmp + "size_8x8_frame_1bpp.bmp")).isEmpty());
        // "--" ends the options, so "-frame.bmp" is read as a file name rather than an unknown
        // option.
        const Run r = run({"--area", "--", "-frame.bmp"}, dir_.path());
        QCOMPARE(r.exitCode, 0);
        // The leading hyphen becomes an underscore in the array name.
        QVERIFY(r.out.contains("const _frame_bmp: array [8] of byte = ("));
    }
};

// A main function without a GUI application, since the converter runs as a separate process and
// nothing is drawn.
QTEST_GUILESS_MAIN(TestCliBitmap)
#include "tst_cli_bitmap.moc"
