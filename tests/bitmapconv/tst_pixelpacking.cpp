// Pixel packing in page and column layout.

#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"
#include "tests/support/bytes.h"
#include "tests/support/testbitmaps.h"
#include "tests/support/testpictures.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <stdexcept>

using namespace korvex;
using namespace korvex::test;

// OneBitPicture becomes a registered meta-type, which QTest::addColumn and QFETCH need for a data
// column of that type.
Q_DECLARE_METATYPE(korvex::OneBitPicture)

class TestPixelPacking : public QObject {
    Q_OBJECT

private slots:
    void pagePacking_data()
    {
        QTest::addColumn<OneBitPicture>("picture");
        QTest::addColumn<QByteArray>("hex");

        // Each page byte is one column of an 8-row page, with bit y for row y. So 0xFF is a full
        // column, 0x81 is rows 0 and 7, and 0x85 is rows 0, 2 and 7.
        QTest::newRow("8x8 frame with diagonal") << framePicture() << QByteArray("FF81858991A181FF");
        // The single byte has bits 0, 2, 3 and 7 set: 1 + 4 + 8 + 128 = 141 = 0x8D.
        QTest::newRow("1x8 rows 0, 2, 3, 7") << [] {
            OneBitPicture p(1, 8);
            for (int y : {0, 2, 3, 7})
                p.setInk(0, y, true);
            return p;
        }() << QByteArray("8D");
        // Two pages of 16 bytes give 32 zero bytes, which is 64 hex digits.
        QTest::newRow("no ink") << filled(16, 16, false) << QByteArray(32 * 2, '0');
        QTest::newRow("2x16: second page after the first")
            << [] {
                   // Page 1 is bytes 2 and 3, so (1, 8) is bit 0 of byte 3 and (0, 15) is bit 7 of
                   // byte 2, while page 0 stays zero.
                   OneBitPicture p(2, 16);
                   p.setInk(1, 8, true);
                   p.setInk(0, 15, true);
                   return p;
               }()
            << QByteArray("00008001");
    }

    void pagePacking()
    {
        QFETCH(OneBitPicture, picture);
        QFETCH(QByteArray, hex);
        ByteBuffer bytes{};
        QCOMPARE(toHex(bytes, packPages(picture, bytes)), hex);
    }

    void pageLayoutOfAScreen()
    {
        // 128 x 64: page 0 is bytes 0 to 127, page 7 bytes 896 to 1023;
        // pixel (5, 10) is bit 2 of byte 133.
        OneBitPicture p(128, 64);
        p.setInk(5, 10, true);
        // Page 7 starts at 7 * 128 = 896, so (127, 63) is bit 7 of byte 1023 and (0, 56) is bit 0
        // of byte 896.
        p.setInk(127, 63, true);
        p.setInk(0, 56, true);
        ByteBuffer bytes;
        // The 0xAA fill shows that every byte of the picture's part is overwritten, zeros
        // included, not just the inked bits.
        bytes.fill(0xAA);
        QCOMPARE(packPages(p, bytes), std::size_t{1024});
        for (std::size_t i = 0; i < 1024; ++i) {
            const std::uint8_t expected = i == 133 ? 0x04 : i == 1023 ? 0x80 : i == 896 ? 0x01 : 0x00;
            QCOMPARE(bytes[i], expected);
        }
        // Bytes after the picture's part are left as they were.
        QCOMPARE(bytes[1024], std::uint8_t{0xAA});
        // 3839 is the buffer's last byte: the 240 x 128 test below expects 240 * 128 / 8 = 3840
        // bytes to fill the whole buffer.
        QCOMPARE(bytes[3839], std::uint8_t{0xAA});
    }

    void columnLayoutOfAnIcon()
    {
        // 10 x 12: two bytes a column; the second holds rows 8 to 11 in bits 0
        // to 3 and has bits 4 to 7 clear.
        const OneBitPicture p = filled(10, 12, true);
        ByteBuffer bytes;
        // 0x55 sets bits 4 and 6, which the second byte of each column must clear.
        bytes.fill(0x55);
        QCOMPARE(packColumns(p, bytes), std::size_t{20});
        QCOMPARE(toHex(bytes, 20), QByteArray("FF0F").repeated(10));
        QCOMPARE(bytes[20], std::uint8_t{0x55});

        const OneBitPicture noise = randomPicture(10, 12, 7);
        QCOMPARE(packColumns(noise, bytes), std::size_t{20});
        // Column x starts at byte 2 * x, and row y is bit y % 8 of byte y / 8 within it. For
        // example, (3, 10) is bit 2 of byte 7.
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 12; ++y)
                QCOMPARE(bool((bytes[2 * x + y / 8] >> (y % 8)) & 1), noise.isInk(x, y));

        OneBitPicture dot(1, 1);
        dot.setInk(0, 0, true);
        QCOMPARE(toHex(bytes, packColumns(dot, bytes)), QByteArray("01"));
        // At height 8 one byte holds a whole column, so this layout equals the page layout above.
        QCOMPARE(toHex(bytes, packColumns(framePicture(), bytes)), QByteArray("FF81858991A181FF"));
    }

    void fullSizeFillsTheBuffer()
    {
        const OneBitPicture p = filled(240, 128, true);
        ByteBuffer bytes{};
        QCOMPARE(packPages(p, bytes), kByteBufferSize);
        QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
        bytes.fill(0);
        QCOMPARE(packColumns(p, bytes), kByteBufferSize);
        QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
    }

    void packingRefusesWhatDoesNotFit()
    {
        ByteBuffer bytes{};
        // Height 12 is not a whole number of pages. 248 x 128 would need 3968 bytes, and 240 x
        // 129, at 17 bytes a column, would need 4080; both are more than 3840.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, packPages(OneBitPicture(8, 12), bytes));
        QVERIFY_THROWS_EXCEPTION(std::length_error, packPages(OneBitPicture(248, 128), bytes));
        QVERIFY_THROWS_EXCEPTION(std::length_error, packColumns(OneBitPicture(240, 129), bytes));
    }

    void invertedScreenPacksToTheComplement()
    {
        QFile file(KORVEX_TEST_DATA_DIR "/bmp/size_102x64_text_1bpp.bmp");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        LoadResult load = loadPicture(std::string_view(data.constData(), data.size()), LoadKind::Screen);
        QVERIFY(load.accepted());
        ByteBuffer first{};
        ByteBuffer second{};
        // 102 x 64 packs as 8 pages of 102 bytes.
        QCOMPARE(packPages(load.picture, first), std::size_t{816});
        load.picture.invert();
        QCOMPARE(packPages(load.picture, second), std::size_t{816});
        // Inverting flips every pixel, so each packed byte must be the bitwise complement of the
        // same byte from the first packing.
        for (std::size_t i = 0; i < 816; ++i)
            QCOMPARE(second[i], std::uint8_t(~first[i]));
    }
};

QTEST_APPLESS_MAIN(TestPixelPacking)
#include "tst_pixelpacking.moc"
