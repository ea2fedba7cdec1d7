/*
 * Runs the font converter from end to end. Each test builds a source text from the string helpers,
 * turns it into a LineList, runs recognizeFont on it and, only when recognition succeeds, runs
 * convertFont on it. The rewritten lines, outcome, status text and table size are then compared
 * with expectations built by hand. Data-driven slots supply their rows through QTest columns, and
 * the helpers rebuild the font tool's head lines so that each row only spells out its table. Other
 * slots check single pieces: the command-line status, large values, 16-bit offset wrap, array
 * names, commented codes, the offset choice in convertFontSource and recordsFirstCode.
 */
#include "fontconv/fontconversion.h"
#include "fontconv/fontjob.h"
#include "fontconv/fontoffset.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"
#include "tests/support/linelists.h"

#include <QTest>

#include <optional>

using namespace korvex;

// Registers ConversionOutcome with Qt's meta-type system; without this, QTest::addColumn and
// QFETCH cannot carry the enum as a column type.
Q_DECLARE_METATYPE(korvex::ConversionOutcome)

namespace {

// Eight blanks that indent every table row, so expected rows can be written as kIndent plus their
// items and line up with the source rows.
const QString kIndent(8, ' ');

// The lines in front of the table as the font tool writes them, up to and
// including the declaration line.
QStringList head(const QString& comment, const QString& name, const QString& size, const QString& declaration)
{
    // Builds seven lines: two warning lines, a blank, the name and size lines, a blank, then the
    // declaration. Tests index into this layout, so the declaration is index 6 and the first table
    // row is index 7.
    return {comment + "WARNING: This Font Require X-GLCD Lib.",
            comment + "         You can not use it with MikroE GLCD Lib.",
            "",
            comment + "GLCD FontName : " + name,
            comment + "GLCD FontSize : " + size,
            "",
            declaration};
}

// The same lines after the conversion.
QStringList convertedHead(const QString& comment, const QString& name, const QString& size, const QString& declaration)
{
    // Only the two warning lines differ from head. The name, size and blank lines stay, so an
    // expected text can reuse the arguments of its source.
    return {comment + "WARNING: This font requires Korvex library",
            comment + "         and cannot be used with mE's GLCD libs.",
            "",
            comment + "GLCD FontName : " + name,
            comment + "GLCD FontSize : " + size,
            "",
            declaration};
}

// Builds a Pascal-style head whose declaration states the item count; for example,
// pascalHead("Fix2x8", "2 x 8", 4) ends in "const Fix2x8 : array[4] of byte = (".
QStringList pascalHead(const QString& name, const QString& size, int declared)
{
    return head("//", name, size, "const " + name + " : array[" + QString::number(declared) + "] of byte = (");
}

// After conversion the declaration loses the blank before the colon and states the new size, so
// expectations pass the converted size rather than the declared one.
QStringList pascalConvertedHead(const QString& name, const QString& size, int newSize)
{
    return convertedHead("//", name, size, "const " + name + ": array[" + QString::number(newSize) + "] of byte = (");
}

// Builds the runs of blanks that appear where the converter has overwritten dropped items.
QString blanks(int n) { return QString(n, ' '); }

// "$01, $02, ..., $<n>" : n data items counting up from 1.
QString counting(int n, const QString& prefix = "$")
{
    // Each item is the prefix plus the number in two upper-case hex digits, so counting(3) gives
    // "$01, $02, $03". toUpper applies to the digits only, so a "0x" prefix stays lower case.
    QStringList parts;
    for (int i = 1; i <= n; ++i)
        parts << prefix + QString("%1").arg(i, 2, 16, QChar('0')).toUpper();
    return parts.join(", ");
}

// Holds everything one run leaves behind: recognition's outcome, the conversion result, the
// rewritten lines, and the table facts that recognition fills in and conversion updates.
struct Converted {
    RecognitionResult recognition;
    ConversionResult result;
    LineList lines;
    FontTableInfo info;
};

// Follows the caller's order. Recognition comes first because it fills c.info, which convertFont
// then reads for the same lines. When recognition fails, conversion is skipped; converts()
// therefore checks the recognition outcome before the result.
Converted convertText(const QStringList& source, int offset)
{
    Converted c;
    c.lines = listOf(source);
    c.recognition = recognizeFont(c.lines, c.info);
    if (c.recognition.outcome == RecognitionOutcome::Recognised)
        c.result = convertFont(c.lines, c.info, offset);
    return c;
}

} // namespace

// A Qt Test class: each private slot is a test, and a slot named X_data supplies the rows for slot
// X.
class TestFontConversion : public QObject {
    Q_OBJECT

private slots:
    // Each row: a source that recognition accepts, the font offset, and the
    // whole text and status after the conversion.
    void converts_data()
    {
        // tableSize is the size that FontTableInfo holds afterwards: the new size on success, and
        // the declared size in every failure row below.
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<int>("offset");
        QTest::addColumn<ConversionOutcome>("outcome");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("tableSize");

        const auto Ok = ConversionOutcome::Converted;
        const QString success = "Font file successfully converted and placed in Clipboard.";
        // These are two records of a fixed 2 x 8 font with two items per row; the last record has
        // no comma and is followed by the closing row.
        const QStringList fixedRows{kIndent + "$7E, $09,  // Code for char A", kIndent + "$7F, $49   // Code for char B",
                                    kIndent + ");"};
        // The declared size 4 matches the four data items, which recognition requires.
        const QStringList fixedSource = pascalHead("Fix2x8", "2 x 8", 4) + fixedRows;

        // At offset 32 the header row is four items: $81, count 2, width 2 and height 8. The size
        // grows from 4 to 8, and the record rows stay exactly as written.
        QTest::newRow("fixed, offset 32: 4 header bytes, type 81")
            << fixedSource << 32 << Ok
            << pascalConvertedHead("Fix2x8", "2 x 8", 8) + QStringList{kIndent + "$81, $02, $02, $08,"} + fixedRows << success << 8;
        // Any other offset turns the first item into $89 and adds two items, $06 and the offset in
        // hex (33 is $21), so the size becomes 10.
        QTest::newRow("fixed, offset 33: type 89 and the pair 06 21")
            << fixedSource << 33 << Ok
            << pascalConvertedHead("Fix2x8", "2 x 8", 10) + QStringList{kIndent + "$89, $02, $02, $08, $06, $21,"} + fixedRows
            << success << 10;
        // Offset 128, written as $80, still converts; offset 129 fails in the last row of this
        // table.
        QTest::newRow("fixed, offset 128: pair 06 80")
            << fixedSource << 128 << Ok
            << pascalConvertedHead("Fix2x8", "2 x 8", 10) + QStringList{kIndent + "$89, $02, $02, $08, $06, $80,"} + fixedRows
            << success << 10;

        // 8 x 16, widths 2, 3 and 1, 17 items a row: the offsets 6, 11, 18.
        QTest::newRow("variable 8 x 16 gets smaller")
            << pascalHead("Big", "8 x 16", 51)
                   + QStringList{kIndent + "$02, " + counting(16) + ",", kIndent + "$03, " + counting(16) + ",",
                                 kIndent + "$01, " + counting(16), kIndent + ");"}
            << 32 << Ok
            << pascalConvertedHead("Big", "8 x 16", 25)
                   + QStringList{kIndent + "$82, $03, $00, $10,",
                                 kIndent + "$06, $00, //   1",
                                 kIndent + "$0B, $00, //   2",
                                 kIndent + "$12, $00, //   3",
                                 kIndent + "$02, " + counting(4) + ", " + blanks(60),
                                 kIndent + "$03, " + counting(6) + ", " + blanks(50),
                                 kIndent + "$01, " + counting(2) + "  " + blanks(70),
                                 kIndent + ");"}
            << success + "\rFont table size reduced from 51 to 25 bytes." << 25;

        // This is the closing row shared by the variable-width rows.
        const QString varTail = kIndent + ");";
        // Width 0 keeps only its width item, and the rest of its items turn to blanks; offset 65
        // gives the header $8A with $06, $41. Offsets count from the first offset entry: two
        // entries take 4 bytes, so record 1 is at 4 and record 2 at 4 + 1 = 5, and the size is 6 +
        // 4 + 1 + 3 = 14. The 8 x 16 row above follows the same rule at two bytes per column: 6, 6
        // + 5 = 11, 11 + 7 = 18, and 4 + 6 + 5 + 7 + 3 = 25.
        QTest::newRow("width 0 keeps only its width item")
            << pascalHead("Var", "2 x 8", 6)
                   + QStringList{kIndent + "$00, $AA, $BB,  // Code for char A", kIndent + "$02, $CC, $DD   // Code for char B", varTail}
            << 65 << Ok
            << pascalConvertedHead("Var", "2 x 8", 14)
                   + QStringList{kIndent + "$8A, $02, $00, $08, $06, $41,", kIndent + "$04, $00, //   1",
                                 kIndent + "$05, $00, //   2", kIndent + "$00,            // Code for char A",
                                 kIndent + "$02, $CC, $DD   // Code for char B", varTail}
            << success << 14;

        // Record 2 declares width 2 but holds one data item. It is kept as written, yet the size
        // counts its full width: offsets 4 and 4 + 2 = 6, and 4 + 4 + 2 + 3 = 13.
        QTest::newRow("short row stays, its full width still counts")
            << pascalHead("Var", "2 x 8", 6) + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "$02, $CC", varTail} << 32 << Ok
            << pascalConvertedHead("Var", "2 x 8", 13)
                   + QStringList{kIndent + "$82, $02, $00, $08,", kIndent + "$04, $00, //   1", kIndent + "$06, $00, //   2",
                                 kIndent + "$01, $AA," + blanks(6), kIndent + "$02, $CC", varTail}
            << success << 13;

        // With the last record full, it is copied unchanged; only the first record, which has
        // width 1, loses its last item, and the size stays 13.
        QTest::newRow("last row of full width keeps its end")
            << pascalHead("Var", "2 x 8", 6) + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "$02, $CC, $DD", varTail} << 32
            << Ok
            << pascalConvertedHead("Var", "2 x 8", 13)
                   + QStringList{kIndent + "$82, $02, $00, $08,", kIndent + "$04, $00, //   1", kIndent + "$06, $00, //   2",
                                 kIndent + "$01, $AA,      ", kIndent + "$02, $CC, $DD", varTail}
            << success << 13;

        // A "$" in a comment is an item too: after the kept items it is
        // blanked; as the row's last character it makes the row longer.
        QTest::newRow("$ in a comment")
            << pascalHead("Var", "2 x 8", 9)
                   + QStringList{kIndent + "$02, $7E, $01,  // A", kIndent + "$02, $7E, $01,  // Code for char $",
                                 kIndent + "$01, $7F, $02   // Code for char $ and more", varTail}
            << 32 << Ok
            << pascalConvertedHead("Var", "2 x 8", 18)
                   + QStringList{kIndent + "$82, $03, $00, $08,", kIndent + "$06, $00, //   1", kIndent + "$09, $00, //   2",
                                 kIndent + "$0C, $00, //   3", kIndent + "$02, $7E, $01,  // A",
                                 kIndent + "$02, $7E, $01,  // Code for char " + blanks(5),
                                 kIndent + "$01, $7F" + blanks(2 + 5) + " // Code for char " + blanks(5) + " more", varTail}
            << success << 18;

        // mikroBasic sources use ' as the comment sign and close with ")" alone. The offset rows
        // take ' as well, and "byte[6]" becomes "byte[13]"; widths 2 and 1 give the offsets 4 and
        // 4 + 3 = 7.
        QTest::newRow("mikroBasic variable-width, offset rows with '")
            << head("'", "Var", "2 x 8", "const Var as byte[6] = (")
                   + QStringList{kIndent + "$02, $7E, $01,  ' A", kIndent + "$01, $7F, $02   ' B", kIndent + ")"}
            << 32 << Ok
            << convertedHead("'", "Var", "2 x 8", "const Var as byte[13] = (")
                   + QStringList{kIndent + "$82, $02, $00, $08,", kIndent + "$04, $00, '   1", kIndent + "$07, $00, '   2",
                                 kIndent + "$02, $7E, $01,  ' A", kIndent + "$01, $7F" + blanks(7) + " ' B", kIndent + ")"}
            << success << 13;

        // With a tab in front of the first item, the inserted header row gets a single blank as
        // its indent, and the tabbed rows are left as they were.
        QTest::newRow("tab in front of the first item counts as one blank")
            << pascalHead("Fix2x8", "2 x 8", 4) + QStringList{"\t$7E, $09,", "\t$7F, $49", ");"} << 32 << Ok
            << pascalConvertedHead("Fix2x8", "2 x 8", 8) + QStringList{" $81, $02, $02, $08,", "\t$7E, $09,", "\t$7F, $49", ");"}
            << success << 8;

        // The declaration takes a name that a compiler accepts; the rest of
        // the text keeps the font's name as it was.
        QTest::newRow("mikroC name made an identifier")
            << head("//", "Terminal+Ctrl+Hex8x12", "2 x 8", "const unsigned short Terminal_Ctrl_Hex8x12[] = {")
                   + QStringList{kIndent + "0x7E, 0x09,", kIndent + "0x7F, 0x49", kIndent + "};"}
            << 32 << Ok
            << convertedHead("//", "Terminal+Ctrl+Hex8x12", "2 x 8", "const unsigned short Terminal_Ctrl_Hex8x12[] = {")
                   + QStringList{kIndent + "0x81, 0x02, 0x02, 0x08,", kIndent + "0x7E, 0x09,", kIndent + "0x7F, 0x49", kIndent + "};"}
            << success << 8;

        // The warning lines follow their text: rows inserted above them do
        // not shift the rewriting onto rows of the table.
        {
            // Replacing the first warning line and appending a warning after the table checks that
            // the rewrite finds the warning by its text. The lower warning is rewritten, and its
            // second line takes the place of the blank that followed it.
            QStringList source = pascalHead("Fix2x8", "2 x 8", 4) + fixedRows + QStringList{"", "//WARNING: This Font Require X-GLCD Lib.", ""};
            source[0] = "// a comment";
            QStringList expected = convertedHead("//", "Fix2x8", "2 x 8", "const Fix2x8: array[8] of byte = (")
                + QStringList{kIndent + "$81, $02, $02, $08,"} + fixedRows
                + QStringList{"", "//WARNING: This font requires Korvex library", "//         and cannot be used with mE's GLCD libs."};
            expected[0] = "// a comment";
            // The source's second head line is kept as written, because the line above it is no
            // longer the warning.
            expected[1] = source[1];
            QTest::newRow("warning below the table") << source << 32 << Ok << expected << success << 8;
        }
        {
            // With the warning right above the declaration and no second warning line, the new
            // second line is inserted between them, so the declaration and the header row move
            // down by one.
            QStringList source{"", "//GLCD FontName : Fix2x8", "//GLCD FontSize : 2 x 8",
                               "//WARNING: This Font Require X-GLCD Lib.", "const Fix2x8 : array[4] of byte = ("};
            QStringList expected{"", "//GLCD FontName : Fix2x8", "//GLCD FontSize : 2 x 8",
                                 "//WARNING: This font requires Korvex library", "//         and cannot be used with mE's GLCD libs.",
                                 "const Fix2x8: array[8] of byte = (", kIndent + "$81, $02, $02, $08,"};
            QTest::newRow("warning right above the declaration keeps it")
                << source + fixedRows << 32 << Ok << expected + fixedRows << success << 8;
        }
        {
            // move(0, last) carries the first warning line to the very end of the text, after the
            // closing row.
            QStringList source = pascalHead("Fix2x8", "2 x 8", 4) + fixedRows;
            source.move(0, source.size() - 1);
            QStringList expected = pascalConvertedHead("Fix2x8", "2 x 8", 8) + QStringList{kIndent + "$81, $02, $02, $08,"} + fixedRows;
            // The head now starts with the source's old second warning line, which stays as
            // written. So both converted warning lines are removed from the front and that line is
            // put back; the warning at the end is rewritten and followed by its new second line.
            expected.removeFirst();
            expected.removeFirst();
            expected.prepend(source[0]);
            expected << "//WARNING: This font requires Korvex library" << "//         and cannot be used with mE's GLCD libs.";
            QTest::newRow("warning on the last line") << source << 32 << Ok << expected << success << 8;
        }

        // Failures: what the row pass rewrote stays, nothing else changes.
        const QStringList threeRows = pascalHead("Var", "2 x 8", 9);
        // The first two records have width 1 and lose their last item. The third has no items, so
        // the pass stops there with ErrorInTable and the two rewritten rows remain.
        QTest::newRow("row pass stops in its third row")
            << threeRows + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "$01, $CC, $DD,", kIndent + "  // no items", varTail}
            << 32 << ConversionOutcome::ErrorInTable
            << threeRows + QStringList{kIndent + "$01, $AA,      ", kIndent + "$01, $CC,      ", kIndent + "  // no items", varTail}
            << "Error found in font table!" << 9;
        // A width item with a non-hex digit gives ApplicationError instead; only the first record
        // had been rewritten when the pass reached it.
        QTest::newRow("width item that is no number")
            << threeRows + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "$G1, $CC, $DD,", kIndent + "$01, $EE, $FF", varTail}
            << 32 << ConversionOutcome::ApplicationError
            << threeRows + QStringList{kIndent + "$01, $AA,      ", kIndent + "$G1, $CC, $DD,", kIndent + "$01, $EE, $FF", varTail}
            << "Application error!" << 9;
        // "$1," also gives ApplicationError, again after only the first record has been rewritten.
        QTest::newRow("one-digit width item takes its comma")
            << threeRows + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "$1, $CC, $DD,", kIndent + "$01, $EE, $FF", varTail}
            << 32 << ConversionOutcome::ApplicationError
            << threeRows + QStringList{kIndent + "$01, $AA,      ", kIndent + "$1, $CC, $DD,", kIndent + "$01, $EE, $FF", varTail}
            << "Application error!" << 9;
        // A row of nothing but "$" signs yields no readable width and fails the same way, with the
        // first record again rewritten.
        QTest::newRow("row of nothing but $")
            << threeRows + QStringList{kIndent + "$01, $AA, $BB,", "$$$$", kIndent + "$01, $EE, $FF", varTail} << 32
            << ConversionOutcome::ApplicationError
            << threeRows + QStringList{kIndent + "$01, $AA,      ", "$$$$", kIndent + "$01, $EE, $FF", varTail}
            << "Application error!" << 9;
        {
            // The head declares 12 items, but the rows hold 6 and no closing row follows.
            // Conversion fails with NotEnoughLines and leaves every line as it was.
            const QStringList source = pascalHead("Var", "2 x 8", 12) + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "$01, $CC, $DD"};
            QTest::newRow("not enough lines") << source << 32 << ConversionOutcome::NotEnoughLines << source
                                              << "Not enough lines in font table!" << 12;
        }
        // Offset 129 lies past 128, the highest offset shown to convert; the text stays as it was
        // and the size stays 4.
        QTest::newRow("offset out of range")
            << fixedSource << 129 << ConversionOutcome::ApplicationError << fixedSource << "Application error!" << 4;
    }
    // Every row must pass recognition first; otherwise the later checks would be looking at a
    // result that convertText never produced.
    void converts()
    {
        QFETCH(QStringList, source);
        QFETCH(int, offset);
        QFETCH(ConversionOutcome, outcome);
        QFETCH(QStringList, expected);
        QFETCH(QString, status);
        QFETCH(int, tableSize);

        const Converted c = convertText(source, offset);
        QCOMPARE(c.recognition.outcome, RecognitionOutcome::Recognised);
        QCOMPARE(c.result.outcome, outcome);
        QCOMPARE(linesOf(c.lines), expected);
        // statusText with no argument gives the text that mentions the Clipboard; the command-line
        // form tested below omits it.
        QCOMPARE(QString::fromStdU16String(c.result.statusText()), status);
        QCOMPARE(c.info.tableSize, tableSize);
    }

    // The command line's success message names no clipboard; the size line
    // follows it the same way.
    void statusForTheCommandLine()
    {
        // Sets the members in order: outcome, then 51, then 25, then an empty last member. Since
        // newTableSize is set to 51 below, 25 is the new size here and 51 the old one.
        ConversionResult r{ConversionOutcome::Converted, 51, 25, {}};
        QCOMPARE(QString::fromStdU16String(r.statusText(StatusAudience::CommandLine)),
                 QString("Font file successfully converted.\rFont table size reduced from 51 to 25 bytes."));
        // With the new size equal to the old one, the size line is left out.
        r.newTableSize = 51;
        QCOMPARE(QString::fromStdU16String(r.statusText(StatusAudience::CommandLine)), QString("Font file successfully converted."));
        // A failure's text is the error alone, whatever the sizes say.
        r.outcome = ConversionOutcome::ErrorInTable;
        QCOMPARE(QString::fromStdU16String(r.statusText(StatusAudience::CommandLine)), QString("Error found in font table!"));
    }

    // A count, width or height above 255 is written in full.
    void writesLargeValuesInFull()
    {
        // This source has a different warning line, which recognition still accepts, and only four
        // lines in front of the table, so the header row lands at index 4.
        QStringList source{"//WARNING: This Font is usable only with MikroE GLCD Lib.", "//GLCD FontName : Tall",
                           "//GLCD FontSize : 1 x 256", "const unsigned short Tall[] = {"};
        // Each of the 256 records holds 32 items, the amount a 1 x 256 glyph takes when 8 rows fit
        // in one item, as in the 2 x 8 rows above.
        const QString row = kIndent + counting(32, "0x") + ",";
        for (int i = 0; i < 256; ++i)
            source << row;
        source << "};";
        const Converted c = convertText(source, 32);
        QCOMPARE(c.result.outcome, ConversionOutcome::Converted);
        // The count 256, width 1 and height 256 appear as 0x100 and are not cut down to a byte.
        QCOMPARE(QString::fromStdU16String(c.lines.line(4)), kIndent + "0x81, 0x100, 0x01, 0x100,");
        // Fixed width gives 256 records times 32 items, plus the four header items.
        QCOMPARE(c.info.tableSize, 256 * 32 + 4);
    }

    // The offsets hold only their low 16 bits; the sizes keep counting.
    void offsetsWrapAt16Bits()
    {
        // Width 255 at height 16 gives 510 data items after the width item 0xFF, 511 items in all.
        // With 130 records, the later offsets pass 65535.
        QStringList source = head("//", "Wide", "255 x 16", "const unsigned short Wide[] = {");
        const QString row = kIndent + "0xFF, " + QStringList(510, "0x00").join(", ") + ",";
        for (int i = 0; i < 130; ++i)
            source << row;
        source << "};";
        const Converted c = convertText(source, 32);
        QCOMPARE(c.result.outcome, ConversionOutcome::Converted);
        // Entry k = 260 + (k - 1) x 511; entry 129 = 65668 = 0x10084.
        QCOMPARE(QString::fromStdU16String(c.lines.line(7 + 129)), kIndent + "0x84, 0x00, // 129");
        // Entry 130 is 65668 + 511 = 66179 = 0x10283, written as 0x83, 0x02.
        QCOMPARE(QString::fromStdU16String(c.lines.line(7 + 130)), kIndent + "0x83, 0x02, // 130");
        // The size is not wrapped: 260 offset bytes, 130 × 511 record bytes and the four header
        // items.
        QCOMPARE(c.info.tableSize, 260 + 130 * 511 + 4);
    }

    // Per these rows, arrayNameFor trims blanks and tabs and turns other ASCII non-identifier
    // characters into '_'. A leading digit gets '_' in front, an accented letter loses its accent,
    // a character outside the basic plane becomes 'u' plus its hex code, and an empty result
    // becomes "Font".
    void makesArrayNames_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QString>("arrayName");

        QTest::newRow("identifier stays") << "Tiny3x5" << "Tiny3x5";
        QTest::newRow("plus") << "Terminal+Ctrl+Hex8x12" << "Terminal_Ctrl_Hex8x12";
        QTest::newRow("blanks and brackets") << "IBM_Plex_Mono12x24 (Reduced to printable ASCII range)"
                                             << "IBM_Plex_Mono12x24__Reduced_to_printable_ASCII_range_";
        QTest::newRow("leading and trailing blanks dropped") << "  Font1 \t" << "Font1";
        QTest::newRow("hyphens") << "flat-ui-pro-icons33x33" << "flat_ui_pro_icons33x33";
        QTest::newRow("leading digit") << "8x12 Font" << "_8x12_Font";
        QTest::newRow("letters outside ASCII") << QString::fromUtf8("Schrift\xC3\xA4") << "Schrifta";
        QTest::newRow("one character outside the basic plane") << QString::fromUtf8("A\xF0\x9F\x98\x80" "B") << "Au1F600B";
        QTest::newRow("empty") << "" << "Font";
        QTest::newRow("blanks only") << "   " << "Font";
    }
    void makesArrayNames()
    {
        QFETCH(QString, fontName);
        QFETCH(QString, arrayName);
        // The name goes to UTF-16 and back, because arrayNameFor works on std::u16string.
        QCOMPARE(QString::fromStdU16String(arrayNameFor(fontName.toStdU16String())), arrayName);
    }

    // After a failed pass the caller may convert again; it starts from the
    // rows as they now stand.
    void convertsAgainAfterAFailure()
    {
        // This table declares 6 items and holds one real record followed by a row with no items,
        // so the first pass rewrites record one and stops with ErrorInTable.
        QStringList source = pascalHead("Var", "2 x 8", 6) + QStringList{kIndent + "$01, $AA, $BB,", kIndent + "// none", kIndent + ");"};
        Converted c = convertText(source, 32);
        QCOMPARE(c.result.outcome, ConversionOutcome::ErrorInTable);
        // Index 8 is the row with no items (head 0 to 6, record one at 7); a full width-2 row
        // there completes the table.
        c.lines.setLine(8, (kIndent + "$02, $CC, $DD").toStdU16String());
        // c.info is still the one filled by the first recognition; this second pass runs without
        // recognising again.
        const ConversionResult again = convertFont(c.lines, c.info, 32);
        QCOMPARE(again.outcome, ConversionOutcome::Converted);
        // After the header at 7 and the offset entries at 8 and 9, index 10 is record one, still
        // as the failed pass left it and not cut a second time.
        QCOMPARE(QString::fromStdU16String(c.lines.line(10)), kIndent + "$01, $AA,      ");
        // The total is 4 header items, 4 bytes for two offset entries, 2 items for record one
        // (width 1) and 3 for record two (width 2).
        QCOMPARE(again.newTableSize, 4 + 4 + 2 + 3);
    }
    // The code a record's comment names after "Code for char".
    void readsCommentedCodes_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("code"); // -1: none
        // This prefix holds two items and two blanks, so each row only adds its comment.
        const QString items = kIndent + "$7E, $09,  ";
        // After "Code for char" and one blank, a single printable ASCII character gives its code,
        // and "num" plus decimal digits gives that number. Nothing at all means the space; a word,
        // a tab, a control or non-ASCII character, or a missing blank gives none.
        QTest::newRow("a letter") << items + "// Code for char A" << 65;
        QTest::newRow("mikroBasic") << items + "' Code for char A" << 65;
        QTest::newRow("the last row, no comma") << kIndent + "0x7E, 0x09   // Code for char ~" << 126;
        QTest::newRow("a quote") << items + "// Code for char \"" << 34;
        QTest::newRow("the space") << items + "// Code for char  " << 32;
        // A row that ends right after "char", with its blank trimmed off, still names the space
        // (32).
        QTest::newRow("the space, its blank stripped") << items + "// Code for char" << 32;
        QTest::newRow("trailing blanks") << items + "// Code for char B   " << 66;
        QTest::newRow("num") << items + "// Code for char num 200" << 200;
        QTest::newRow("num 0") << items + "// Code for char num 0" << 0;
        // "num" needs a number made only of digits; nothing, or a trailing letter, gives none.
        QTest::newRow("num without a number") << items + "// Code for char num" << -1;
        QTest::newRow("num with a letter") << items + "// Code for char num 2a" << -1;
        QTest::newRow("a word") << items + "// Code for char Space" << -1;
        QTest::newRow("two characters") << items + "// Code for char AB" << -1;
        QTest::newRow("a tab") << items + "// Code for char \t" << -1;
        QTest::newRow("a control character") << items + "// Code for char " + QChar(1) << -1;
        QTest::newRow("beyond ASCII") << items + "// Code for char " + QChar(0xE9) << -1;
        QTest::newRow("no blank after char") << items + "// Code for charm" << -1;
        QTest::newRow("no such comment") << items + "// A" << -1;
    }
    void readsCommentedCodes()
    {
        QFETCH(QString, row);
        QFETCH(int, code);
        // commentedCode reads one row's text and returns std::nullopt when it names no code;
        // value_or(-1) maps that onto the column's -1.
        const std::optional<std::int32_t> read = commentedCode(row.toStdU16String());
        QCOMPARE(read.value_or(-1), code);
    }

    // Without a chosen offset the first record's comment decides it, else
    // the first code that the font's name states, else 32; a note says
    // which, and warnings where the name, the records and their number
    // disagree. A chosen offset decides alone, the warnings stay.
    void offsetWithoutChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("comments"); // of the two records
        QTest::addColumn<int>("chosen");           // 0: none
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("notes");

        // ab names 65 and 66; none holds bare comment signs, so its records name nothing.
        const QStringList ab{"// Code for char A", "// Code for char B"};
        const QStringList none{"//", "//"};
        // This tail is added to a note when a code from the records or the name lies outside 32 to
        // 128 and is passed over.
        const QString tableCodes = ", but a table starts at a code from 32 to 128";
        QTest::newRow("records") << "Fix2x8" << ab << 0 << 65
                                 << QStringList{"font offset 65: the first record's comment names 'A' (65)"};
        // When the name's range matches the records, only the records' note appears.
        QTest::newRow("records and name agree")
            << "Fix2x8 65 to 66" << ab << 0 << 65 << QStringList{"font offset 65: the first record's comment names 'A' (65)"};
        QTest::newRow("the space") << "Fix2x8" << QStringList{"// Code for char  ", "// Code for char !"} << 0 << 32
                                   << QStringList{"font offset 32: the first record's comment names the space (32)"};
        QTest::newRow("num") << "Fix2x8" << QStringList{"// Code for char num 128", "// Code for char num 129"} << 0 << 128
                             << QStringList{"font offset 128: the first record's comment names 128"};
        // When the name and the records disagree, the records decide the offset and a warning
        // quotes both.
        QTest::newRow("records before the name")
            << "Fix2x8 46 to 47" << ab << 0 << 65
            << QStringList{"font offset 65: the first record's comment names 'A' (65)",
                           "warning: the font's name states its characters as 46 to 47, but the first record's comment "
                           "names 'A' (65)"};
        // The range 46 to 90 holds 90 − 46 + 1 = 45 characters but the table holds 2, so a warning
        // follows the note.
        QTest::newRow("name range and count disagree")
            << "Fix2x8 46 to 90" << none << 0 << 46
            << QStringList{"font offset 46: the font's name states its characters as 46 to 90",
                           "warning: the font's name states its characters as 46 to 90, 45 of them, but the table holds 2"};
        QTest::newRow("not consecutive")
            << "Fix2x8" << QStringList{"// Code for char A", "// Code for char C"} << 0 << 65
            << QStringList{"font offset 65: the first record's comment names 'A' (65)",
                           "warning: record 2 (line 9) names 'C' (67) where 'B' (66) follows the records before it: the "
                           "records' characters are not consecutive"};
        // Codes 1 and 2 fall outside 32 to 128, so the name's 65 decides, with both a note and a
        // warning.
        QTest::newRow("records out of range, the name decides")
            << "Fix2x8 65 to 66" << QStringList{"// Code for char num 1", "// Code for char num 2"} << 0 << 65
            << QStringList{"font offset 65: the font's name states its characters as 65 to 66; the first record's "
                           "comment names 1" + tableCodes,
                           "warning: the font's name states its characters as 65 to 66, but the first record's comment "
                           "names 1"};
        QTest::newRow("records out of range, no name")
            << "Fix2x8" << QStringList{"// Code for char num 1", "// Code for char num 2"} << 0 << 32
            << QStringList{"font offset 32: the first record's comment names 1" + tableCodes};
        // Only the first record's comment sets the offset; a code named only by the second gives
        // 32 and no note.
        QTest::newRow("only the second record's comment")
            << "Fix2x8" << QStringList{"//", "// Code for char B"} << 0 << 32 << QStringList{};
        QTest::newRow("name: range stated") << "Fix2x8 65 to 66" << none << 0 << 65
                                            << QStringList{"font offset 65: the font's name states its characters as 65 to 66"};
        QTest::newRow("name: range at the top")
            << "Fix2x8 128 to 129" << none << 0 << 128
            << QStringList{"font offset 128: the font's name states its characters as 128 to 129"};
        // A range starting at 0 lies below the table codes, so 32 is used and the note says why.
        QTest::newRow("name: range below a table's codes")
            << "Fix2x8 0 to 1" << none << 0 << 32
            << QStringList{"font offset 32: the font's name states its characters as 0 to 1" + tableCodes};
        QTest::newRow("nothing stated") << "Fix2x8" << none << 0 << 32 << QStringList{};
        // A chosen offset gives no note when nothing disagrees.
        QTest::newRow("chosen offset wins") << "Fix2x8 65 to 66" << ab << 40 << 40 << QStringList{};
        QTest::newRow("chosen offset keeps the warnings")
            << "Fix2x8" << QStringList{"// Code for char A", "// Code for char C"} << 40 << 40
            << QStringList{"warning: record 2 (line 9) names 'C' (67) where 'B' (66) follows the records before it: the "
                           "records' characters are not consecutive"};
    }
    void offsetWithoutChoice()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, comments);
        QFETCH(int, chosen);
        QFETCH(int, offset);
        QFETCH(QStringList, notes);
        // The comments follow two items in each record. The declaration always names Fix2x8, so
        // only the name line in the head changes from row to row.
        const QStringList source = head("//", name, "2 x 8", "const Fix2x8 : array[4] of byte = (")
            + QStringList{kIndent + "$7E, $09,  " + comments[0], kIndent + "$7F, $49   " + comments[1], kIndent + ");"};
        LineList lines = listOf(source);
        // A 0 in the column means no choice and is passed as std::nullopt.
        const FontJob job = convertFontSource(lines, chosen != 0 ? std::optional<int>(chosen) : std::nullopt);
        QVERIFY(job.converted);
        QStringList jobNotes;
        for (const std::string& note : job.notes)
            jobNotes << QString::fromStdString(note);
        QCOMPARE(jobNotes, notes);
        // The job's text must equal a plain conversion at the expected offset, which ties the
        // offset the job used to the notes checked above.
        const Converted expected = convertText(source, offset);
        QCOMPARE(expected.result.outcome, ConversionOutcome::Converted);
        QCOMPARE(linesOf(lines), linesOf(expected.lines));
    }

    // The window's hint and the page read the records' first code before a
    // conversion; a source without records states none.
    void readsRecordsFirstCode()
    {
        FontTableInfo info;
        LineList lines = listOf(head("//", "Fix2x8", "2 x 8", "const Fix2x8 : array[4] of byte = (")
                                + QStringList{kIndent + "$7E, $09,  // Code for char num 48", kIndent + "$7F, $49", kIndent + ");"});
        QCOMPARE(recognizeFont(lines, info).outcome, RecognitionOutcome::Recognised);
        // The first record's comment reads "num 48", which recordsFirstCode returns as 48.
        QCOMPARE(recordsFirstCode(lines, info).value_or(-1), 48);
        // With charCount at 0, the table is taken to hold no records and no code is read.
        info.charCount = 0;
        QVERIFY(!recordsFirstCode(lines, info));
    }
};

// QTEST_APPLESS_MAIN builds main without a QApplication, and the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_APPLESS_MAIN(TestFontConversion)
#include "tst_fontconversion.moc"
