// The byte array reader: the items of the first constant array of a text.

#include "common/bytearrayreader.h"
#include "common/linelist.h"

#include <QTest>

using namespace korvex;

// Each row gives the text lines, the expected items as hexadecimal, and the dialect the reader
// must report as an int: 0 for the Pascal row, 1 for the Basic row and 2 for the C rows.
class TestByteArrayReader : public QObject {
    Q_OBJECT

private slots:
    // The items of the first constant array, in each dialect and the forms
    // that the writers and the font conversion give.
    void byteArray_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Spaces only split the hexadecimal for reading; they are removed before
        // QByteArray::fromHex.
        QTest::addColumn<QByteArray>("items"); // hexadecimal
        QTest::addColumn<int>("dialect");
        const QString rule = "// ------------------------------------------------------";
        QTest::addRow("pascal array text")
            << QStringList{rule,
                           "// GLCD area name: frame.bmp  8x8",
                           "// Prepared by Picto2Hex",
                           rule,
                           "",
                           "const frame_bmp: array [8] of byte = (",
                           "    $FF,$81,$85,$89,$91,$A1,$81,$FF);"}
            << QByteArray("ff818589 91a181ff") << 0;
        // In this dialect an apostrophe opens a comment. So the $ and the quotes after it, and the
        // $12 on the line before the declaration, give no items.
        QTest::addRow("basic, comments with $ and a quote")
            << QStringList{"' $12 before the array", "const Dots2x8 as byte[6] = (", "        $7E, $09,  ' Code for char $",
                           "        $7F, $49,  ' Code for char '", "        $3E, $41   ' Code for char \"", "        )"}
            << QByteArray("7e097f493e41") << 1;
        // The numbers in the // comments and the 0x99 after the closing brace are not items. The
        // space is removed at once, so the row holds twelve bytes, one per item.
        QTest::addRow("c font table, lower-case digits, blanks of cut items")
            << QStringList{"const unsigned short Tiny3x5[] = {", "        0x82, 0x02, 0x00, 0x05,",
                           "        0x04, 0x00, // 1", "        0x06, 0x00, // 2",
                           "        0x01, 0x1f,            // Code for char 0x20", "        0x01, 0x0a             // ",
                           "        };", "0x99 after the closing"}
            << QByteArray("82020005040006000 11f010a").replace(' ', "") << 2;
        // Items may share the declaration line, and a trailing comma before the closing brace adds
        // no empty item.
        QTest::addRow("items on the declaration line, trailing comma")
            << QStringList{"const char x [2] = {0x01, 0x02,};"} << QByteArray("0102") << 2;
    }

    void byteArray()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, items);
        QFETCH(int, dialect);
        LineList list;
        // The lines are joined with CR LF and given a final break, so the reader sees the bytes a
        // file with these lines would hold.
        list.readBytes((lines.join("\r\n") + "\r\n").toStdString());
        const ByteArrayReading r = readByteArray(list);
        // When no array is found, the reader's failure text becomes the failure message.
        QVERIFY2(r.array.has_value(), byteArrayMessage(r.failure).c_str());
        const QByteArray expected = QByteArray::fromHex(items.replace(' ', ""));
        // The items are compared as raw bytes, reinterpreted as chars for QByteArray.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.array->items.data()), static_cast<qsizetype>(r.array->items.size())),
                 expected);
        QCOMPARE(static_cast<int>(r.array->dialect), dialect);
    }

};

QTEST_GUILESS_MAIN(TestByteArrayReader)
#include "tst_bytearrayreader.moc"
