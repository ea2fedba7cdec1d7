// Reading array texts and font tables back into pictures for show: what is
// shown, and each refusal with its message.

#include "bitmapconv/pixelunpacking.h"
#include "show/showdocument.h"

#include <QTest>

using namespace korvex;

namespace {

// Joins the lines with CR LF, ends the last one the same way and encodes them as UTF-8, so each
// case reads like a file with Windows line ends.
QByteArray textOf(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toUtf8(); }

// Five lines: a rule, the line naming the kind, the file and its WxH size, a tool line, the rule
// again and a blank line. comment is the language's comment sign, // or '.
QStringList commentBlock(const QString& comment, const QString& title, const QString& nameAndSize)
{
    const QString rule = " ------------------------------------------------------";
    return {comment + rule, comment + " GLCD " + title + " name: " + nameAndSize, comment + " Prepared by Picto2Hex",
            comment + rule, ""};
}

// The worked example of the normal text, an 8 x 8 area.
QStringList frameText(const QString& declaration, const QString& row)
{
    return commentBlock("//", "area", "frame.bmp  8x8") + QStringList{declaration, row};
}

// The worked example of the packed text, a 40 x 8 area.
QStringList logoText(const QString& size, const QString& row1, const QString& row2)
{
    return commentBlock("//", "area", "logo.bmp  40x8")
        + QStringList{"const logo_bmp_packed: array [" + size + "] of byte = (", row1, row2};
}

// Sixteen items of the packed logo; each logoText case adds a second row whose items bring the
// count to the declared size.
const QString kLogoRow1 = "    $FE,$FE,$14,$00,$FF,$81,$81,$81,$FE,$04,$7E,$00,$00,$3C,$18,$FE,";

// "OK: description", a line for each place after it, or the refusal's message.
QString show(const QByteArray& text, const std::string& arrayName = {})
{
    // An empty arrayName reads every array of the text, as the several-array cases show.
    const ShowReading r = korvex::readShowable(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                               kSheetColumns, arrayName);
    // With no picture, the reading's message is the refusal and becomes the whole outcome.
    if (!r.shown)
        return QString::fromStdString(r.message);
    // Only a text read as several arrays has places, one line each with name, top row and
    // description; a single array gives just the description.
    QString out = "OK: " + QString::fromStdString(r.shown->description);
    for (const std::string& place : r.shown->places)
        out += "\n" + QString::fromStdString(place);
    return out;
}

// An 8 x 8 area in page layout takes one byte for each of its 8 columns.
const QStringList kFrame = frameText("const frame_bmp: array [8] of byte = (", "    $FF,$81,$85,$89,$91,$A1,$81,$FF);");
const QStringList kDot = commentBlock("//", "icon", "dot.bmp  1x1") + QStringList{"const dot_bmp: array [1] of byte = (", "    $01);"};
// A fixed-width font table: four header items, then 2 characters of 2 columns each, 8 items in
// all, as the one-item-too-many case states.
const QStringList kFontTable{"const F: array[8] of byte = (", "        $81, $02, $02, $08,", "        $7E, $09,",
                             "        $7F, $49);"};

} // namespace

class TestShowDocument : public QObject {
    Q_OBJECT

private slots:
    void refusals_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("outcome");
        const QString decl8 = "const frame_bmp: array [8] of byte = (";
        const QString row8 = "    $FF,$81,$85,$89,$91,$A1,$81,$FF);";

        QTest::addRow("normal area") << frameText(decl8, row8) << "OK: 8x8 area, normal mikroPascal array of 8 items";
        QTest::addRow("packed area") << logoText("18", kLogoRow1, "    $08,$00);")
                                     << "OK: 40x8 area, packed mikroPascal array of 18 items";
        // Declarations with array [n] of byte, as byte [n] and char name [n] are read as
        // mikroPascal, mikroBasic and mikroC.
        QTest::addRow("icon, basic")
            << commentBlock("'", "icon", "dot.bmp  1x1") + QStringList{"const dot_bmp as byte [1] = (", "    $01)"}
            << "OK: 1x1 icon, normal mikroBasic array of 1 item";
        // A name ending in _packed is still read as a normal array here; 128 zero bytes fill the
        // 128 columns of one 8-row page.
        QTest::addRow("file named _packed, normal array")
            << commentBlock("//", "screen", "x_packed  128x8")
                   + QStringList{"const char x_packed [128] = {", "    " + QString("0x00,").repeated(127) + "0x00};"}
            << "OK: 128x8 screen, normal mikroC array of 128 items";
        // Trailing comments after items and the closing ) on its own line do not change the count:
        // 4 header items plus 2 characters of 2 columns.
        QTest::addRow("fixed font table")
            << QStringList{"//WARNING: This font requires Korvex library", "const F: array[8] of byte = (",
                           "        $81, $02, $02, $08,", "        $7E, $09,  // Code for char  ", "        $7F, $49   // Code for char !",
                           "        );"}
            << "OK: font table, 2 characters from 32 (20 hex), fixed-width 2 x 8";
        // Empty brackets state no size, so the items found set it; the comments after items are
        // skipped.
        QTest::addRow("variable font table from 65")
            << QStringList{"const unsigned short F[] = {", "0x8A, 0x02, 0x00, 0x08, 0x06, 0x41,", "0x04, 0x00, // 1",
                           "0x07, 0x00, // 2", "0x02, 0x7E, 0x09,", "0x01, 0x7F", "};"}
            << "OK: font table, 2 characters from 65 (41 hex), variable-width up to 2 x 8";

        // When the array closes early, the declared and found counts are compared; when the text
        // ends first, the message says so instead.
        QTest::addRow("count short of the declared size") << frameText(decl8, "    $FF,$81,$85,$89,$91,$A1,$81);")
                                                          << "declared 8 items, found 7";
        QTest::addRow("cut off") << frameText(decl8, "    $FF,$81,$85,")
                                 << "declared 8 items, found 3: the text ends before the closing \")\"";
        // With no declared size, only the items found and the missing brace are reported.
        QTest::addRow("cut off without a size")
            << QStringList{"const unsigned short F[] = {", "0x81, 0x01,"}
            << "the array is cut off: the text ends after 2 items, before the closing \"}\"";
        // The declared size and the items agree at 7, so the refusal comes from the picture
        // needing 8.
        QTest::addRow("too few bytes for the picture")
            << frameText("const frame_bmp: array [7] of byte = (", "    $FF,$81,$85,$89,$91,$A1,$81);")
            << "the 8x8 area takes 8 bytes, the array holds 7 items";
        // An icon's height need not be a multiple of 8: 10 columns of two 8-row pages take 20
        // bytes, and an array one item longer is refused rather than read in part.
        QTest::addRow("icon with too many bytes")
            << commentBlock("//", "icon", "i.bmp  10x12")
                   + QStringList{"const char i_bmp [21] = {", "    " + QString("0x00,").repeated(20) + "0x00};"}
            << "the 10x12 icon takes 20 bytes, the array holds 21 items";
        // These three cases keep the first row and change only the last row or the size, and each
        // is refused while unpacking.
        QTest::addRow("packed, cut inside a run") << logoText("17", kLogoRow1, "    $08);")
                                                  << "the packed array ends inside a run or an escape";
        QTest::addRow("packed, one byte short") << logoText("18", kLogoRow1, "    $07,$00);")
                                                << "the 40x8 area takes 40 bytes, the packed array unpacks to 39";
        QTest::addRow("packed, control byte 0")
            << logoText("2", "    $00,", "    $00);") << "the packed array's control byte (its first item) is 0";
        // An area, unlike an icon, must be whole 8-row pages, so 12 rows are refused before the
        // single byte is counted.
        QTest::addRow("area not in pages")
            << commentBlock("//", "area", "a.bmp  8x12") + QStringList{"const a_bmp: array [1] of byte = (", "    $00);"}
            << "the 8x12 area is not in page layout: its height is no multiple of 8";
        // 300 is past the 240 width limit; the message gives the whole allowed range.
        QTest::addRow("picture too wide")
            << commentBlock("//", "area", "a.bmp  300x8") + QStringList{"const a_bmp: array [1] of byte = (", "    $00);"}
            << "the size 300x8 is outside 1x1 to 240x128";
        QTest::addRow("item beyond a byte") << frameText(decl8, "    $FF,$81,$85,$89,$91,$A1,$81,$100);")
                                           << "line 7: the item $100 is more than a byte holds";
        // A missing comma and a token with no hex digits both stop at the same place, with the
        // word quoted as found.
        QTest::addRow("no comma") << frameText(decl8, "    $FF $81,$85,$89,$91,$A1,$81,$FF);")
                                  << "line 7: \"$81\" where an item, a \",\" or the closing \")\" belongs";
        QTest::addRow("no digits") << frameText(decl8, "    $FF,$G1,$85,$89,$91,$A1,$81,$FF);")
                                   << "line 7: \"$G1\" where an item, a \",\" or the closing \")\" belongs";
        QTest::addRow("no items") << QStringList{"const char x [0] = {", "};"} << "line 2: the array has no items";
        QTest::addRow("plain text") << QStringList{"hello", "world"}
                                    << "not an array text or a Korvex font table: no constant array in the text (a line "
                                       "\"const ... = (\" or \"const ... = {\")";
        // The array is well formed, but this source with its GLCD warning and FontName lines is
        // refused with a pointer to the converter.
        QTest::addRow("font source not converted")
            << QStringList{"//WARNING: This Font Require X-GLCD Lib.", "//         You can not use it with MikroE GLCD Lib.", "",
                           "//GLCD FontName : Tiny3x8", "//GLCD FontSize : 3 x 8", "", "const Tiny3x8 : array[8] of byte = (",
                           "        $03, $7E, $09, $7E,  // Code for char A", "        $02, $7F, $49, $00   // Code for char B",
                           "        );"}
            << "a font source not yet converted: convert it with 'korvex-convert font' first";
        // Without the comment line the text is tried as a font table, so the refusal names both
        // reasons: the missing comment line and a first item outside the four table types.
        QTest::addRow("neither picture nor font table")
            << QStringList{"const x: array [2] of byte = (", "    $02,$03);"}
            << "not an array text (no comment line \"GLCD area name: NAME  WxH\" above the array) or a Korvex font "
               "table: its first item 02 is no Korvex font table type (81, 82, 89 or 8A)";
        // A fixed table's item count must be exact; one extra item is refused.
        QTest::addRow("fixed font table, one item too many")
            << QStringList{"const F: array[9] of byte = (", "$81, $02, $02, $08,", "$7E, $09, $7F, $49, $00);"}
            << "2 characters of 2 x 8 take 8 items with the header, the array has 9";
        // These three variable-width tables differ only in one item of the second row and in their
        // last items, so each message comes from one check: where a record starts, how long it is,
        // and whether anything follows the last one.
        QTest::addRow("variable font table, wrong offset")
            << QStringList{"const F: array[13] of byte = (", "$82, $02, $00, $08,", "$04, $00, $08, $00,",
                           "$02, $7E, $09, $01, $7F);"}
            << "the offset of character 2 (code 33) is 8, its record begins at 7";
        QTest::addRow("variable font table, last record cut")
            << QStringList{"const F: array[13] of byte = (", "$82, $02, $00, $08,", "$04, $00, $07, $00,",
                           "$02, $7E, $09, $02, $7F);"}
            << "the record of character 2 (code 33) takes 3 items, the array ends after 2";
        QTest::addRow("variable font table, items after the last record")
            << QStringList{"const F: array[14] of byte = (", "$82, $02, $00, $08,", "$04, $00, $07, $00,",
                           "$02, $7E, $09, $01, $7F, $00);"}
            << "1 item after the record of the last character";
        QTest::addRow("first character without its tag")
            << QStringList{"const F: array[7] of byte = (", "$89, $01, $01, $08, $07, $41, $FF);"}
            << "a font table of type 89 has 06 as its fifth item, not 07";
        // Three items cannot hold the four-item header, so nothing more is checked.
        QTest::addRow("header cut short") << QStringList{"const F: array[3] of byte = (", "$81, $01, $01);"}
                                          << "the font table's header takes 4 items, the array has 3";
    }

    void refusals()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, outcome);
        QCOMPARE(show(textOf(lines)), outcome);
    }

    // A text of several arrays: each with its own comment block, in order;
    // --array takes one by its name.
    void severalArrays_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("arrayName");
        QTest::addColumn<QString>("outcome");
        const QString frameAt0 = "frame_bmp at row 0: 8x8 area, normal mikroPascal array of 8 items";
        // The frame is on rows 0 to 7, then 8 blank rows, the dot on row 16, 8 blank rows, and the
        // logo on rows 25 to 32: 33 rows, as wide as the 40-column logo.
        QTest::addRow("area, icon, packed area")
            << kFrame + QStringList{""} + kDot + QStringList{""} + logoText("18", kLogoRow1, "    $08,$00);") << ""
            << "OK: 3 arrays one under another, 8 blank rows apart: 40x33 in all\n" + frameAt0
                   + "\ndot_bmp at row 16: 1x1 icon, normal mikroPascal array of 1 item"
                     "\nlogo_bmp_packed at row 25: 40x8 area, packed mikroPascal array of 18 items";
        // Text after the last array that starts no declaration is ignored, and one array gives the
        // single-array outcome.
        QTest::addRow("text after the last array") << kFrame + QStringList{"", "end."} << ""
                                                   << "OK: 8x8 area, normal mikroPascal array of 8 items";
        // A refusal in a later array carries its number, and its name once the name is known.
        QTest::addRow("second array cut off") << kFrame + commentBlock("//", "icon", "dot.bmp  1x1")
                + QStringList{"const dot_bmp: array [1] of byte = ("}
                                              << ""
                                              << "array 2: declared 1 items, found 0: the text ends before the closing \")\"";
        // Each array needs its own comment block; the first one's block does not carry over.
        QTest::addRow("second array without its comment block")
            << kFrame + QStringList{"const dot_bmp: array [1] of byte = (", "    $01);"} << ""
            << "array 2, dot_bmp: no comment line naming the picture and its size (\"GLCD area name: NAME  WxH\")";
        QTest::addRow("second array refused") << kFrame + commentBlock("//", "icon", "dot.bmp  2x1")
                + QStringList{"const dot_bmp: array [1] of byte = (", "    $01);"}
                                              << "" << "array 2, dot_bmp: the 2x1 icon takes 2 bytes, the array holds 1 items";
        // With a name given, only that array is read, and its name prefixes the description.
        QTest::addRow("--array, the second") << kFrame + kDot << "dot_bmp"
                                             << "OK: dot_bmp: 1x1 icon, normal mikroPascal array of 1 item";
        // mikroPascal names match in any case.
        QTest::addRow("--array, another case") << kFrame + kDot << "Frame_BMP"
                                               << "OK: frame_bmp: 8x8 area, normal mikroPascal array of 8 items";
        // The other arrays are not checked, so the dot without its comment block does no harm
        // here.
        QTest::addRow("--array, only the one named must be drawable")
            << kFrame + QStringList{"const dot_bmp: array [1] of byte = (", "    $01);"} << "frame_bmp"
            << "OK: frame_bmp: 8x8 area, normal mikroPascal array of 8 items";
        // An unknown name lists the text's arrays; "(in any case)" appears for mikroPascal text,
        // as the mikroC case below lacks it.
        QTest::addRow("--array, unknown") << kFrame + kDot << "logo"
                                          << "no array named 'logo' (in any case); the text's arrays are frame_bmp, dot_bmp";
        // mikroC names match only in their exact case.
        QTest::addRow("--array, mikroC compares case")
            << commentBlock("//", "icon", "dot.bmp  1x1") + QStringList{"const char dot_bmp [1] = {", "    0x01};"}
            << "DOT_bmp" << "no array named 'DOT_bmp'; the text's array is dot_bmp";
        // After a font table the rest of the text is not read, so the broken second declaration is
        // never looked at.
        QTest::addRow("font table stays one table") << kFontTable + QStringList{"", "const x: array [1] of byte = (", "$"}
                                                    << "" << "OK: font table, 2 characters from 32 (20 hex), fixed-width 2 x 8";
        // A mikroPascal font table named F is found as f.
        QTest::addRow("font table, --array names it") << kFontTable << "f"
                                                      << "OK: font table, 2 characters from 32 (20 hex), fixed-width 2 x 8";
        QTest::addRow("font table, --array names another") << kFontTable << "G"
                                                           << "no array named 'G' (in any case); the text's array is F";
    }

    void severalArrays()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, arrayName);
        QFETCH(QString, outcome);
        QCOMPARE(show(textOf(lines), arrayName.toStdString()), outcome);
    }

    // Arrays of several widths are drawn left-aligned, kArrayGap blank rows
    // apart, each at the row its place names.
    void severalArraysPicture()
    {
        // The dot comes first here, so the 1-row icon is on top and the 8-wide frame sets the
        // width.
        const QByteArray text = textOf(kDot + kFrame);
        const ShowReading r = readShowable(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        QVERIFY(r.shown);
        const OneBitPicture& p = r.shown->picture;
        QCOMPARE(p.width(), 8);
        QCOMPARE(p.height(), 1 + kArrayGap + 8);
        QCOMPARE(r.shown->arrays.size(), std::size_t{2});
        // The second array starts below the dot's one row and the gap.
        QCOMPARE(r.shown->arrays[1].top, 1 + kArrayGap);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                // Row 0 holds only the dot's pixel, rows 1 to kArrayGap are blank, and every lower
                // row must match the frame's own picture shifted down by 1 + kArrayGap.
                const bool ink = y == 0 ? x == 0 : y > kArrayGap && r.shown->arrays[1].array.picture.isInk(x, y - 1 - kArrayGap);
                QVERIFY2(p.isInk(x, y) == ink, qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
            }
        // The loop only compares against the frame's own picture, so one known ink pixel shows
        // that picture is not blank.
        QVERIFY(p.isInk(7, 1 + kArrayGap)); // the frame's top-right corner
    }

    // The packed example gives the bytes of its 40 x 8 picture, and an
    // encoding with a byte-order mark reads the same.
    // The code page a font table states in a comment line above its
    // declaration, as korvex-convert typeface writes it; only a whole page
    // name at a comment's end counts.
    void statedCodePage_data()
    {
        QTest::addColumn<QStringList>("above");
        QTest::addColumn<QString>("stated");

        const QString drawn = "//Drawn by korvex-convert typeface from DejaVu Sans Mono, 14 pixels high";
        QTest::newRow("none") << QStringList{drawn} << "";
        QTest::newRow("1250") << QStringList{drawn + ", code page 1250"} << "1250";
        QTest::newRow("mikroBasic comment") << QStringList{"'Drawn, code page 1251"} << "1251";
        QTest::newRow("latin-1") << QStringList{drawn + ", code page latin-1"} << "latin-1";
        QTest::newRow("unicode") << QStringList{drawn + ", code page unicode"} << "unicode";
        // A page name the reader does not know states no page.
        QTest::newRow("an unknown page") << QStringList{drawn + ", code page 437"} << "";
        // The name must end the comment, so a note after it cancels the statement.
        QTest::newRow("more after the name") << QStringList{drawn + ", code page 1250 (Czech)"} << "";
        // The statement counts only inside a comment line.
        QTest::newRow("not a comment") << QStringList{"code page 1250"} << "";
        // With two statements the first one wins.
        QTest::newRow("the first statement counts") << QStringList{"// code page 1251", "// code page 1250"} << "1251";
    }

    void statedCodePage()
    {
        QFETCH(QStringList, above);
        QFETCH(QString, stated);
        // A one-character fixed table in mikroC syntax, enough for the text to read as a font
        // below the lines under test.
        const QByteArray text = textOf(above + QStringList{"const unsigned short Bars1x8[] = {",
                                                           "        0x81, 0x01, 0x01, 0x08,",
                                                           "        0xFF  // Code for char  ", "        };"});
        const ShowReading r = readShowable(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        QVERIFY2(r.shown, r.message.c_str());
        QVERIFY(r.shown->font);
        // No stated page compares as an empty QString.
        QCOMPARE(r.shown->statedCodePage ? QString::fromLatin1(codePageName(*r.shown->statedCodePage)) : QString(),
                 stated);
    }

    void packedExamplePicture()
    {
        const QByteArray page = QByteArray::fromHex("0000000000000000000000000000000000000000FF8181817E7E7E7E00003C180000000000000000");
        // The expected picture is the 40 bytes through unpackPages, one byte per column of the
        // single 8-row page.
        const OneBitPicture expected = unpackPages(std::span(reinterpret_cast<const std::uint8_t*>(page.constData()), 40), 40, 8);
        // The text is re-encoded as UTF-16 little-endian after the FF FE byte-order mark, low byte
        // of each unit first; the ASCII text needs no surrogate pairs.
        QByteArray utf16("\xFF\xFE");
        for (const QChar c : QString::fromUtf8(textOf(logoText("18", kLogoRow1, "    $08,$00);")))) {
            utf16.append(static_cast<char>(c.unicode() & 0xFF));
            utf16.append(static_cast<char>(c.unicode() >> 8));
        }
        // The reader gets only the raw bytes, so it must detect the UTF-16 encoding itself to
        // reach the same picture.
        const ShowReading r = korvex::readShowable(std::string_view(utf16.constData(), static_cast<std::size_t>(utf16.size())));
        QVERIFY2(r.shown.has_value(), r.message.c_str());
        QCOMPARE(r.shown->picture, expected);
    }
};

QTEST_GUILESS_MAIN(TestShowDocument)
#include "tst_showdocument.moc"
