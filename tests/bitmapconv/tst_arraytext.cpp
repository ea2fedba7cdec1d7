// The normal and icon array texts in the three dialects.

#include "bitmapconv/arraytext.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"
#include "tests/support/testbitmaps.h"
#include "tests/support/testpictures.h"
#include "tests/support/bytes.h"
#include "tests/support/linelists.h"

#include <QFile>
#include <QTest>

#include <algorithm>

using namespace korvex;
using namespace korvex::test;

// Registered so that these types can serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(korvex::Dialect)
Q_DECLARE_METATYPE(korvex::LoadKind)
Q_DECLARE_METATYPE(korvex::OneBitPicture)

namespace {

// The dashed rule that opens and closes each comment block, written after the dialect's comment
// sign.
const QString kRule = QStringLiteral(" ------------------------------------------------------");

} // namespace

class TestArrayText : public QObject {
    Q_OBJECT

private slots:
    // The frame picture as an area and an icon in each dialect, line by line.
    void frameTexts_data()
    {
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<korvex::Dialect>("dialect");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");

        // The expected comment block: rule, title with the file name and its size, the prepared-by
        // line, rule, then a blank line before the declaration.
        const auto block = [](const QString& c, const QString& title) {
            return QStringList{c + kRule, c + title + "frame.bmp  8x8", c + " Prepared by Picto2Hex", c + kRule, ""};
        };
        // The three dialects write the same eight items; only the hex prefix, the declaration and
        // the closing differ, with no semicolon in mikroBasic.
        QTest::newRow("area, mikroPascal")
            << LoadKind::Area << Dialect::MikroPascal
            << block("//", " GLCD area name: ") + QStringList{"const frame_bmp: array [8] of byte = (",
                                                              "    $FF,$81,$85,$89,$91,$A1,$81,$FF);"}
            << "Converted to mP array of 8 bytes and copied to Clipboard";
        QTest::newRow("area, mikroBasic")
            << LoadKind::Area << Dialect::MikroBasic
            << block("'", " GLCD area name: ") + QStringList{"const frame_bmp as byte [8] = (",
                                                             "    $FF,$81,$85,$89,$91,$A1,$81,$FF)"}
            << "Converted to mB array of 8 bytes and copied to Clipboard";
        QTest::newRow("area, mikroC")
            << LoadKind::Area << Dialect::MikroC
            << block("//", " GLCD area name: ") + QStringList{"const char frame_bmp [8] = {",
                                                              "    0xFF,0x81,0x85,0x89,0x91,0xA1,0x81,0xFF};"}
            << "Converted to mC array of 8 bytes and copied to Clipboard";
        QTest::newRow("icon, mikroPascal")
            << LoadKind::Icon << Dialect::MikroPascal
            << block("//", " GLCD icon name: ") + QStringList{"const frame_bmp: array [8] of byte = (",
                                                              "    $FF,$81,$85,$89,$91,$A1,$81,$FF);"}
            << "Converted to mP array of 8 bytes and copied to Clipboard";
        QTest::newRow("icon, mikroBasic")
            << LoadKind::Icon << Dialect::MikroBasic
            << block("'", " GLCD icon name: ") + QStringList{"const frame_bmp as byte [8] = (",
                                                             "    $FF,$81,$85,$89,$91,$A1,$81,$FF)"}
            << "Converted to mB array of 8 bytes and copied to Clipboard";
        QTest::newRow("icon, mikroC")
            << LoadKind::Icon << Dialect::MikroC
            << block("//", " GLCD icon name: ") + QStringList{"const char frame_bmp [8] = {",
                                                              "    0xFF,0x81,0x85,0x89,0x91,0xA1,0x81,0xFF};"}
            << "Converted to mC array of 8 bytes and copied to Clipboard";
    }

    void frameTexts()
    {
        QFETCH(korvex::LoadKind, kind);
        QFETCH(korvex::Dialect, dialect);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);

        // The text starts with a line of its own, and the comparison below shows that conversion
        // replaces the text rather than appending to it.
        ByteBuffer bytes{};
        LineList text;
        text.append(u"old text");
        const auto size = convertPicture(framePicture(), kind, u"frame.bmp", dialect, ArrayForm::Normal, bytes, text);
        QVERIFY(size.has_value());
        QCOMPARE(*size, std::size_t{8});
        QCOMPARE(linesOf(text), lines);
        QCOMPARE(QString::fromStdU16String(conversionMessage(dialect, *size)), message);
        // Converting again gives the same text.
        LineList again;
        // A fresh list gets the same lines, so the output depends only on the picture, kind, name
        // and dialect.
        convertPicture(framePicture(), kind, u"frame.bmp", dialect, ArrayForm::Normal, bytes, again);
        QCOMPARE(linesOf(again), lines);
    }

    // How the items are cut into rows and which row takes the closing.
    void rows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<QList<int>>("itemsPerRow");

        // A row holds at most 16 items, one item per column for each 8 rows: 128x64 gives 1024
        // items (64 rows of 16), 10x12 gives 20 (16 and 4), 240x128 gives 3840 (240 rows).
        QTest::newRow("128x64 screen: 64 full rows") << 128 << 64 << LoadKind::Screen << QList<int>(64, 16);
        QTest::newRow("40x8 area: 16, 16, 8") << 40 << 8 << LoadKind::Area << QList<int>{16, 16, 8};
        QTest::newRow("16x8 area: one full row") << 16 << 8 << LoadKind::Area << QList<int>{16};
        QTest::newRow("17x8 area: 16 and 1") << 17 << 8 << LoadKind::Area << QList<int>{16, 1};
        QTest::newRow("1x8 area: one item") << 1 << 8 << LoadKind::Area << QList<int>{1};
        QTest::newRow("10x12 icon: 16 and 4") << 10 << 12 << LoadKind::Icon << QList<int>{16, 4};
        QTest::newRow("1x1 icon") << 1 << 1 << LoadKind::Icon << QList<int>{1};
        QTest::newRow("240x128 icon") << 240 << 128 << LoadKind::Icon << QList<int>(240, 16);
    }

    void rows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(korvex::LoadKind, kind);
        QFETCH(QList<int>, itemsPerRow);

        for (const Dialect dialect : {Dialect::MikroPascal, Dialect::MikroBasic, Dialect::MikroC}) {
            ByteBuffer bytes{};
            LineList text;
            // A seeded random picture, so the items cannot all be equal and order mistakes show
            // up.
            const OneBitPicture picture = randomPicture(width, height, 1);
            const auto size = convertPicture(picture, kind, u"pic.bmp", dialect, ArrayForm::Normal, bytes, text);
            QVERIFY(size.has_value());
            const QStringList lines = linesOf(text);
            // Six lines come before the items: the five-line comment block and the declaration.
            QCOMPARE(lines.size(), 6 + itemsPerRow.size());
            QVERIFY(lines[1].endsWith(QString("pic.bmp  %1x%2").arg(width).arg(height)));
            // The declaration carries the returned item count in brackets.
            QVERIFY(lines[5].contains(QString(" [%1] ").arg(*size)));

            const QString prefix = dialect == Dialect::MikroC ? "0x" : "$";
            // One item is the prefix, two hex digits and a comma: 5 characters in mikroC ("0xFF,")
            // and 4 with "$".
            const int itemWidth = prefix.size() + 3;
            int total = 0;
            QString items;
            for (int r = 0; r < itemsPerRow.size(); ++r) {
                const QString row = lines[6 + r];
                QVERIFY(row.startsWith("    "));
                const bool last = r + 1 == itemsPerRow.size();
                const QString closing = !last ? "" : dialect == Dialect::MikroPascal ? ");" : dialect == Dialect::MikroBasic ? ")" : "};";
                // The last row drops its trailing comma and takes the closing; for a 17x8 area in
                // mikroC, its one item gives 4 + 5 - 1 + 2 = 10 characters, as in "    0xAB};".
                QCOMPARE(row.size(), 4 + itemsPerRow[r] * itemWidth - (last ? 1 : 0) + closing.size());
                QVERIFY(row.endsWith(last ? closing : ","));
                QCOMPARE(row.count(prefix), itemsPerRow[r]);
                // The indent is dropped and the rows are joined, so splitting on commas gives the
                // items in order.
                items += row.mid(4);
                total += itemsPerRow[r];
            }
            QCOMPARE(std::size_t(total), *size);
            // The items are the bytes in order.
            QByteArray hex;
            for (const QString& item : items.split(',', Qt::SkipEmptyParts))
                hex += item.mid(prefix.size(), 2).toLatin1();
            QCOMPARE(hex, toHex(bytes, *size));
        }
    }

    void arrayNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");

        QTest::newRow("plain") << "frame.bmp" << "frame_bmp";
        QTest::newRow("several dots") << "my.logo.new.bmp" << "my_logo_new_bmp";
        QTest::newRow("letters, digits, underscores") << "Logo_2.BMP" << "Logo_2_BMP";
        QTest::newRow("space") << "my logo.bmp" << "my_logo_bmp";
        // A character not allowed in a name becomes an underscore, and a leading digit gets an
        // underscore in front of it.
        QTest::newRow("hyphen and leading digit") << "2-arrows.bmp" << "_2_arrows_bmp";
        QTest::newRow("leading underscore stays") << "_x.bmp" << "_x_bmp";
        QTest::newRow("other punctuation") << "a+b(1)'c'.bmp" << "a_b_1__c__bmp";
        // Accented letters lose their accent; a character outside the basic plane becomes "u" and
        // its code point in hex, as one unit and not two.
        QTest::newRow("non-ASCII letters") << QString::fromUtf8("Zürich.bmp") << "Zurich_bmp";
        QTest::newRow("character outside the basic plane is one character")
            << QString::fromUtf8("a\xF0\x9F\x98\x80" "b.bmp") << "au1F600b_bmp";
    }

    void arrayNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdU16String(arrayName(fileName.toStdU16String())), name);
    }

    void commentKeepsTheFileName()
    {
        ByteBuffer bytes{};
        LineList text;
        const std::u16string fileName = u"2 my-logo.new.bmp";
        convertPicture(framePicture(), LoadKind::Area, fileName, Dialect::MikroC, ArrayForm::Normal, bytes, text);
        QCOMPARE(QString::fromStdU16String(text.line(1)), "// GLCD area name: 2 my-logo.new.bmp  8x8");
        QCOMPARE(QString::fromStdU16String(text.line(5)), "const char _2_my_logo_new_bmp [8] = {");
    }

    void screenTitle()
    {
        ByteBuffer bytes{};
        LineList text;
        convertPicture(filled(102, 8, false), LoadKind::Screen, u"s.bmp", Dialect::MikroBasic, ArrayForm::Normal,
                       bytes, text);
        // A screen's title says "screen", and 102x8 gives 102 items.
        QCOMPARE(QString::fromStdU16String(text.line(1)), "' GLCD screen name: s.bmp  102x8");
        QCOMPARE(QString::fromStdU16String(text.line(5)), "const s_bmp as byte [102] = (");
    }

    void messages()
    {
        QCOMPARE(QString::fromStdU16String(conversionMessage(Dialect::MikroPascal, 1024)),
                 "Converted to mP array of 1024 bytes and copied to Clipboard");
        // Passing false leaves out the clipboard clause.
        QCOMPARE(QString::fromStdU16String(conversionMessage(Dialect::MikroBasic, 20, false)), "Converted to mB array of 20 bytes");
        QCOMPARE(QString::fromStdU16String(conversionMessage(Dialect::MikroC, 3840, false)), "Converted to mC array of 3840 bytes");
    }

    void textFileNames_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        // Only the part from the last dot is replaced, and a name without a dot gets the extension
        // added.
        QTest::newRow("extension replaced") << "logo.bmp" << "logo.txt";
        QTest::newRow("last dot only") << "my.logo.bmp" << "my.logo.txt";
        QTest::newRow("no extension") << "logo" << "logo.txt";
        QTest::newRow("only an extension") << ".bmp" << ".txt";
    }

    void textFileNames()
    {
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdU16String(textFileName(picture.toStdU16String())), text);
    }

    void conversionRefusals()
    {
        ByteBuffer bytes{};
        LineList text;
        text.append(u"kept");
        // Packed does nothing for an icon.
        QVERIFY(!convertPicture(framePicture(), LoadKind::Icon, u"f.bmp", Dialect::MikroC, ArrayForm::Packed, bytes,
                                text));
        QCOMPARE(linesOf(text), QStringList{"kept"});
        QCOMPARE(bytes[0], std::uint8_t{0});
        // A picture its kind does not accept is not converted.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 convertPicture(OneBitPicture(100, 64), LoadKind::Screen, u"s.bmp",
                                                Dialect::MikroPascal, ArrayForm::Normal, bytes, text));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 convertPicture(OneBitPicture(8, 0), LoadKind::Area, u"a.bmp",
                                                Dialect::MikroPascal, ArrayForm::Normal, bytes, text));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 writeNormalArray(text, PictureLabel{}, Dialect::MikroPascal, {}));
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestArrayText)
#include "tst_arraytext.moc"
