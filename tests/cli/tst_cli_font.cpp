// korvex-convert font, run as a program.

#include "tests/support/convertprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ConvertRun;

// Forwards to runConvert with an empty second argument. The optional stdoutFile is passed on as
// the third argument; writeFailuresAreFailures passes "/dev/full" there to make writes to standard
// output fail.
Run run(const QStringList& args, const QString& stdoutFile = {}) { return runConvert(args, {}, stdoutFile); }

// Ends in a slash, so a fixture's file name is appended directly, as in kFonts +
// "01_mC_Tiny3x5.c".
const QString kFonts = QStringLiteral(KORVEX_TEST_DATA_DIR "/fonts/");
// The first line the converter prints for a source it refuses. badInput, realSources and
// writesSeveralFilesIntoFolder expect it, followed by a second line that gives the particular
// reason.
const QString kNotAFont = "Doesn't seem to be a proper font file from GLCD Font Creator 1.1.0 - mE Edition!";


// Lines of ASCII text as the converter writes them: CR LF after each line,
// the last one only when asked.
QByteArray crlf(const QStringList& lines, bool finalBreak)
{
    // Join, then add the optional break. {"a", "b"} gives "a\r\nb", or "a\r\nb\r\n" with
    // finalBreak. toLatin1 is used because the callers' lines are plain ASCII.
    QByteArray out = lines.join("\r\n").toLatin1();
    if (finalBreak)
        out += "\r\n";
    return out;
}

// The three source languages the examples are written in. They differ only in the texts that
// textsOf and declaration return.
enum Dialect { Pascal, Basic, C };

// The per-dialect pieces: the line-comment marker, the prefix of each hex item, and the line that
// closes the table.
struct DialectTexts {
    QString comment;
    QString hex;
    QString end;
};

DialectTexts textsOf(Dialect d)
{
    // C breaks out of the switch and takes the return after it, so any value not listed here also
    // gets the C texts.
    switch (d) {
    case Pascal:
        return {"//", "$", "        );"};
    case Basic:
        return {"'", "$", "        )"};
    case C:
        break;
    }
    return {"//", "0x", "        };"};
}

QString declaration(Dialect d, const QString& name, int size, bool converted)
{
    // Only the Pascal form uses the converted flag. The source has "Tiny3x8 :" and the converted
    // output has "Tiny3x8:". Basic and C read the same before and after, and C ignores size.
    const QString sep = converted ? ":" : " :";
    switch (d) {
    case Pascal:
        return "const " + name + sep + " array[" + QString::number(size) + "] of byte = (";
    case Basic:
        return "const " + name + " as byte[" + QString::number(size) + "] = (";
    case C:
        break;
    }
    return "const unsigned short " + name + "[] = {";
}

QStringList headOf(const DialectTexts& t, const QString& warning, const QString& second, const QString& name, const QString& size)
{
    // Always six lines: the warning, its second line, a blank, the name, the size and a blank.
    // This puts the declaration at index 6 and the first data row at index 7, the indices that the
    // tests below use.
    return {t.comment + warning, second, "", t.comment + "GLCD FontName : " + name, t.comment + "GLCD FontSize : " + size, ""};
}

QStringList convertedHeadOf(const DialectTexts& t, const QString& name, const QString& size)
{
    // The converter replaces the tool's two warning lines with this pair. The second line carries
    // the comment marker here, while the source's second line is passed in as it stands.
    return headOf(t, "WARNING: This font requires Korvex library", t.comment + "         and cannot be used with mE's GLCD libs.",
                  name, size);
}

// Example 1: a variable-width font of two characters, widths 3 and 2, named
// name (with arrayName, the name as an array's).
QStringList example1(Dialect d, const QString& name = "Tiny3x8", const QString& arrayName = "Tiny3x8")
{
    // Row A is a width item 03 followed by three columns. Row B is width 02 followed by three
    // columns, the last being 00. That makes 2 rows × 4 items = 8, the declared size. Indices are
    // 6 declaration, 7 row A, 8 row B and 9 end.
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    return headOf(t, "WARNING: This Font Require X-GLCD Lib.", t.comment + "         You can not use it with MikroE GLCD Lib.",
                  name, "3 x 8")
        + QStringList{declaration(d, arrayName, 8, false),
                      "        " + h + "03, " + h + "7E, " + h + "09, " + h + "7E,  " + t.comment + " Code for char A",
                      "        " + h + "02, " + h + "7F, " + h + "49, " + h + "00   " + t.comment + " Code for char B", t.end};
}

QStringList example1Converted(Dialect d, int offset, const QString& name = "Tiny3x8",
                              const QString& arrayName = "Tiny3x8")
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    // Offset 32 gives the four-item header 82, 02, 00, 08. Any other offset raises the first item
    // by 8 (82 → 8A) and appends 06 and the offset as two hex digits, so 65 appends "41". The 08
    // matches the font height in "3 x 8".
    const QString header = offset == 32
        ? "        " + h + "82, " + h + "02, " + h + "00, " + h + "08,"
        : "        " + h + "8A, " + h + "02, " + h + "00, " + h + "08, " + h + "06, " + h
            + QString::number(offset, 16).toUpper().rightJustified(2, '0') + ",";
    // The cut item and its blank become blanks, and so does the comma before it.
    const QString cut(2 + h.size() + 4 + 1, ' ');
    // Size 15 is a 4-item header, plus 2 two-item lines, plus row A's 4 items, plus row B's 3
    // after the cut. With the six-item header it is 17. The cut is h.size() + 7 spaces: 8 for "$"
    // and 9 for "0x". These equal ", $00" or ", 0x00" plus the three spaces that followed it, so
    // the comment stays in its column.
    return convertedHeadOf(t, name, "3 x 8")
        + QStringList{declaration(d, arrayName, offset == 32 ? 15 : 17, true),
                      header,
                      "        " + h + "04, " + h + "00, " + t.comment + "   1",
                      "        " + h + "08, " + h + "00, " + t.comment + "   2",
                      "        " + h + "03, " + h + "7E, " + h + "09, " + h + "7E,  " + t.comment + " Code for char A",
                      "        " + h + "02, " + h + "7F, " + h + "49" + cut + t.comment + " Code for char B", t.end};
}

// Example 2: a fixed-width font of two characters, 2 x 8.
QStringList example2(Dialect d)
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    // A fixed-width font has no width item, so each row holds two column bytes and the table is 4
    // bytes. The second head line is free text, which the converter does not inspect in these
    // tests.
    return headOf(t, "WARNING: This Font is usable only with MikroE GLCD Lib.", "(any text)", "Fix2x8", "2 x 8")
        + QStringList{declaration(d, "Fix2x8", 4, false), "        " + h + "7E, " + h + "09,  " + t.comment + " Code for char A",
                      "        " + h + "7F, " + h + "49   " + t.comment + " Code for char B", t.end};
}

QStringList example2Converted(Dialect d, int offset)
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    // Unlike example1Converted, the offset header is written out with 41 (65) rather than built
    // from offset. Every caller passes either 32 or 65. Sizes are 4 + 4 = 8 and 6 + 4 = 10,
    // because a fixed-width font adds no per-character lines and cuts no item.
    const QString header = offset == 32 ? "        " + h + "81, " + h + "02, " + h + "02, " + h + "08,"
                                        : "        " + h + "89, " + h + "02, " + h + "02, " + h + "08, " + h + "06, " + h + "41,";
    return convertedHeadOf(t, "Fix2x8", "2 x 8")
        + QStringList{declaration(d, "Fix2x8", offset == 32 ? 8 : 10, true), header,
                      "        " + h + "7E, " + h + "09,  " + t.comment + " Code for char A",
                      "        " + h + "7F, " + h + "49   " + t.comment + " Code for char B", t.end};
}

// Lines as raw bytes, split at CR LF, CR or LF.
QList<QByteArray> rawLines(const QByteArray& bytes)
{
    // A CR LF pair counts as one break, while a lone CR or LF is one break each. "a\r\n" gives
    // ["a"], and "a\r\r" gives ["a", ""]. A trailing text without a break is kept, and an empty
    // input gives an empty list.
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // No empty piece is added after a final break. This lets the line counts of input and output
    // be compared directly.
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

} // namespace

// Each test writes its inputs into the temporary folder dir and runs the converter as a separate
// program through run. It then checks the exit status, standard error and standard output byte for
// byte.
class TestCliFont : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Only builds the path inside the temporary folder; nothing is created.
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // 3 dialects × 2 offsets × 2 final-break choices × 2 examples give 24 rows. The expected text
    // ends the same way as the source, so the converter must keep a missing final break.
    void workedExamples_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("finalBreak");
        QTest::addColumn<QStringList>("expected");

        const QList<std::pair<const char*, Dialect>> dialects{{"mikroPascal", Pascal}, {"mikroBasic", Basic}, {"mikroC", C}};
        for (const auto& [name, d] : dialects) {
            for (const int offset : {32, 65}) {
                for (const bool finalBreak : {true, false}) {
                    const QByteArray tail = QByteArray::number(offset) + (finalBreak ? ", final break" : ", no final break");
                    QTest::addRow("example 1, %s, offset %s", name, tail.constData())
                        << example1(d) << offset << finalBreak << example1Converted(d, offset);
                    QTest::addRow("example 2, %s, offset %s", name, tail.constData())
                        << example2(d) << offset << finalBreak << example2Converted(d, offset);
                }
            }
        }
    }
    void workedExamples()
    {
        QFETCH(QStringList, source);
        QFETCH(int, offset);
        QFETCH(bool, finalBreak);
        QFETCH(QStringList, expected);

        const QString input = path("example.mpas");
        QVERIFY(writeAll(input, crlf(source, finalBreak)));
        // --offset is given, so no offset note is printed and standard error holds only the
        // success line.
        const Run r = run({"font", "--offset", QString::number(offset), input});
        QCOMPARE(r.err, QString("Font file successfully converted.\n"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, crlf(expected, finalBreak));
        // Without --offset, the records' comments ("Code for char A") lead the converter to 65.
        // The second run can therefore match only the offset-65 expectation.
        if (offset != 65)
            return;
        // Without --offset the records' comments, "Code for char A" first,
        // put the table at 65, with a note that says so.
        const Run byRecords = run({"font", input});
        QCOMPARE(byRecords.err, QString("font offset 65: the first record's comment names 'A' (65)\n"
                                        "Font file successfully converted.\n"));
        QCOMPARE(byRecords.exitCode, 0);
        QCOMPARE(byRecords.out, crlf(expected, finalBreak));
    }

    // Without --offset, a font whose records' comments name no character and
    // whose name states its characters ("... 46 to 57", as the font tool
    // names a font of some characters) starts at the first of them, with a
    // note that says so; --offset still decides, and --quiet leaves the note
    // out.
    void offsetFromTheName_data()
    {
        // offset is the table's expected start after conversion. err is the whole of standard
        // error, notes included.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("err");

        const QString converted = "Font file successfully converted.\n";
        QTest::newRow("range stated") << "Tiny3x8 65 to 66" << QStringList() << 65
                                      << "font offset 65: the font's name states its characters as 65 to 66\n" + converted;
        // Both ends of the accepted range, 32 and 128, are taken from the name as they stand.
        QTest::newRow("range starts at the space") << "Tiny3x8 32 to 33" << QStringList() << 32
                                                   << "font offset 32: the font's name states its characters as 32 to 33\n"
                + converted;
        QTest::newRow("range starts at 128") << "Tiny3x8 128 to 129" << QStringList() << 128
                                             << "font offset 128: the font's name states its characters as 128 to 129\n"
                + converted;
        // A stated range outside 32 to 128 falls back to 32, and the note says why.
        QTest::newRow("range below 32") << "Tiny3x8 0 to 1" << QStringList() << 32
                                        << "font offset 32: the font's name states its characters as 0 to 1, but a "
                                           "table starts at a code from 32 to 128\n" + converted;
        QTest::newRow("range above 128") << "Tiny3x8 200 to 201" << QStringList() << 32
                                         << "font offset 32: the font's name states its characters as 200 to 201, but "
                                            "a table starts at a code from 32 to 128\n" + converted;
        QTest::newRow("no range") << "Tiny3x8" << QStringList() << 32 << converted;
        // An explicit --offset, in either spelling, wins over the name and prints no note.
        QTest::newRow("--offset decides") << "Tiny3x8 65 to 66" << QStringList{"--offset", "70"} << 70 << converted;
        QTest::newRow("--offset 32 decides") << "Tiny3x8 65 to 66" << QStringList{"--offset=32"} << 32 << converted;
        // err is empty here, so --quiet drops the success line as well as the note.
        QTest::newRow("--quiet") << "Tiny3x8 65 to 66" << QStringList{"--quiet"} << 65 << QString();
    }
    void offsetFromTheName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(int, offset);
        QFETCH(QString, err);

        // The array is named with underscores for spaces, as the real sources' declarations show:
        // "Tiny3x8 65 to 66" becomes "Tiny3x8_65_to_66".
        QString arrayName = name;
        arrayName.replace(' ', '_');
        const QString input = path("range.mpas");
        // Records whose comments name no character.
        const auto uncommented = [](QStringList lines) { return lines.replaceInStrings("Code for char ", "glyph "); };
        QVERIFY(writeAll(input, crlf(uncommented(example1(Pascal, name, arrayName)), true)));
        // The options go between "font" and the file name.
        const Run r = run(QStringList{"font"} + options + QStringList{input});
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, crlf(uncommented(example1Converted(Pascal, offset, name, arrayName)), true));

        // The same in another dialect.
        QVERIFY(writeAll(input, crlf(uncommented(example1(C, name, arrayName)), true)));
        const Run c = run(QStringList{"font"} + options + QStringList{input});
        QCOMPARE(c.err, err);
        QCOMPARE(c.out, crlf(uncommented(example1Converted(C, offset, name, arrayName)), true));
    }

    // Example 1 exactly as it reads in mikroPascal with the
    // font offset 65, line by line.
    void workedExampleAsWritten()
    {
        // Index 7 is the six-item header and 8 the first per-character line. Index 11 is the cut
        // row B: "$49" is followed by eight spaces in Pascal and nine in C, and Basic uses ' as
        // its comment marker.
        const QStringList expected = example1Converted(Pascal, 65);
        QCOMPARE(expected[0], QString("//WARNING: This font requires Korvex library"));
        QCOMPARE(expected[1], QString("//         and cannot be used with mE's GLCD libs."));
        QCOMPARE(expected[6], QString("const Tiny3x8: array[17] of byte = ("));
        QCOMPARE(expected[7], QString("        $8A, $02, $00, $08, $06, $41,"));
        QCOMPARE(expected[8], QString("        $04, $00, //   1"));
        QCOMPARE(expected[11], QString("        $02, $7F, $49        // Code for char B"));
        QCOMPARE(example1Converted(C, 65)[11], QString("        0x02, 0x7F, 0x49         // Code for char B"));
        QCOMPARE(example1Converted(Basic, 65)[8], QString("        $04, $00, '   1"));
    }

    // The real font sources: the outcome their README gives; every line
    // outside the warning lines and the table comes back byte for byte.
    void realSources_data()
    {
        // firstDataLine is the zero-based index of the header row in the output, and so also the
        // line number of the declaration. charCount is the number of data rows, which the
        // conversion adds as per-character lines plus one header line.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("charCount");
        QTest::addColumn<int>("firstDataLine");
        QTest::addColumn<QString>("arrayName");
        QTest::addColumn<QByteArray>("type"); // the header's first item: 82 from the space, 8A with an offset

        const QString ok = "Font file successfully converted.\n";
        const QString space = "font offset 32: the first record's comment names the space (32)\n";
        const QString refused = kNotAFont + "\n";
        // Rows 01 to 05 start at the space, which the note reports, and 96 records give a header
        // count of 0x60.
        QTest::newRow("01") << "01_mC_Tiny3x5.c" << 0 << space + ok << 96 << 12 << "Tiny3x5" << QByteArray("82");
        QTest::newRow("03") << "03_mC_DejaVuSansMono8x14.c" << 0 << space + ok << 96 << 12 << "DejaVu_Sans_Mono8x14" << QByteArray("82");
        QTest::newRow("05") << "05_mC_DejaVuSansMono10x16_lowerhex.c" << 0 << space + ok << 96 << 12 << "DejaVu_Sans_Mono10x16" << QByteArray("82");
        // The first 32 records' comments name no character.
        QTest::newRow("06") << "06_mC_DejaVuCtrlHex8x12.c" << 0 << ok << 128 << 12 << "DejaVu_Ctrl_Hex8x12" << QByteArray("82");
        // The first record's comment is empty, which names the space; the
        // records from 33 on name their characters.
        QTest::newRow("10") << "10_mC_PatternIcons33x33.c" << 0
                            << space + "warning: record 34 (line 46) names '!' (33) where 'A' (65) follows the "
                                       "records before it: the records' characters are not consecutive\n" + ok
                            << 98 << 12 << "pattern_icons33x33" << QByteArray("82");
        // A size note follows the success line here.
        QTest::newRow("12") << "12_mC_DejaVuSans12x24.c" << 0
                            << space + ok + "Font table size reduced from 7992 to 4729 bytes.\n" << 216 << 12 << "DejaVu_Sans12x24" << QByteArray("82");
        // A refused source leaves charCount, firstDataLine, arrayName and type unused; they are
        // set to 0 and empty.
        QTest::newRow("15") << "15_mC_DejaVuSans9x11_commentline.c" << 1
                            << refused + "line 10: a '//GLCD FontSize : W x H' line belongs here, found '//Drawn from "
                                         "DejaVu Sans, with a note added by hand'\n"
                            << 0 << 0 << "" << QByteArray("82");
        // Its records and its name state its characters, 46 to 57: the table starts at 46.
        QTest::newRow("22") << "22_mC_LiberationSans11x14_progmem.h" << 0
                            << "font offset 46: the first record's comment names '.' (46)\n" + ok
                + "Font table size reduced from 276 to 264 bytes.\n"
                            << 12 << 23 << "Liberation_Sans11x14_46_to_57" << QByteArray("8A");
        QTest::newRow("27") << "27_mC_DejaVuSansMono8x8_mikroe_tabs_widthbyte.cpp" << 1
                            << refused + "line 14: the table's first row of items ('0x..') belongs here, found '        "
                                         "8,8,32,0, // width, height, start character'\n"
                            << 0 << 0 << "" << QByteArray("82");
        QTest::newRow("refused: a PNG picture") << "refused_png_picture.c" << 1
                                                << refused + "this is a PNG picture, not the text of a font source\n" << 0
                                                << 0 << "" << QByteArray("82");
        QTest::newRow("refused: a Korvex table")
            << "refused_korvex_table.c" << 1
            << refused + "line 1: '//WARNING: This font requires Korvex library': this is a Korvex font table already "
                         "(converted, or made by typeface); it needs no conversion\n"
            << 0 << 0 << "" << QByteArray("82");
        // A Basic source, so the expected line is shown with its own ' marker, giving ''GLCD. It
        // fails with "Application error!" rather than kNotAFont.
        QTest::newRow("refused: a note after the size")
            << "refused_sizenote.mbas" << 1
            << "Application error!\nline 10: a ''GLCD FontSize : W x H' line belongs here, found ''GLCD FontSize : 3 x "
               "8 (3 characters)' ('8 (3 characters)' is not a whole number)\n"
            << 0 << 0 << "" << QByteArray("82");
    }
    void realSources()
    {
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(int, charCount);
        QFETCH(int, firstDataLine);
        QFETCH(QString, arrayName);
        QFETCH(QByteArray, type);

        // A single FILE without --output writes the converted text to standard output.
        const Run r = run({"font", kFonts + file});
        // A refused source is named on each line.
        QCOMPARE(r.err, exitCode == 0 ? message : namedLines(kFonts + file, message));
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY(r.out.isEmpty());
            return;
        }
        const QList<QByteArray> in = rawLines(readAll(kFonts + file));
        const QList<QByteArray> out = rawLines(r.out);
        // The output ends in CR LF and uses no other break. There is no doubled CR, and no LF is
        // left once every CR LF pair is removed.
        QVERIFY(r.out.endsWith("\r\n"));
        QVERIFY(!r.out.contains("\r\r") && !QByteArray(r.out).replace("\r\n", "").contains('\n'));
        // One header line and one per-character line per record are inserted. For 01, 96 records
        // add 97 lines.
        QCOMPARE(out.size(), in.size() + 1 + charCount);
        QCOMPARE(out[firstDataLine - 1], "const unsigned short " + arrayName.toLatin1() + "[] = {");
        // Two upper-case hex digits: 96 gives "60", 128 gives "80" and 12 gives "0C". The header
        // must start with the type, this count and 00.
        const QByteArray count = QByteArray::number(charCount, 16).toUpper().rightJustified(2, '0');
        QVERIFY(out[firstDataLine].startsWith("        0x" + type + ", 0x" + count + ", 0x00, 0x"));
        const int tableEnd = firstDataLine + charCount; // first line after the data rows, before conversion
        for (int i = 0; i < in.size(); ++i) {
            // The line after a warning line is skipped too, because the converter replaces both
            // lines of the pair.
            const bool warning = in[i].startsWith("//WARNING") || (i > 0 && in[i - 1].startsWith("//WARNING"));
            const int o = i < firstDataLine ? i : i + 1 + charCount;
            if (i >= firstDataLine && i < tableEnd) {
                // A cut row keeps its comment in its column.
                QCOMPARE(out[o].indexOf("//"), in[i].indexOf("//"));
                continue;
            }
            // The warning pair and the declaration are rewritten by the conversion; every other
            // line outside the table must match exactly.
            if (warning || i == firstDataLine - 1)
                continue;
            QVERIFY2(out[o] == in[i], qPrintable(QString("line %1 changed").arg(i)));
        }
    }

    // The output keeps the source's encoding and mark and every byte that the
    // conversion does not rewrite.
    void keepsEncodings_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("extra");

        // Every code from 0x80 to 0xFF becomes one byte each in the 8-bit encoding, since toLatin1
        // maps them one to one.
        QString high;
        for (int c = 0x80; c <= 0xFF; ++c)
            high += QChar(c);
        QTest::newRow("8-bit, every byte from 80 to FF") << "8-bit" << high;
        // The Unicode rows add multi-byte UTF-8 sequences, one of four bytes that becomes a
        // surrogate pair in UTF-16, and three control bytes.
        const QString unicode = high + QString::fromUtf8(" \xCE\xA9 \xE2\x82\xAC \xD0\x96 \xF0\x9F\x98\x80 \x7F\x0B\x0C");
        QTest::newRow("UTF-8 with mark") << "UTF-8" << unicode;
        QTest::newRow("UTF-16LE with mark") << "UTF-16LE" << unicode;
        QTest::newRow("UTF-16BE with mark") << "UTF-16BE" << unicode;
        QTest::newRow("UTF-16LE ending in half a character") << "UTF-16LE odd" << unicode;
    }
    void keepsEncodings()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, extra);

        // The extra text stands in a comment line of its own and in the
        // comments of a kept row and of a cut row.
        const auto withExtra = [&](QStringList lines, int commentLine, int rowA, int rowB) {
            lines[commentLine] = "// " + extra;
            lines[rowA] += " " + extra;
            lines[rowB] += " " + extra;
            return lines.join("\r\n") + "\r\n";
        };
        const QString source = withExtra(example1(Pascal), 2, 7, 8);
        const QString expected = withExtra(example1Converted(Pascal, 65), 2, 10, 11);

        // 8-bit has no mark, UTF-8 gets its three-byte mark, and UTF-16 gets the mark for its byte
        // order. The "odd" row appends one stray byte, giving an odd length. encode is applied to
        // both source and expected, so the stray byte must come out unchanged.
        const auto encode = [&](const QString& text) -> QByteArray {
            if (encoding == "8-bit")
                return text.toLatin1();
            if (encoding == "UTF-8")
                return "\xEF\xBB\xBF" + text.toUtf8();
            const bool le = encoding.startsWith("UTF-16LE");
            QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
            const QByteArray stray = encoding.endsWith("odd") ? QByteArray("\x7F") : QByteArray();
            return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encoder(text)) + stray;
        };
        const QString input = path("encoded.mpas");
        QVERIFY(writeAll(input, encode(source)));
        // --offset 65 is given so that the only standard error line is the success line.
        const Run r = run({"font", "--offset", "65", input});
        QCOMPARE(r.err, QString("Font file successfully converted.\n"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, encode(expected));
    }

    // Files that are no font source, or broken ones: an outcome and exit
    // status 1, nothing on standard output, never a crash or a hang.
    void badInput_data()
    {
        // message is the whole of standard error before namedLines prefixes each line with the
        // file's path.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        const QByteArray warning = "//WARNING: This Font Require X-GLCD Lib.\r\n";
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7) % 256);
        // Each copy breaks one thing in example 1. Row B (index 8) gets an item that is not hex,
        // or loses its items. The declaration (index 6) claims 16 bytes, more than the rows hold,
        // or 9, which is not what they hold.
        QStringList noNumber = example1(Pascal);
        noNumber[8].replace("$02", "$G2");
        QStringList noItems = example1(Pascal);
        noItems[8] = "        // Code for char B";
        QStringList tooFewLines = example1(Pascal);
        tooFewLines[6].replace("[8]", "[16]");
        QStringList wrongSize = example1(Pascal);
        wrongSize[6].replace("[8]", "[9]");

        // The outcome when no warning line is found, for the empty file, the rows of '$' and the
        // 10 MB line.
        const QString noWarning = kNotAFont + "\nno '//WARNING: This Font Require X-GLCD Lib.' line, nor another "
                                              "warning line of the font tool";
        // Errors found after the offset is chosen from the records come after this note. The
        // wrong-size row expects none, so that check is reported before it.
        const QString byRecords = "font offset 65: the first record's comment names 'A' (65)\n";
        QTest::newRow("empty") << QByteArray() << noWarning;
        QTest::newRow("binary") << binary
                                << kNotAFont + "\nline 1 holds a NUL byte: this is a binary file, not the text of a font source";
        QTest::newRow("rows of nothing but $") << QByteArray("$\r\n$$\r\n$$$$\n$$$$$$$$\r") << noWarning;
        QTest::newRow("warning and rows of nothing but $")
            << warning + "$\r\n$ FontName\r\n$ FontSize\r\n$ const [$]\r\n$$$$\r\n"
            << "Application error!\nline 4: a '//GLCD FontSize : W x H' line belongs here, found '$ FontSize' ('' is "
               "not a whole number)";
        QTest::newRow("width item that is no number")
            << crlf(noNumber, true) << byRecords + "Application error!\nline 9: '$G2' is not a valid integer value";
        QTest::newRow("row without items") << crlf(noItems, true) << byRecords + "Error found in font table!";
        QTest::newRow("not enough lines") << crlf(tooFewLines, true) << byRecords + "Not enough lines in font table!";
        QTest::newRow("wrong table size")
            << crlf(wrongSize, true)
            << "Wrong size of font table or wrong font size!\nthe table is declared as 9 bytes; its rows hold 8 bytes "
               "(2 rows of 4 bytes)";
        // The first seven lines are the head and the declaration, followed by a row of 10 << 20 =
        // 10485760 '$' bytes. 2621440 items is 10485760 / 4.
        QTest::newRow("first data row of 10 MB")
            << crlf(example1(Pascal).mid(0, 7), true) + QByteArray(10 << 20, '$') + "\r\n        );\r\n"
            << kNotAFont + "\nline 8: the table's first row holds 2621440 items; a 3 x 8 font's row holds 3 "
                           "(fixed-width) or 4 (variable-width, its width first)";
        QTest::newRow("one line of 10 MB") << QByteArray(10 << 20, 'x') << noWarning;
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);

        // Every row overwrites the same bad.c.
        const QString input = path("bad.c");
        QVERIFY(writeAll(input, bytes));
        const Run r = run({"font", input});
        QCOMPARE(r.err, namedLines(input, message));
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
    }

    // path(".") is the temporary folder itself, so the second row asks the converter to read a
    // folder.
    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "no such file.c";
        QTest::newRow("folder") << ".";
    }
    void unreadableFiles()
    {
        QFETCH(QString, file);
        const Run r = run({"font", path(file)});
        QCOMPARE(r.exitCode, 1);
        // With one FILE the message starts with its path, then "cannot read" and the same path,
        // then the system's reason.
        QVERIFY2(r.err.startsWith(path(file) + ": cannot read " + path(file) + ": "), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // A wrong command line: exit status 2, a one-line hint, nothing written.
    void usageErrors_data()
    {
        // problem need only appear somewhere in the single error line.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");

        const QString a = path("u1.c");
        const QString b = path("u2.c");
        QTest::newRow("no FILE") << QStringList{"font"} << "no FILE given";
        QTest::newRow("unknown option") << QStringList{"font", "--verbose", a} << "unknown option '--verbose'";
        // Only 31 is checked for the range text. The other rows check the shared start "--offset
        // needs a whole number", so 129, a sign, hex digits and an empty value are all rejected.
        QTest::newRow("offset 31") << QStringList{"font", "--offset", "31", a} << "--offset needs a whole number from 32 to 128";
        QTest::newRow("offset 129") << QStringList{"font", "--offset=129", a} << "--offset needs a whole number";
        QTest::newRow("offset not a number") << QStringList{"font", "--offset", "6a", a} << "--offset needs a whole number";
        QTest::newRow("offset with sign") << QStringList{"font", "--offset", "+65", a} << "--offset needs a whole number";
        QTest::newRow("offset empty") << QStringList{"font", "--offset=", a} << "--offset needs a whole number";
        QTest::newRow("offset hexadecimal") << QStringList{"font", "--offset", "0x41", a} << "--offset needs a whole number";
        // --offset given last has no value to take.
        QTest::newRow("offset without value") << QStringList{"font", a, "--offset"} << "option --offset needs a value";
        QTest::newRow("several FILEs without --output-dir") << QStringList{"font", a, b} << "several FILEs need --output-dir";
        QTest::newRow("--output and --output-dir")
            << QStringList{"font", "--output", path("o.c"), "--output-dir", dir.path(), a} << "cannot be used together";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);

        // Both inputs exist and are valid, so every failure comes from the command line alone.
        QVERIFY(writeAll(path("u1.c"), crlf(example1(Pascal), true)));
        QVERIFY(writeAll(path("u2.c"), crlf(example1(Pascal), true)));
        const Run r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith("korvex-convert: ") && r.err.contains(problem), qPrintable(r.err));
        QVERIFY(r.err.endsWith("Try 'korvex-convert --help'.\n"));
        // Exactly two lines: the problem and the --help hint.
        QCOMPARE(r.err.count('\n'), 2);
        QVERIFY(r.out.isEmpty());
        // Even the row that names o.c must not create it.
        QVERIFY(!QFile::exists(path("o.c")));
    }

    void writesToOutputFile()
    {
        // A folder of its own, so the file count below sees only in.mpas and out.mpas.
        QDir(dir.path()).mkpath("one");
        const QString input = path("one/in.mpas");
        const QString output = path("one/out.mpas");
        QVERIFY(writeAll(input, crlf(example1(Pascal), true)));
        // The old text is replaced by the first run.
        QVERIFY(writeAll(output, "old text"));

        Run r = run({"font", "--offset=65", "--output", output, input});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString("Font file successfully converted.\n"));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readAll(output), crlf(example1Converted(Pascal, 65), true));
        QCOMPARE(readAll(input), crlf(example1(Pascal), true));

        // A file that fails leaves the earlier output as it was.
        QVERIFY(writeAll(input, "not a font"));
        // The "--output=FILE" spelling. A source that fails must leave the output from the first
        // run byte for byte.
        r = run({"font", "--output=" + output, input});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readAll(output), crlf(example1Converted(Pascal, 65), true));
        // QDir::Hidden is included so that a leftover file whose name starts with a dot would also
        // be counted.
        QCOMPARE(QDir(path("one")).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
    }

    // Several files: each output under its own name in the folder, each
    // message prefixed by its file; one failure does not stop the others.
    void writesSeveralFilesIntoFolder()
    {
        // The failing input sits between two good ones, and messages come out in argument order.
        QDir(dir.path()).mkpath("many/in");
        QDir(dir.path()).mkpath("many/out");
        const QString a = path("many/in/a.c");
        const QString bad = path("many/in/bad.c");
        const QString b = path("many/in/b.mbas");
        // a.c is written without a final break, so its converted copy must also end without one.
        QVERIFY(writeAll(a, crlf(example2(C), false)));
        QVERIFY(writeAll(bad, "no font here\r\n"));
        QVERIFY(writeAll(b, crlf(example1(Basic), true)));

        const Run r = run({"font", "--output-dir", path("many/out"), "--offset", "65", a, bad, b});
        QCOMPARE(r.exitCode, 1);
        // The bad file's two message lines are each prefixed with its path, and the exit status is
        // 1 although two files converted.
        QCOMPARE(r.err, a + ": Font file successfully converted.\n" + bad + ": " + kNotAFont + "\n" + bad
                            + ": no '//WARNING: This Font Require X-GLCD Lib.' line, nor another warning line of the "
                              "font tool\n"
                            + b + ": Font file successfully converted.\n");
        QCOMPARE(readAll(path("many/out/a.c")), crlf(example2Converted(C, 65), false));
        QCOMPARE(readAll(path("many/out/b.mbas")), crlf(example1Converted(Basic, 65), true));
        // A failed input leaves no file of its name in the output folder.
        QVERIFY(!QFile::exists(path("many/out/bad.c")));
    }

    // The size line follows the message on its own line, prefixed as well.
    void prefixesEveryMessageLine()
    {
        QDir(dir.path()).mkpath("sizes");
        // Both fixtures convert, so the exit status is 0. Every line, notes and the size line
        // included, carries its file's prefix.
        const Run r = run({"font", "--output-dir", path("sizes"), kFonts + "22_mC_LiberationSans11x14_progmem.h",
                           kFonts + "01_mC_Tiny3x5.c"});
        QCOMPARE(r.exitCode, 0);
        const QString a = kFonts + "22_mC_LiberationSans11x14_progmem.h";
        QCOMPARE(r.err, a + ": font offset 46: the first record's comment names '.' (46)\n" + a
                            + ": Font file successfully converted.\n" + a + ": Font table size reduced from 276 to 264 bytes.\n"
                            + kFonts + "01_mC_Tiny3x5.c: font offset 32: the first record's comment names the space (32)\n"
                            + kFonts + "01_mC_Tiny3x5.c: Font file successfully converted.\n");
    }

    void optionsEndAtDoubleDash()
    {
        QDir(dir.path()).mkpath("dash");
        QVERIFY(writeAll(path("dash/-x.c"), crlf(example2(C), true)));
        // run is not used here because the working directory must be set. "-x.c" is then a
        // relative name, and "--" makes it a file rather than an option. The wait is 60000 ms.
        QProcess p;
        p.setWorkingDirectory(path("dash"));
        p.start(kConvertProgram, {"font", "--offset=32", "--", "-x.c"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), crlf(example2Converted(C, 32), true));
    }

    void writeFailuresAreFailures()
    {
        const QString input = path("w.c");
        QVERIFY(writeAll(input, crlf(example2(C), true)));
        // The folder "missing folder" does not exist, so the output cannot be written. With one
        // FILE the message has no file prefix and starts with "cannot write".
        Run r = run({"font", "--offset", "32", "--output", path("missing folder/out.c"), input});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("cannot write " + path("missing folder/out.c") + ": "), qPrintable(r.err));
        QVERIFY(!r.err.contains("successfully"));

        // isWritable is also false when the device does not exist, so both cases skip the rest.
        if (!QFileInfo("/dev/full").isWritable())
            QSKIP("no /dev/full on this system, or this user may not write it");
        // Standard output goes to /dev/full through run's second argument, so every write to it
        // fails.
        r = run({"font", "--offset", "32", input}, "/dev/full");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("cannot write to standard output: "), qPrintable(r.err));
        r = run({"font", "--output", "/dev/full", input});
        QCOMPARE(r.exitCode, 1);
        // A device given as --output is written through. /dev/null gives status 0 and is still no
        // regular file afterwards.
        r = run({"font", "--output", "/dev/null", input});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
    }

    void help()
    {
        // --help alone, with no command, succeeds and prints the usage to standard output.
        const Run r = run({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("korvex-convert font [--offset N] [--quiet] [--output FILE | --output-dir DIR] FILE..."));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCliFont)
#include "tst_cli_font.moc"
