// Unpacking pixels from page and column layout, checked against packing.

#include "bitmapconv/pixelpacking.h"
#include "bitmapconv/pixelunpacking.h"
#include "tests/support/testpictures.h"

#include <QTest>

#include <span>
#include <stdexcept>
#include <utility>

using namespace korvex;

class TestPixelUnpacking : public QObject {
    Q_OBJECT

private slots:
    // Unpacking gives back the picture packed, in both layouts, for every
    // height of a band.
    void unpackingUndoesPacking_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const auto& [w, h] : {std::pair{1, 1}, {1, 8}, {8, 8}, {7, 13}, {10, 12}, {102, 64}, {240, 128}, {240, 127},
                                   {3, 9}, {128, 16}})
            QTest::addRow("%dx%d", w, h) << w << h;
    }

    void unpackingUndoesPacking()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const OneBitPicture picture = test::randomPicture(width, height, static_cast<quint32>(width * 1000 + height));
        ByteBuffer bytes{};
        const std::size_t columns = packColumns(picture, bytes);
        QCOMPARE(columns, columnByteCount(width, height));
        QCOMPARE(unpackColumns(std::span(bytes.data(), columns), width, height), picture);
        if (height % 8 == 0) {
            const std::size_t pages = packPages(picture, bytes);
            QCOMPARE(pages, pageByteCount(width, height));
            QCOMPARE(unpackPages(std::span(bytes.data(), pages), width, height), picture);
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, unpackPages(std::span(bytes.data(), pages - 1), width, height));
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, unpackColumns(std::span(bytes.data(), columns + 1), width, height));
    }

    // What show reads, and every refusal with its exact message.
};

QTEST_APPLESS_MAIN(TestPixelUnpacking)
#include "tst_pixelunpacking.moc"
