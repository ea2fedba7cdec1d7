// The picture outputs of show: PBM, scaling, half blocks on the terminal and
// PNG.

#include "show/pictureoutput.h"
#include "tests/support/bytes.h"
#include "tests/support/testpictures.h"

#include <QTest>

#include <spng.h>

#include <memory>
#include <vector>

using namespace korvex;

class TestPictureOutput : public QObject {
    Q_OBJECT

private slots:
    void pbm()
    {
        // Width 10 pads each PBM row to two bytes, leftmost pixel in the high bit: row 0 has ink
        // at x 0 and 9, giving 80 and 40; row 1 has ink at x 8 only, giving 00 and 80. The P4 and
        // size lines come first.
        OneBitPicture p(10, 2);
        p.setInk(0, 0, true);
        p.setInk(9, 0, true);
        p.setInk(8, 1, true);
        QCOMPARE(bytesOf(toPbm(p)), QByteArray("P4\n10 2\n\x80\x40\x00\x80", 12));
    }

    void scaling()
    {
        OneBitPicture p(2, 1);
        p.setInk(1, 0, true);
        // Each pixel becomes a 3 x 3 block, so the inked x 1 fills columns 3 to 5 of every row of
        // the 6 x 3 result.
        const OneBitPicture big = scaled(p, 3);
        QCOMPARE(big.width(), 6);
        QCOMPARE(big.height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(big.isInk(x, y), x >= 3);
        // Factor 1 gives an equal picture; 0 and anything above kMaxScale throw invalid_argument.
        QCOMPARE(scaled(p, 1), p);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, scaled(p, 0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, scaled(p, kMaxScale + 1));
    }

    // Two pixel rows a line; an odd last row leaves the lower half empty,
    // inverted or not.
    void halfBlocks()
    {
        OneBitPicture p(3, 3);
        p.setInk(0, 0, true);
        p.setInk(0, 1, true);
        p.setInk(1, 1, true);
        p.setInk(2, 2, true);
        // Rows 0 and 1 share a line: column 0 is inked in both (full block), column 1 only below
        // (lower half), column 2 in neither. The odd row 2 has ink only at column 2 (upper half).
        // Inverted, each cell swaps ink and paper, but the last line's lower half stays empty.
        QCOMPARE(QString::fromStdString(toHalfBlocks(p, false)), QString::fromUtf8("█▄ \n  ▀\n"));
        QCOMPARE(QString::fromStdString(toHalfBlocks(p, true)), QString::fromUtf8(" ▀█\n▀▀ \n"));
    }

    // The PNG decodes, through the decoder of the same library, to black ink
    // on white, 1-bit greyscale.
    void png()
    {
        const OneBitPicture p = test::randomPicture(13, 5, 7);
        const std::string file = toPng(p);
        const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), &spng_ctx_free);
        spng_ctx* ctx = context.get();
        QVERIFY(ctx != nullptr);
        QCOMPARE(spng_set_png_buffer(ctx, file.data(), file.size()), 0);
        spng_ihdr header{};
        QCOMPARE(spng_get_ihdr(ctx, &header), 0);
        QCOMPARE(header.width, 13u);
        QCOMPARE(header.height, 5u);
        QCOMPARE(int(header.bit_depth), 1);
        QCOMPARE(int(header.color_type), int(SPNG_COLOR_TYPE_GRAYSCALE));
        // RGBA8 gives four bytes a pixel; only the first byte of each is compared, 0 for ink and
        // 255 for paper.
        std::vector<unsigned char> rgba(13 * 5 * 4);
        QCOMPARE(spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0), 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                QCOMPARE(int(rgba[static_cast<std::size_t>((y * 13 + x) * 4)]), p.isInk(x, y) ? 0 : 255);
        // A picture with no pixels cannot be written and throws runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, toPng(OneBitPicture()));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPictureOutput)
#include "tst_pictureoutput.moc"
