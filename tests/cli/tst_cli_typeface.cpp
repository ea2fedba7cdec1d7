// korvex-convert typeface, run as a program.

#include "tests/support/bdffont.h"
#include "tests/support/convertprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kDejaVuSansMono = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString kLiberationSerif = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf");
const QString kTerminus = QStringLiteral("/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf");

// What every build says of a file that is not a font of the kinds typeface
// reads, a font of another kind among them.
const QString kNotTaken = QStringLiteral(
    "not a font of a kind that typeface reads: TrueType (.ttf), OpenType (.otf), the first face of a TrueType or "
    "OpenType collection (.ttc), BDF (.bdf), PCF (.pcf, .pcf.gz) and Windows font (.fon, .fnt)");

// The TrueType font as WOFF 1.0, its tables stored uncompressed: Debian's
// FreeType reads it through its TrueType driver; typeface must refuse it.
QByteArray woffOf(const QByteArray& sfnt)
{
    // Reads a big-endian 16-bit value at a byte offset of the font. The quint8 casts stop a char
    // such as 0x80 from sign-extending, so it counts as 128 and not as -128 with high bits set.
    const auto u16 = [&sfnt](int at) { return quint32(quint8(sfnt[at])) << 8 | quint8(sfnt[at + 1]); };
    // Joins two 16-bit reads into a 32-bit big-endian value. u16 returns quint32, so the shift by
    // 16 keeps all 32 bits.
    const auto u32 = [&u16](int at) { return u16(at) << 16 | u16(at + 2); };
    // Appends v most significant byte first: 0x0001000A appends 00 01 00 0A.
    const auto put32 = [](QByteArray& out, quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char(v >> shift));
    };
    // The sfnt header keeps its table count at byte 4, after the 4-byte version.
    const int count = int(u16(4));
    QByteArray directory;
    QByteArray body;
    // A WOFF header is 44 bytes and each WOFF directory entry is 20, so table data begins after
    // both. With 10 tables it begins at 44 + 200 = 244. offset then grows by each padded table.
    quint32 offset = 44 + 20 * count;
    // The size the WOFF header records for the decoded font: the 12-byte sfnt header and a 16-byte
    // record per table. The loop adds each table's padded length to it.
    quint32 sfntSize = 12 + 16 * count;
    for (int i = 0; i < count; ++i) {
        // sfnt table records follow the 12-byte header, 16 bytes each: tag at +0, checksum at +4,
        // offset at +8, length at +12.
        const int entry = 12 + 16 * i;
        const quint32 start = u32(entry + 8);
        const quint32 length = u32(entry + 12);
        // Rounds up to a multiple of 4 (13 gives 16, 16 stays 16), so the next table starts on a
        // 4-byte boundary.
        const quint32 padded = (length + 3) & ~3u;
        // Each WOFF entry is tag, offset, compressed length, original length and checksum. Writing
        // the length twice marks the table as stored uncompressed.
        directory.append(sfnt.mid(entry, 4));
        put32(directory, offset);
        put32(directory, length);
        put32(directory, length);
        put32(directory, u32(entry + 4));
        // Copies the table from its sfnt offset and pads it with zeros to the padded length, so
        // the body keeps pace with offset.
        body.append(sfnt.mid(int(start), int(length))).append(QByteArray(int(padded - length), '\0'));
        offset += padded;
        sfntSize += padded;
    }
    QByteArray woff("wOFF");
    // The WOFF flavor field repeats the sfnt's own version word.
    put32(woff, u32(0));
    // Total WOFF length: header, directory and body together.
    put32(woff, quint32(44 + directory.size() + body.size()));
    // The table count as 16 bits, then the 16-bit reserved field, which must be zero.
    woff.append(char(count >> 8)).append(char(count)).append(2, '\0');
    put32(woff, sfntSize);
    woff.append('\0').append('\1').append(2, '\0'); // version 1.0
    woff.append(20, '\0');                           // no metadata, no private data
    return woff + directory + body;
}

// Standard error's lines.
QStringList errLines(const ConvertRun& r) { return r.err.split('\n', Qt::SkipEmptyParts); }

} // namespace

// Each test slot runs korvex-convert as a separate process through runConvert, then checks its
// exit code, standard output and standard error. The fixture files live in dir, which lasts as
// long as the test object, so every slot can read them.
class TestCliTypeface : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString tiny;     // the 8-pixel BDF font of the tests
    QString wide;     // the same with a character 300 pixels wide
    QString notAFont; // a font source of the font tool: text, no font

private slots:
    // Runs once before every other slot and writes the shared fixtures. Any QVERIFY failing here
    // stops the whole run.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        tiny = dir.filePath("tiny.bdf");
        wide = dir.filePath("wide.bdf");
        notAFont = dir.filePath("font-source.c");
        // Copies the tiny font's pictures and adds code 36 as 8 rows of 300 '#'. That gives a
        // glyph 300 pixels wide, which the "a glyph 300 pixels wide" row of refusesBadInput needs.
        QList<Picture> widePictures = kTiny;
        widePictures << Picture{36, QStringList(8, QString(300, '#'))};
        QVERIFY(writeAll(tiny, bdfFont(6, 2, kTiny)));
        QVERIFY(writeAll(wide, bdfFont(6, 2, widePictures)));
        // Text with CR LF line ends and no font structure, so typeface has to refuse it as no font
        // of any kind it reads.
        QVERIFY(writeAll(notAFont, "//WARNING: This Font Require X-GLCD Lib.\r\n//GLCD FontName : F\r\n"));
        // The first 200 bytes of a TrueType font: its table directory names
        // tables past the end.
        QFile mono(kDejaVuSansMono);
        // cut.ttf and mono.woff are written only when DejaVu Sans Mono is installed; the
        // refusesBadInput rows that name them rely on these files.
        if (mono.open(QIODevice::ReadOnly)) {
            const QByteArray whole = mono.readAll();
            // 200 bytes hold the header and table records, but the offsets in them point past the
            // cut.
            QVERIFY(writeAll(dir.filePath("cut.ttf"), whole.left(200)));
            // The whole font, not the cut one, so the WOFF is complete and typeface has to refuse
            // it for its kind alone.
            QVERIFY(writeAll(dir.filePath("mono.woff"), woffOf(whole)));
        }
    }

    // Standard output and --output get the same text; --output replaces the
    // file whole; success is reported on standard error.
    void writesTheSource()
    {
        // Options and values as separate arguments here; the --output run below uses the
        // --option=value form, so both spellings are checked against the same text.
        const ConvertRun toStdout = runConvert({"typeface", tiny, "--size", "8", "--range", "32-35", "--dialect", "c"});
        QCOMPARE(toStdout.exitCode, 0);
        // The generated source uses CR LF line ends. The check covers the declaration and the
        // first row of bytes, not the whole table.
        QVERIFY(toStdout.out.contains("const unsigned short Tiny4x8[] = {\r\n        0x82, 0x04, 0x00, 0x08,\r\n"));
        QVERIFY(toStdout.out.endsWith("        };\r\n"));
        // The success line goes to standard error, prefixed with the font's path. errLines drops
        // the empty piece after the final newline.
        QCOMPARE(errLines(toStdout),
                 QStringList{tiny + ": Font table made: 4 characters, 4 x 8 pixels, variable-width, 27 bytes."});

        const QString output = dir.filePath("tiny.c");
        // The old file is 100000 bytes, far longer than the table. If writing only overwrote its
        // start, leftover 'x's would make the comparison below fail.
        QVERIFY(writeAll(output, QByteArray(100000, 'x')));
        const ConvertRun toFile = runConvert(
            {"typeface", tiny, "--size=8", "--range=32-35", "--dialect=c", "--output", output});
        QCOMPARE(toFile.exitCode, 0);
        QVERIFY(toFile.out.isEmpty());
        // Byte-for-byte the same text as the standard output run, line ends included.
        QCOMPARE(readAll(output), toStdout.out);
        // No file matching *.tmp* may be left in the folder after a successful write to --output.
        QVERIFY(QDir(dir.path()).entryList({"*.tmp*"}).isEmpty());
    }

    // A code page named without --range asks for its codes: 32-255; without
    // one the range stays 32-127. The dialect follows --output's extension.
    void codePageWidensTheRange_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<int>("characters");

        // The default range 32-127 holds 127 - 32 + 1 = 96 characters. None of these rows gives
        // --dialect except the last, so the .c extension chooses the C dialect.
        QTest::newRow("no code page") << QStringList{} << "const unsigned short" << 96;
        // Naming a code page widens the range to 32-255: 255 - 32 + 1 = 224 characters.
        QTest::newRow("1252 named") << QStringList{"--code-page", "1252"} << "const unsigned short" << 224;
        QTest::newRow("1251 named") << QStringList{"--code-page", "1251"} << "const unsigned short" << 224;
        // An explicit range wins over the code page's widening: 32-40 holds 9 characters.
        QTest::newRow("a range given") << QStringList{"--code-page", "1250", "--range", "32-40"}
                                       << "const unsigned short" << 9;
        // --dialect pascal overrides the .c extension, so the file holds Pascal's declaration,
        // over the default 96 characters.
        QTest::newRow("--dialect over the extension") << QStringList{"--dialect", "pascal"} << "] of byte = (" << 96;
    }

    void codePageWidensTheRange()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, declaration);
        QFETCH(int, characters);
        // The same path as kDejaVuSansMono, so rows skip on the same condition.
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
        if (!QFile::exists(font))
            QSKIP("DejaVu Sans Mono is not installed");
        const QString output = dir.filePath("wide.c");
        // Removed first, so readAll cannot find text left by an earlier row.
        QFile::remove(output);
        // Each row's own options follow the fixed ones.
        const ConvertRun r = runConvert(QStringList{"typeface", font, "--size", "10", "--output", output} + args);
        QCOMPARE(r.exitCode, 0);
        // QVERIFY2 prints the whole of standard error when the count is not found.
        QVERIFY2(r.err.contains("Font table made: " + QString::number(characters) + " characters"), qPrintable(r.err));
        QVERIFY(readAll(output).contains(declaration.toLatin1()));
        // The note about the extension appears exactly when --dialect is absent, and must be
        // missing when it is given.
        QCOMPARE(r.err.contains("the dialect is mikroC, as the extension of wide.c says"), !args.contains("--dialect"));
    }

    // A font and a request that make no table: exit 1, one clear message,
    // nothing written, the old output whole.
    void refusesBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QString>("message");

        // Relative font names resolve inside the temporary folder; this one is the text file
        // written as notAFont.
        QTest::newRow("no font") << QStringList{"--size", "8"} << "font-source.c" << kNotTaken;
        // Debian's FreeType reads it; the FreeType of the other builds cannot.
        QTest::newRow("a Type 1 font") << QStringList{"--size", "8"} << KORVEX_TEST_DATA_DIR "/typeface/tiny-type1.pfa"
                                       << kNotTaken;
        // Written only when DejaVu Sans Mono is installed.
        QTest::newRow("a TrueType font cut short") << QStringList{"--size", "8"} << "cut.ttf" << kNotTaken;
        QTest::newRow("a WOFF font") << QStringList{"--size", "8"} << "mono.woff" << kNotTaken;
        // missing.bdf is never written. Only the start of the message is fixed; the test compares
        // a prefix, so any reason after it is free.
        QTest::newRow("no file") << QStringList{"--size", "8"} << "missing.bdf" << "cannot be read: ";
        // tiny.bdf is drawn at 8 pixels only, so any other size is refused with the list of sizes
        // it has.
        QTest::newRow("a size the font lacks") << QStringList{"--size", "9"} << "tiny.bdf"
                                               << "the bitmap font has no 9 pixel size; its sizes are 8";
        // Heights must lie in 1-255; rows with 0 and 300 check both bounds.
        QTest::newRow("size 0") << QStringList{"--size", "0"} << "tiny.bdf"
                                << "no table can be 0 pixels high: the height must be 1 to 255";
        QTest::newRow("size 300") << QStringList{"--size", "300"} << "tiny.bdf"
                                  << "no table can be 300 pixels high: the height must be 1 to 255";
        // A range whose first is above its last holds nothing.
        QTest::newRow("empty range") << QStringList{"--size", "8", "--range", "40-39"} << "tiny.bdf"
                                     << "the range 40-39 is empty";
        // 32-300 holds 300 - 32 + 1 = 269 characters, more than the 256 allowed.
        QTest::newRow("range past 256") << QStringList{"--size", "8", "--range", "32-300"} << "tiny.bdf"
                                        << "the range 32-300 holds more than 256 characters";
        // The first character must lie in 32-128; rows with 0 and 160 check both bounds.
        QTest::newRow("first below 32") << QStringList{"--size", "8", "--range", "0-127"} << "tiny.bdf"
                                        << "the first character must be 32 to 128, the table's offset, not 0";
        QTest::newRow("first above 128") << QStringList{"--size", "8", "--range", "160-255"} << "tiny.bdf"
                                         << "the first character must be 32 to 128, the table's offset, not 160";
        // A code page's last code caps the range: only unicode accepts codes above 255.
        QTest::newRow("past 255 in code page 1250")
            << QStringList{"--size", "8", "--range", "128-300", "--code-page", "1250"} << "tiny.bdf"
            << "the range 128-300 goes past 255, the last code of code page 1250; only the unicode code page goes "
               "further";
        // Code 36 lies inside 32-40, so the 300-pixel glyph added in initTestCase is drawn and
        // refused.
        QTest::newRow("a glyph 300 pixels wide")
            << QStringList{"--size", "8", "--range", "32-40"} << "wide.bdf"
            << "character 36 '$', 300 pixels: a table's characters are at most 255 pixels wide";
    }

    void refusesBadInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fontName);
        QFETCH(QString, message);
        // Absolute names, such as the Type 1 file under the test data folder, are used as they
        // stand.
        const QString font = QDir::isAbsolutePath(fontName) ? fontName : dir.filePath(fontName);
        const QString output = dir.filePath("kept.c");
        // Old text that every failing run must leave untouched.
        QVERIFY(writeAll(output, "old text\r\n"));
        const ConvertRun r = runConvert(QStringList{"typeface", font, "--output", output} + args);
        // Exit 1 marks a font or request that makes no table; usageErrors expects 2 for a wrong
        // command line.
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = errLines(r);
        // Exactly one line: no success line and no warnings beside the error.
        QCOMPARE(lines.size(), 1);
        // Every message starts with the font's path as it was passed.
        QVERIFY2(lines.first().startsWith(font + ": " + message), qPrintable(r.err));
        QCOMPARE(readAll(output), QByteArray("old text\r\n"));
    }

    // A TrueType collection gives its first face: the same table, sizes and
    // messages as that face's own file. tests/support/make_ttc.py joins two
    // fonts; each of them comes first once, so a reader fixed on one face
    // fails.
    void readsTheFirstFaceOfACollection_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("args");
        // Each pair is joined in both orders across the rows, so a reader that always took one
        // fixed face would fail one of them.
        QTest::newRow("DejaVu Sans Mono, then Terminus")
            << kDejaVuSansMono << kTerminus << QStringList{"--size", "16", "--code-page", "1250", "--range", "32-255"};
        QTest::newRow("Terminus's strike, then DejaVu Sans Mono")
            << kTerminus << kDejaVuSansMono << QStringList{"--size", "12", "--variable"};
        QTest::newRow("Terminus's sizes, then DejaVu Sans Mono") << kTerminus << kDejaVuSansMono
                                                                 << QStringList{"--list-sizes"};
    }

    void readsTheFirstFaceOfACollection()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, args);
        // Both fonts are needed to build the collection.
        if (!QFile::exists(first) || !QFile::exists(second))
            QSKIP("DejaVu Sans Mono or Terminus TTF is not installed");
        const QString collection = dir.filePath("faces.ttc");
        // python3 must be on the PATH. make_ttc.py writes faces.ttc with first, then second.
        QProcess join;
        join.start(QStringLiteral("python3"),
                   {QStringLiteral(KORVEX_SOURCE_DIR "/tests/support/make_ttc.py"), collection, first, second});
        // Waits up to 60 seconds. On failure it shows QProcess's error and the script's standard
        // error.
        QVERIFY2(join.waitForFinished(60000) && join.exitStatus() == QProcess::NormalExit && join.exitCode() == 0,
                 qPrintable(join.errorString() + QString::fromUtf8(join.readAllStandardError())));

        const ConvertRun fromCollection = runConvert(QStringList{"typeface", collection} + args);
        // The same arguments against the first face's own file give the expected output.
        const ConvertRun fromFace = runConvert(QStringList{"typeface", first} + args);
        QCOMPARE(fromCollection.exitCode, 0);
        QCOMPARE(fromFace.exitCode, 0);
        QCOMPARE(fromCollection.out, fromFace.out);
        // Messages name the file they read, so the collection's path is replaced with the first
        // face's path before comparing.
        QCOMPARE(QString(fromCollection.err).replace(collection, first), fromFace.err);
        // The second face must give other output; otherwise the comparisons above could not tell
        // which face was read.
        QVERIFY(runConvert(QStringList{"typeface", second} + args).out != fromFace.out);
    }

    // A wrong command line: exit 2 and a hint, nothing read or written.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Arguments here start with the command name itself, unlike the other tests, where
        // runConvert's list starts with "typeface".
        QTest::newRow("no size") << QStringList{"typeface", "tiny.bdf"} << "the typeface command needs --size PIXELS";
        QTest::newRow("no font") << QStringList{"typeface", "--size", "8"} << "no FONT given";
        QTest::newRow("two fonts") << QStringList{"typeface", "a.bdf", "b.bdf", "--size", "8"}
                                   << "the typeface command takes one FONT";
        // A unit suffix makes the value no whole number; the message quotes it as given.
        QTest::newRow("size not a number") << QStringList{"typeface", "tiny.bdf", "--size", "8px"}
                                           << "--size needs a whole number, not '8px'";
        QTest::newRow("range without a dash") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--range", "32"}
                                              << "--range needs FIRST-LAST";
        // The message quotes only the part before the dash, the first number that fails.
        QTest::newRow("range of letters") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--range", "A-Z"}
                                          << "--range needs a whole number, not 'A'";
        QTest::newRow("fixed and variable") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--fixed", "--variable"}
                                            << "choose one of --fixed and --variable";
        QTest::newRow("threshold 0") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--threshold", "0"}
                                     << "--threshold needs a whole number from 1 to 255, not '0'";
        // 437 is not among the code pages typeface accepts.
        QTest::newRow("unknown code page") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--code-page", "437"}
                                           << "--code-page takes 1252, 1250, 1251, latin-1 or unicode, not '437'";
        QTest::newRow("unknown dialect") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--dialect", "ada"}
                                         << "--dialect takes pascal, basic or c, not 'ada'";
        // --output-dir is refused, pointing to --output.
        QTest::newRow("output folder") << QStringList{"typeface", "tiny.bdf", "--size", "8", "--output-dir", "x"}
                                       << "--output-dir is for several files; the typeface command writes one: use --output";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The same temporary folder is passed to runConvert for every row.
        const ConvertRun r = runConvert(args, dir.path());
        QCOMPARE(r.exitCode, 2);
        // Usage errors are prefixed with the program's name, not a font path.
        QVERIFY2(r.err.startsWith("korvex-convert: " + message), qPrintable(r.err));
        // Nothing on standard output.
        QVERIFY(r.out.isEmpty());
    }

    // Characters the font lacks: one warning line that names them all, and
    // reads as one about a single character when it names one. Control
    // codes and codes that the code page leaves unassigned are never named.
    void warnsAboutMissingCharacters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("warning"); // empty: none
        // 127 is a control code.
        QTest::newRow("several") << QStringList{"--range", "33-127"}
                                 << "warning: the font has no glyph for 36-126; each is an empty cell as wide as the space";
        // Only 36 is missing, so the singular wording "it is" is used.
        QTest::newRow("one") << QStringList{"--range", "33-36"}
                             << "warning: the font has no glyph for 36; it is an empty cell as wide as the space";
        // 128-159 are control codes under unicode and latin-1 alike, and 127 is a control code, so
        // no warning line at all.
        QTest::newRow("128 to 159 under unicode") << QStringList{"--range", "127-159", "--code-page", "unicode"}
                                                  << QString();
        QTest::newRow("128 to 159 under latin-1") << QStringList{"--range", "127-159", "--code-page", "latin-1"}
                                                  << QString();
        // With no --code-page the code page is 1252. 128 is the euro sign and is named; 129 is
        // unassigned there and is not.
        QTest::newRow("the euro sign and 129, unassigned, in 1252")
            << QStringList{"--range", "128-129"}
            << "warning: the font has no glyph for 128; it is an empty cell as wide as the space";
    }

    void warnsAboutMissingCharacters()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, warning);
        // Every row draws tiny.bdf at its one size, 8.
        const ConvertRun r = runConvert(QStringList{"typeface", tiny, "--size", "8"} + args);
        QCOMPARE(r.exitCode, 0);
        // Only warning lines are compared. An empty warning column means no warning line may
        // appear.
        QCOMPARE(errLines(r).filter(": warning: "), warning.isEmpty() ? QStringList() : QStringList{tiny + ": " + warning});
    }

    // A glyph that FreeType draws without ink although its outline has some
    // is named (Liberation Serif at 8 pixels: '.', ':' and ';').
    void warnsAboutGlyphsWithoutInk()
    {
        if (!QFile::exists(kLiberationSerif))
            QSKIP("Debian's fonts-liberation2 is not installed");
        // No --range, so the default 32-127 is drawn.
        const ConvertRun several = runConvert({"typeface", kLiberationSerif, "--size", "8"});
        QCOMPARE(several.exitCode, 0);
        // Adjacent codes join into a span (58-59), and spans are separated by commas.
        QCOMPARE(errLines(several).filter(": warning: "),
                 QStringList{kLiberationSerif + ": warning: FreeType draws 46, 58-59 without ink at this size, although "
                                                "the font's outlines of them have ink"});
        // 46-50 holds only the first of the three, so the singular "outline of it" is used.
        const ConvertRun one = runConvert({"typeface", kLiberationSerif, "--size", "8", "--range", "46-50"});
        QCOMPARE(errLines(one).filter(": warning: "),
                 QStringList{kLiberationSerif + ": warning: FreeType draws 46 without ink at this size, although the "
                                                "font's outline of it has ink"});
    }

    // Bitmap fonts list their sizes one per line. Scalable fonts give one line for 1-255. A font
    // that is both also lists its strikes.
    void listsSizes()
    {
        const ConvertRun bitmap = runConvert({"typeface", tiny, "--list-sizes"});
        QCOMPARE(bitmap.exitCode, 0);
        QCOMPARE(bitmap.out, QByteArray("8\n"));
        QVERIFY(bitmap.err.isEmpty());
        if (QFile::exists(kDejaVuSansMono)) {
            const ConvertRun scalable = runConvert({"typeface", kDejaVuSansMono, "--list-sizes"});
            QCOMPARE(scalable.exitCode, 0);
            QCOMPARE(scalable.out, QByteArray("scalable: every size from 1 to 255 pixels\n"));
        }
        if (QFile::exists(kTerminus)) {
            const ConvertRun strikes = runConvert({"typeface", kTerminus, "--list-sizes"});
            QCOMPARE(strikes.exitCode, 0);
            // Only the first three lines are checked, so the font may have further strikes.
            QVERIFY2(strikes.out.startsWith("scalable: every size from 1 to 255 pixels\n"
                                            "12: the bitmap strike of 12 pixels per em\n"
                                            "14: the bitmap strike of 14 pixels per em\n"),
                     strikes.out.constData());
        }
        // A file that is not a font fails here too, with exactly the same message as a table
        // request.
        const ConvertRun none = runConvert({"typeface", notAFont, "--list-sizes"});
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(none.err, notAFont + ": " + kNotTaken + "\n");
    }

    // The FreeType that Linux links is the version whose source the other
    // builds compile (third_party/freetype); the Wine and Node tests compare
    // their builds' line with this one's.
    void printsFreeTypesVersion()
    {
        // third_party/freetype lies two folders above the test data folder.
        const QDir sources(QStringLiteral(KORVEX_TEST_DATA_DIR "/../../third_party/freetype"));
        // Exactly one .dsc file, so the version read from it is unambiguous.
        const QStringList dsc = sources.entryList({"freetype_*.dsc"});
        QCOMPARE(dsc.size(), 1);
        // freetype_2.12.1+dfsg-5+deb12u4.dsc: 2.12.1
        const QString version = dsc.first().section('_', 1).section('+', 0, 0);
        // --version needs no font.
        const ConvertRun r = runConvert({"typeface", "--version"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, ("FreeType " + version + "\n").toUtf8());
        QVERIFY(r.err.isEmpty());
    }

    void help()
    {
        const ConvertRun r = runConvert({"typeface", "--help"});
        QCOMPARE(r.exitCode, 0);
        // The help text goes to standard output and exit is 0.
        QVERIFY(r.out.startsWith("Usage:\n  korvex-convert typeface FONT --size PIXELS"));
        QVERIFY(r.err.isEmpty());
        // Each option has a line of its own.
        for (const char* option : {"--size PIXELS", "--list-sizes", "--range FIRST-LAST", "--code-page PAGE", "--fixed",
                                   "--variable", "--threshold N", "--dialect DIALECT", "--name NAME", "--output FILE",
                                   "--quiet", "-h, --help"})
            QVERIFY2(r.out.contains("\n  " + QByteArray(option) + " "), option);
        // The program's general help also lists the typeface usage line.
        const ConvertRun all = runConvert({"--help"});
        QVERIFY(all.out.contains("korvex-convert typeface FONT --size PIXELS"));
    }
};

// No QCoreApplication is created: the tests only start processes and touch files.
QTEST_APPLESS_MAIN(TestCliTypeface)
#include "tst_cli_typeface.moc"
