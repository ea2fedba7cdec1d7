// A sample text drawn with a font table's glyphs: widths and the one blank
// column between glyphs, lines, characters the table lacks, text cut off at
// the screen's edge, and the warnings about both.

#include "show/sampletext.h"
#include "tests/support/testbitmaps.h"

#include <QtTest>

#include <stdexcept>

using namespace korvex;

// Lets the QTest data columns and QFETCH carry a KorvexFontTable by value.
Q_DECLARE_METATYPE(korvex::KorvexFontTable)

namespace {

// A glyph of width columns, each column the byte column (rows 0 to 7 from
// bit 0).
FontGlyph glyph(int code, std::vector<std::uint8_t> columns)
{
    // The width is the number of column bytes given, so an empty list makes a zero-width glyph
    // such as C below.
    FontGlyph g;
    g.code = code;
    g.width = static_cast<int>(columns.size());
    g.bytes = std::move(columns);
    return g;
}

// A variable-width table 3 rows high from 'A': A is 2 columns (a box), B is
// 1 column (a bar), C has width 0.
KorvexFontTable variableTable()
{
    KorvexFontTable t;
    t.fixedWidth = false;
    t.firstCode = 'A';
    t.height = 3;
    t.bytesPerColumn = 1;
    // With 3 rows, A's columns 07 and 05 ink rows 0 to 2 and then rows 0 and 2 only, which gives
    // the ink rows ##, #. and ## seen in the data; B's 07 is a full column.
    t.glyphs = {glyph('A', {0x07, 0x05}), glyph('B', {0x07}), glyph('C', {})};
    return t;
}

// A fixed-width table of 3 columns from 'x' (x, y) and one character from
// 0xE9 (é in Windows-1252), 2 rows high.
KorvexFontTable fixedTable(int firstCode)
{
    KorvexFontTable t;
    t.fixedWidth = true;
    t.firstCode = firstCode;
    t.width = 3;
    t.height = 2;
    t.bytesPerColumn = 1;
    // With 2 rows, the first glyph's columns 01, 02, 01 draw #.# over .#., and the second's 03,
    // 00, 00 draw #.. over #..; both have the 3 columns the fixed width states.
    t.glyphs = {glyph(firstCode, {0x01, 0x02, 0x01}), glyph(firstCode + 1, {0x03, 0x00, 0x00})};
    return t;
}

} // namespace

class TestSampleText : public QObject {
    Q_OBJECT

private slots:
    void drawing_data()
    {
        QTest::addColumn<KorvexFontTable>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QString>("inkRows");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("cut");
        // textWidth is the width the whole text would take, so it exceeds screenWidth when the
        // text is cut.
        QTest::addColumn<int>("textWidth");

        const KorvexFontTable v = variableTable();
        QTest::newRow("each glyph at its width, one blank column between")
            << v << "AB" << 6 << 3 << "##.#../#..#../##.#.." << "" << false << 4;
        QTest::newRow("a missing character leaves no gap") << v << "A?B" << 6 << 3 << "##.#../#..#../##.#.." << "?"
                                                          << false << 4;
        // The leading ? takes no room, so A still starts at column 0; the three ? are listed once.
        QTest::newRow("each missing character named once") << v << "?A??" << 3 << 3 << "##./#../##." << "?" << false
                                                          << 2;
        QTest::newRow("a space the table lacks is missing too") << v << "A B" << 6 << 3 << "##.#../#..#../##.#.."
                                                                << " " << false << 4;
        // C has width 0 but still gets its blank column, so B moves from column 3 to 4 and the
        // width grows to 5.
        QTest::newRow("width 0: only the gap") << v << "ACB" << 6 << 3 << "##..#./#...#./##..#." << "" << false << 5;
        // B is on rows 0 to 2 and A on rows 3 to 5; the text is as wide as its widest line, A's 2
        // columns.
        QTest::newRow("a line feed starts a line one font height down")
            << v << "B\nA" << 3 << 6 << "#../#../#../##./#../##." << "" << false << 2;
        // The CR takes no column and starts no line, so the two B's sit on rows 0 to 2 and 3 to 5
        // in column 0.
        QTest::newRow("carriage returns are ignored") << v << "B\r\nB" << 2 << 6 << "#./#./#./#./#./#." << "" << false
                                                       << 1;
        // A at 0-1, B at 3, A at 5-6: the text needs 7 columns, and the fifth screen column shows
        // only the gap.
        QTest::newRow("cut at the right edge") << v << "ABA" << 5 << 3 << "##.#./#..#./##.#." << "" << true << 7;
        // The second line would take rows 3 to 5, but the screen has 4 rows, so only B's top row
        // is drawn.
        QTest::newRow("cut at the bottom edge") << v << "A\nB" << 2 << 4 << "##/#./##/#." << "" << true << 2;
        QTest::newRow("empty text: a blank screen") << v << "" << 2 << 1 << ".." << "" << false << 0;
        // y at columns 0 to 2, gap at 3, x at 4 to 6: width 7 of 8.
        QTest::newRow("fixed width: each glyph at the table's width")
            << fixedTable('x') << "yx" << 8 << 2 << "#...#.#./#....#.." << "" << false << 7;
        // é is E9 in Windows-1252, the table's first code, so its glyph draws. ł has no
        // Windows-1252 code, so it is skipped without counting as missing.
        QTest::newRow("above 127: the Windows-1252 code") << fixedTable(0xE9) << "é" << 3 << 2 << "#.#/.#." << ""
                                                          << false << 3;
        QTest::newRow("a character outside Windows-1252 is left out") << fixedTable(0xE9) << "łé" << 3 << 2
                                                                      << "#.#/.#." << "" << false << 3;
    }

    void drawing()
    {
        QFETCH(KorvexFontTable, table);
        QFETCH(QString, text);
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(QString, inkRows);
        QFETCH(QString, missing);
        QFETCH(bool, cut);
        QFETCH(int, textWidth);
        // Without a code page argument, the text is read in the page the warnings below name,
        // 1252.
        const SampleText sample = drawSampleText(table, text.toStdString(), screenWidth, screenHeight);
        QCOMPARE(sample.screen.width(), screenWidth);
        QCOMPARE(sample.screen.height(), screenHeight);
        QCOMPARE(QString::fromStdString(test::inkRows(sample.screen)), inkRows);
        QCOMPARE(QString::fromStdU32String(sample.missing), missing);
        QCOMPARE(sample.cut, cut);
        QCOMPARE(sample.width, textWidth);
    }

    // A code above 127 is the character of the table's code page: the
    // same code draws è in 1252 and č in 1250, and a character that the page
    // cannot hold is left out, never drawn as the character of its code in
    // another page.
    void codePages_data()
    {
        QTest::addColumn<KorvexFontTable>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("inkRows");
        QTest::addColumn<QString>("outsidePage");
        QTest::addColumn<QString>("missing");

        // Glyph E8 draws #.# over .#. and E9 draws #.. over #... So first, second and both are the
        // 8 x 2 screens of E8 alone, E9 alone, and E8 then E9.
        const KorvexFontTable e8 = fixedTable(0xE8); // E8 a bracket, E9 a bar
        const QString first = "#.#...../.#......";
        const QString second = "#......./#.......";
        const QString both = "#.#.#.../.#..#...";
        QTest::newRow("1252: E8 is è") << e8 << "è" << "1252" << first << "" << "";
        // č has no 1252 code, so it goes to outsidePage, not missing, and é draws alone as E9.
        QTest::newRow("1252: č is in no code") << e8 << "čé" << "1252" << second << "č" << "";
        QTest::newRow("1250: E8 is č") << e8 << "čé" << "1250" << both << "" << "";
        QTest::newRow("1250: è is in no code") << e8 << "èé" << "1250" << second << "è" << "";
        QTest::newRow("1251: E8 is и") << e8 << "ий" << "1251" << both << "" << "";
        QTest::newRow("1251: Latin letters above 127 are in no code") << e8 << "éи" << "1251" << first << "é"
                                                                     << "";
        QTest::newRow("latin-1: E8 is è") << e8 << "èé" << "latin-1" << both << "" << "";
        QTest::newRow("latin-1: the euro is in no code") << e8 << "€è" << "latin-1" << first << "€" << "";
        // In unicode the code is the code point itself: č is 10D and Ď is 10E, the table's two
        // glyphs.
        QTest::newRow("unicode: the code point") << fixedTable(0x10D) << "čĎ" << "unicode" << both << "" << "";
        // ř is a code point that the table lacks, so it counts as missing rather than outside the
        // page.
        QTest::newRow("unicode: a code the table lacks") << fixedTable(0x10D) << "řč" << "unicode" << first << ""
                                                         << "ř";
        QTest::newRow("ASCII is the same in every page") << fixedTable('x') << "xy" << "1251" << both << "" << "";
    }

    void codePages()
    {
        QFETCH(KorvexFontTable, table);
        QFETCH(QString, text);
        QFETCH(QString, page);
        QFETCH(QString, inkRows);
        QFETCH(QString, outsidePage);
        QFETCH(QString, missing);
        // codePageNamed's result is dereferenced as it comes, so each page name in the data must
        // be one that it knows.
        const SampleText sample = drawSampleText(table, text.toStdString(), 8, 2, *codePageNamed(page.toStdString()));
        QCOMPARE(QString::fromStdString(test::inkRows(sample.screen)), inkRows);
        QCOMPARE(QString::fromStdU32String(sample.outsidePage), outsidePage);
        QCOMPARE(QString::fromStdU32String(sample.missing), missing);
    }

    void warnings()
    {
        // A, gap, B is 4 columns on a 10 x 3 screen, with nothing missing, outside the page or
        // cut, so there is no warning.
        const SampleText whole = drawSampleText(variableTable(), "AB", 10, 3);
        QVERIFY(sampleTextWarnings(whole).empty());

        // Only x draws: tab, é and ? have no glyph in the x/y table, and ł is outside 1252. Three
        // lines of 2 rows make 6 rows on a 2-row screen, and each line is as wide as one x.
        const SampleText faulty = drawSampleText(fixedTable('x'), "x\té?ł\nx\nx", 5, 2);
        const std::vector<std::string> lines = sampleTextWarnings(faulty);
        // The warnings come in this order: outside the page, then missing glyphs in order of
        // appearance, then cut. The tab is shown only by its code point.
        QCOMPARE(lines.size(), std::size_t{3});
        QCOMPARE(QString::fromStdString(lines[0]),
                 QString::fromUtf8("warning: code page 1252 has no code for \"ł\" (U+0142); left out"));
        QCOMPARE(QString::fromStdString(lines[1]),
                 QString::fromUtf8("warning: the table has no glyph for U+0009, \"é\" (E9), \"?\" (3F); left out"));
        QCOMPARE(QString::fromStdString(lines[2]),
                 QString("warning: the text (3 x 6) runs past the 5 x 2 screen and is cut off at its edge"));
    }

    void screenWithoutPixels()
    {
        // A screen with no columns or no rows throws invalid_argument, whatever the text.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, drawSampleText(variableTable(), "A", 0, 64));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, drawSampleText(variableTable(), "A", 128, 0));
    }
};

// QTEST_APPLESS_MAIN runs the slots without any application object.
QTEST_APPLESS_MAIN(TestSampleText)
#include "tst_sampletext.moc"
