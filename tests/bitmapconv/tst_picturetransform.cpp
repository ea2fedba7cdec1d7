// Turning, mirroring and fitting pictures before the load rules: where each
// pixel goes, the exact averages of fitting (white stays exactly white), the
// padding, the names of the options, and loads of bitmaps and PNG pictures
// larger than the load rules take.

#include "bitmapconv/picturetransform.h"
#include "bitmapconv/pictureload.h"
#include "tests/support/pngwriting.h"
#include "tests/support/testbitmaps.h"

#include <QtTest>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvex;

// Registers the three types so they can travel in QTest data columns and QFETCH.
Q_DECLARE_METATYPE(korvex::PictureTransform)
Q_DECLARE_METATYPE(korvex::LoadKind)
Q_DECLARE_METATYPE(korvex::GreyRule)

namespace {

// White's luminance; the fit rows write it as W because averages of white must come back exactly
// equal to it.
constexpr std::uint32_t kWhite = kWhiteLuminance;

// A picture of letters, rows split by '/': each letter a luminance of its
// own ('a' is 1, 'b' 2, ...), so that a transformed picture reads back as
// letters.
std::vector<std::uint32_t> lettersToLuminance(const QString& rows)
{
    // 'a' maps to 1, so each letter is a distinct nonzero value that can be traced after a
    // transform; '/' only separates rows and adds no pixel.
    std::vector<std::uint32_t> luminance;
    for (const QChar c : rows)
        if (c != '/')
            luminance.push_back(static_cast<std::uint32_t>(c.unicode() - 'a' + 1));
    return luminance;
}

QString luminanceToLetters(const std::vector<std::uint32_t>& luminance, std::int64_t width)
{
    QString rows;
    for (std::size_t i = 0; i < luminance.size(); ++i) {
        // A '/' goes before every width-th value after the first, rebuilding rows from the flat
        // row-major vector.
        if (i > 0 && i % static_cast<std::size_t>(width) == 0)
            rows += '/';
        rows += QChar(static_cast<char16_t>('a' + luminance[i] - 1));
    }
    return rows;
}

// Builds a transform that has a rotation and flips but no fit box.
PictureTransform turn(Rotation rotation, bool horizontal = false, bool vertical = false)
{
    PictureTransform t;
    t.rotation = rotation;
    t.flipHorizontal = horizontal;
    t.flipVertical = vertical;
    return t;
}

// A fit box with an optional rotation and no flips.
PictureTransform fitting(std::int64_t width, std::int64_t height, Rotation rotation = Rotation::None)
{
    PictureTransform t = turn(rotation);
    t.fit = PictureSize{width, height};
    return t;
}

QString numbers(const std::vector<std::uint32_t>& values)
{
    QStringList list;
    for (const std::uint32_t v : values)
        list << (v == kWhite ? QStringLiteral("W") : QString::number(v));
    return list.join(' ');
}

std::vector<std::uint32_t> parseNumbers(const QString& text)
{
    std::vector<std::uint32_t> values;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts))
        values.push_back(item == "W" ? kWhite : item.toUInt());
    return values;
}

// A PNG of width x height grey pixels, all white but for (inkX, inkY), black.
std::string greyPng(int width, int height, int inkX, int inkY)
{
    korvex::testing::PngPicture p;
    p.width = width;
    p.height = height;
    // Colour type 0 is PNG greyscale, so each sample is one grey value: 255 for white, 0 for the
    // single ink pixel.
    p.colourType = 0;
    p.samples.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
    p.samples[static_cast<std::size_t>(inkY) * static_cast<std::size_t>(width) + static_cast<std::size_t>(inkX)] = 0;
    return korvex::testing::writePng(p);
}

// The same picture as a 24-bit bitmap.
std::string greyBitmap(int width, int height, int inkX, int inkY)
{
    // The same single black pixel on white, so the PNG and BMP rows of loads_data share their
    // expected results.
    return test::trueColourFile(width, height, [=](int x, int y) { return x == inkX && y == inkY ? 0u : 0xFFFFFFu; });
}

} // namespace

class TestPictureTransform : public QObject {
    Q_OBJECT

private slots:
    // Where each pixel of a 3 x 2 picture goes: rotation clockwise first,
    // then the flips, on the turned picture.
    void turnsAndFlips_data()
    {
        QTest::addColumn<PictureTransform>("transform");
        QTest::addColumn<QString>("expected");
        // The picture:  a b c
        //               d e f
        QTest::newRow("none") << PictureTransform{} << "abc/def";
        // Turning clockwise, the bottom-left d becomes the top-left; the result is 2 wide and 3
        // high.
        QTest::newRow("90: the top row becomes the right column") << turn(Rotation::Clockwise90) << "da/eb/fc";
        QTest::newRow("180") << turn(Rotation::Clockwise180) << "fed/cba";
        QTest::newRow("270: the top row becomes the left column, upwards") << turn(Rotation::Clockwise270)
                                                                           << "cf/be/ad";
        QTest::newRow("flip horizontal") << turn(Rotation::None, true) << "cba/fed";
        QTest::newRow("flip vertical") << turn(Rotation::None, false, true) << "def/abc";
        // Both flips together give the same pixels as the 180 turn above.
        QTest::newRow("both flips are 180") << turn(Rotation::None, true, true) << "fed/cba";
        // The flip acts on the turned picture: da/eb/fc mirrored row by row gives ad/be/cf, which
        // swaps rows and columns.
        QTest::newRow("90, then flip horizontal") << turn(Rotation::Clockwise90, true) << "ad/be/cf";
        QTest::newRow("90, then flip vertical") << turn(Rotation::Clockwise90, false, true) << "fc/eb/da";
        // 270 then a horizontal flip matches 90 then a vertical flip.
        QTest::newRow("270, then flip horizontal") << turn(Rotation::Clockwise270, true) << "fc/eb/da";
        QTest::newRow("180, then flip vertical") << turn(Rotation::Clockwise180, false, true) << "cba/fed";
    }

    void turnsAndFlips()
    {
        QFETCH(PictureTransform, transform);
        QFETCH(QString, expected);
        const PictureSize source{3, 2};
        // The size comes from transformedSize, so the output is split into rows at the turned
        // width, not the source width.
        const PictureSize size = transformedSize(source, transform);
        const auto out = transformLuminance(source, lettersToLuminance("abc/def"), transform);
        QCOMPARE(luminanceToLetters(out, size.width), expected);
        // The output holds exactly width times height values.
        QCOMPARE(static_cast<std::int64_t>(out.size()), size.width * size.height);
    }

    // Fitting: the scaled size, the padding (white; the odd pixel right and
    // below) and the averages by area, rounded down.
    void fit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("source");
        QTest::addColumn<PictureTransform>("transform");
        QTest::addColumn<int>("outWidth");
        QTest::addColumn<QString>("expected");

        // 4 x 2 fits 2 x 1 at half scale, so each output averages a 2 x 2 block: (0+100+300+0)/4 =
        // 100 and (20+20+40+40)/4 = 30.
        QTest::newRow("halved: 2 x 2 blocks averaged") << 4 << 2 << "0 100 20 20 300 0 40 40" << fitting(2, 1) << 2
                                                       << "100 30";
        // Each output spans 1.5 source pixels: (0·1 + 3000·0.5)/1.5 = 1000 and (3000·0.5 +
        // 6000·1)/1.5 = 5000.
        QTest::newRow("3 to 2: weights 2 and 1 of 3") << 3 << 1 << "0 3000 6000" << fitting(2, 1) << 2 << "1000 5000";
        // (1+2)/2 = 1.5 is rounded down to 1.
        QTest::newRow("average rounded down") << 2 << 1 << "1 2" << fitting(1, 1) << 1 << "1";
        // Going from 4 to 3 splits pixels into fractions, yet an average of whites alone is
        // exactly white, with nothing lost to rounding.
        QTest::newRow("white stays exactly white, 4 to 3") << 4 << 4 << "W W W W W W W W W W W W W W W W"
                                                           << fitting(3, 3) << 3 << "W W W W W W W W W";
        QTest::newRow("white less one is no longer white") << 3 << 1 << "W W 655349999" << fitting(1, 1) << 1
                                                           << "655349999";
        // The bottom-right output covers 1.5 by 1.5 source pixels: the black one with weight 1 and
        // whites with 1.25, so it is five ninths of white, rounded down; the other three outputs
        // see no black.
        QTest::newRow("one dark pixel darkens only the pixels it covers")
            << 3 << 3 << "W W W W W W W W 0" << fitting(2, 2) << 2 << "W W W 364083333";
        // 2 x 1 scales by 2 to 4 x 2, leaving one white row above and one below.
        QTest::newRow("wide picture in a square: white rows above and below")
            << 2 << 1 << "0 0" << fitting(4, 4) << 4 << "W W W W 0 0 0 0 0 0 0 0 W W W W";
        // 2 x 1 into 3 x 3 scales by 1.5 to 3 by 1.5, rounded to 2 rows; the single padding row
        // goes below.
        QTest::newRow("1.5 rows round up to 2; the odd padding row goes below") << 2 << 1 << "0 0" << fitting(3, 3) << 3
                                                          << "0 0 0 0 0 0 W W W";
        // 1 x 2 keeps scale 1 in the 4 x 2 box; its three padding columns split one left and two
        // right.
        QTest::newRow("tall picture: white columns left and right")
            << 1 << 2 << "0 W" << fitting(4, 2) << 4 << "W 0 W W W W W W";
        // 3 x 1 into 2 x 2 scales to 2 by two thirds of a row, rounded to 1 row, then padded
        // below.
        QTest::newRow("scaled side rounded to the nearest") << 3 << 1 << "0 0 0" << fitting(2, 2) << 2 << "0 0 W W";
        QTest::newRow("upscaled: each pixel repeated") << 2 << 1 << "5 7" << fitting(4, 2) << 4 << "5 5 7 7 5 5 7 7";
        // Each output spans two thirds of a source pixel, so the middle one takes equal parts of
        // black and white: half of white.
        QTest::newRow("upscaled 2 to 3: the middle shares") << 2 << 1 << "0 W" << fitting(3, 3) << 3
                                                            << "0 327675000 W 0 327675000 W W W W";
        // Turned 90, "0 W" becomes a 1 x 2 column, which fits the 2 x 2 box at scale 1 and is
        // padded on the right.
        QTest::newRow("turned first, then fitted to the turned shape")
            << 2 << 1 << "0 W" << fitting(2, 2, Rotation::Clockwise90) << 2 << "0 W W W";
        QTest::newRow("same size: unchanged") << 2 << 2 << "1 2 3 4" << fitting(2, 2) << 2 << "1 2 3 4";
    }

    void fit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, source);
        QFETCH(PictureTransform, transform);
        QFETCH(int, outWidth);
        QFETCH(QString, expected);
        const auto out = transformLuminance({width, height}, parseNumbers(source), transform);
        // The fitted width is the box width, padding included.
        QCOMPARE(transformedSize({width, height}, transform).width, outWidth);
        QCOMPARE(numbers(out), expected);
    }

    // The transformer refuses what it cannot do.
    void misuse()
    {
        // A source without pixels and a box with a zero side are both refused at construction.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PictureTransformer({0, 5}, fitting(2, 2)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PictureTransformer({2, 2}, fitting(0, 2)));
        PictureTransformer transformer({2, 2}, turn(Rotation::Clockwise90));
        const std::vector<std::uint32_t> row{1, 2};
        // Rows arrive in source order and must have the source width, here 2.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, transformer.addRow(std::vector<std::uint32_t>{1, 2, 3}));
        transformer.addRow(row);
        // finish before every source row has arrived throws.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (void)transformer.finish());
        transformer.addRow(row);
        // A row beyond the source height throws.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, transformer.addRow(row));
        // Turned 90, the 2 x 2 picture still yields 4 values.
        QCOMPARE(transformer.finish().size(), std::size_t{4});
        // A picture without pixels stays without pixels, for the load rules to refuse.
        QCOMPARE(transformedSize({0, 7}, fitting(10, 10, Rotation::Clockwise90)), (PictureSize{7, 0}));
    }

    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("128x64") << "128x64" << true << 128 << 64;
        QTest::newRow("upper-case X") << "32X32" << true << 32 << 32;
        // 240x128 is the largest box accepted under the limits passed below; 241 wide or 129 high
        // is refused.
        QTest::newRow("the largest") << "240x128" << true << 240 << 128;
        QTest::newRow("1x1") << "1x1" << true << 1 << 1;
        QTest::newRow("too wide") << "241x8" << false << 0 << 0;
        QTest::newRow("too high") << "8x129" << false << 0 << 0;
        QTest::newRow("zero") << "0x8" << false << 0 << 0;
        QTest::newRow("no height") << "8x" << false << 0 << 0;
        QTest::newRow("no width") << "x8" << false << 0 << 0;
        // Only bare digits are read: signs, blanks, a third side or a separator other than x or X
        // are refused.
        QTest::newRow("signed") << "+8x8" << false << 0 << 0;
        QTest::newRow("negative") << "-8x8" << false << 0 << 0;
        QTest::newRow("three sides") << "8x8x8" << false << 0 << 0;
        QTest::newRow("blank") << " 8x8" << false << 0 << 0;
        QTest::newRow("star") << "8*8" << false << 0 << 0;
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, width);
        QFETCH(int, height);
        // The rows show these limits are 240 wide and 128 high.
        const auto box = boxNamed(text.toStdString(), kMaxPictureWidth, kMaxPictureHeight);
        QCOMPARE(box.has_value(), valid);
        if (box)
            QCOMPARE(*box, (PictureSize{width, height}));
    }

    void rotationAndFlipNames()
    {
        QCOMPARE(rotationNamed("90"), std::optional(Rotation::Clockwise90));
        QCOMPARE(rotationNamed("180"), std::optional(Rotation::Clockwise180));
        QCOMPARE(rotationNamed("270"), std::optional(Rotation::Clockwise270));
        // Only exactly 90, 180 and 270 are names; 0, 360, negatives, a trailing blank and empty
        // text are refused.
        for (const char* wrong : {"0", "45", "360", "-90", "90 ", ""})
            QVERIFY2(!rotationNamed(wrong), wrong);
        // The answer is whether the named flip is horizontal; unknown or capitalised names give no
        // value.
        QCOMPARE(flipIsHorizontal("horizontal"), std::optional(true));
        QCOMPARE(flipIsHorizontal("vertical"), std::optional(false));
        QVERIFY(!flipIsHorizontal("Horizontal"));
        QVERIFY(!flipIsHorizontal("both"));
    }

    // Loading with a transform: bitmaps and PNG pictures larger than any
    // load takes are fitted, then judged at their new size; the same picture
    // in either format gives the same pixels.
    void loads_data()
    {
        QTest::addColumn<bool>("png");
        QTest::addColumn<LoadKind>("kind");
        QTest::addColumn<PictureTransform>("transform");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("inkX");
        QTest::addColumn<int>("inkY");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("inkRows");
        QTest::addColumn<QString>("reason");

        // Outcomes are carried as ints in the data table.
        const auto ok = static_cast<int>(LoadOutcome::Accepted);
        for (const bool png : {false, true}) {
            const QByteArray format = png ? "PNG" : "BMP";
            // Unfitted, 256 x 256 exceeds an icon's 240 x 128 and is refused, with its size in the
            // reason.
            QTest::newRow(format + ": 256 x 256 icon too big unfitted")
                << png << LoadKind::Icon << PictureTransform{} << 256 << 256 << 0 << 0
                << static_cast<int>(LoadOutcome::IconTooBig) << ""
                << "the picture is 256 x 256; an icon is 1 to 240 wide and 1 to 128 high";
            // Scale 1/64 puts the ink at (200, 10) into output column 3, row 0; its block averages
            // to just under white, which the load still reports as ink.
            QTest::newRow(format + ": 256 x 256 icon fitted to 4 x 4: one pixel of ink stays ink")
                << png << LoadKind::Icon << fitting(4, 4) << 256 << 256 << 200 << 10 << ok
                << "...#/..../..../...." << "";
            // 8 x 16 into 16 x 8 scales by half to 4 x 8, with six white columns on each side; the
            // ink at (0, 15) lands in column 6 of the last row.
            QTest::newRow(format + ": 8 x 16 fitted to a 16 x 8 area, padded")
                << png << LoadKind::Area << fitting(16, 8) << 8 << 16 << 0 << 15 << ok
                << "................/................/................/................"
                   "/................/................/................/......#........." << "";
            // Turned 90, 8 x 240 becomes 240 x 8, a screen size; the empty inkRows skips the pixel
            // check.
            QTest::newRow(format + ": 8 x 240 turned 90 is a 240 x 8 screen")
                << png << LoadKind::Screen << turn(Rotation::Clockwise90) << 8 << 240 << 0 << 0 << ok << "" << "";
            QTest::newRow(format + ": 8 x 240 unturned is too big")
                << png << LoadKind::Screen << PictureTransform{} << 8 << 240 << 0 << 0
                << static_cast<int>(LoadOutcome::BitmapTooBig) << ""
                << "the picture is 8 x 240; a screen is 102, 128, 160 or 240 wide and 8, 16, ... 128 high";
            // The size judged is the fitted one.
            QTest::newRow(format + ": fitted, then judged as a screen")
                << png << LoadKind::Screen << fitting(100, 64) << 16 << 8 << 0 << 0
                << static_cast<int>(LoadOutcome::NotScreen) << ""
                << "the picture is 100 x 64; a screen is 102, 128, 160 or 240 wide and 8, 16, ... 128 high";
            // 4097 is one past the 4096 limit on a picture to fit, so it is refused even with a
            // fit box.
            QTest::newRow(format + ": larger than a picture to fit")
                << png << LoadKind::Area << fitting(128, 64) << 4097 << 1 << 0 << 0
                << static_cast<int>(LoadOutcome::BitmapTooBig) << ""
                << "the picture is 4097 x 1; a picture to fit is at most 4096 x 4096";
        }
    }

    void loads()
    {
        QFETCH(bool, png);
        QFETCH(LoadKind, kind);
        QFETCH(PictureTransform, transform);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, inkX);
        QFETCH(int, inkY);
        QFETCH(int, outcome);
        QFETCH(QString, inkRows);
        QFETCH(QString, reason);
        const std::string file = png ? greyPng(width, height, inkX, inkY) : greyBitmap(width, height, inkX, inkY);
        // {} passes a default-constructed GreyReduction.
        const LoadResult load = loadPicture(file, kind, {}, transform);
        QCOMPARE(static_cast<int>(load.outcome), outcome);
        QCOMPARE(QString::fromStdString(load.failure.reason), reason);
        // The reported size is the transformed one whether the load is accepted or refused.
        const PictureSize judged = transformedSize({width, height}, transform);
        QCOMPARE(load.width, judged.width);
        QCOMPARE(load.height, judged.height);
        // Ink rows are checked only for accepted loads whose row gives them.
        if (load.accepted() && !inkRows.isEmpty())
            QCOMPARE(QString::fromStdString(test::inkRows(load.picture)), inkRows);
    }

    // A turned bitmap gives the pixels of the unturned one, turned by hand,
    // under the pure-white rule and a threshold alike.
    void turnedLoadMatchesHandTurn_data()
    {
        QTest::addColumn<GreyRule>("rule");
        QTest::newRow("pure white") << GreyRule::PureWhite;
        QTest::newRow("threshold") << GreyRule::Threshold;
    }

    void turnedLoadMatchesHandTurn()
    {
        QFETCH(GreyRule, rule);
        const GreyReduction reduction{rule, 128};
        const int width = 5;
        const int height = 3;
        // Colours cycle dark grey, light grey and white by (x + 2y) mod 3, so each row and column
        // holds every kind of pixel for both rules.
        const auto colour = [](int x, int y) {
            const std::uint32_t colours[] = {0x202020u, 0xC0C0C0u, 0xFFFFFFu};
            return colours[(x + 2 * y) % 3];
        };
        const std::string bmp = test::trueColourFile(width, height, colour);
        const LoadResult plain = loadPicture(bmp, LoadKind::Icon, reduction);
        // 90 clockwise then a horizontal flip swaps x and y, so the expected picture needs no
        // hand-written table.
        const LoadResult turned = loadPicture(bmp, LoadKind::Icon, reduction, turn(Rotation::Clockwise90, true));
        QVERIFY(plain.accepted() && turned.accepted());
        // 90 and then a horizontal flip: pixel (x, y) goes to (y, x).
        QCOMPARE(turned.picture.width(), height);
        QCOMPARE(turned.picture.height(), width);
        // Pixel (x, y) of the plain load is compared with (y, x) of the turned one.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                QCOMPARE(turned.picture.isInk(y, x), plain.picture.isInk(x, y));
    }

    // A picture loaded once as luminance and then reduced gives what loading
    // it with the reduction gives, for every rule and transform, refusals
    // included: the page reduces the kept luminance on every slider step.
    void keptLuminanceReducesAsLoading_data()
    {
        QTest::addColumn<bool>("png");
        QTest::addColumn<LoadKind>("kind");
        QTest::addColumn<PictureTransform>("transform");
        for (const bool png : {false, true}) {
            const QByteArray format = png ? "PNG " : "BMP ";
            QTest::newRow(format + "as it is") << png << LoadKind::Area << PictureTransform{};
            QTest::newRow(format + "turned and mirrored") << png << LoadKind::Icon << turn(Rotation::Clockwise90, true);
            QTest::newRow(format + "fitted") << png << LoadKind::Screen << fitting(128, 64);
            // 72 is not a screen width, so this unfitted screen load is refused, checking that
            // refusals also agree.
            QTest::newRow(format + "refused") << png << LoadKind::Screen << PictureTransform{};
        }
    }

    void keptLuminanceReducesAsLoading()
    {
        QFETCH(bool, png);
        QFETCH(LoadKind, kind);
        QFETCH(PictureTransform, transform);
        const int width = 72;
        const int height = 40;
        // A grey ramp with the same value in all three channels, so the PNG below can use the low
        // byte as its grey sample.
        const auto colour = [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y * 5) % 256) * 0x010101u; };
        std::string file;
        if (png) {
            korvex::testing::PngPicture p;
            p.width = width;
            p.height = height;
            p.colourType = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    p.samples.push_back(static_cast<std::uint16_t>(colour(x, y) & 0xFF));
            file = korvex::testing::writePng(p);
        } else {
            file = test::trueColourFile(width, height, colour);
        }
        // The luminance is loaded once; each reduction below is applied to it without reading the
        // file again.
        const LuminanceLoad kept = loadLuminance(file, kind, transform);
        // The default reduction, a threshold and both dither rules.
        for (const GreyReduction reduction : {GreyReduction{}, GreyReduction{GreyRule::Threshold, 100},
                                              GreyReduction{GreyRule::FloydSteinberg, 0},
                                              GreyReduction{GreyRule::Atkinson, 0}}) {
            const LoadResult loaded = loadPicture(file, kind, reduction, transform);
            const LoadResult reduced = reduceLoaded(kept, reduction);
            QCOMPARE(reduced.outcome, loaded.outcome);
            QCOMPARE(reduced.failure.reason, loaded.failure.reason);
            QCOMPARE(reduced.width, loaded.width);
            QCOMPARE(reduced.height, loaded.height);
            // Pixels and grey notes must match as well as outcome, reason and size.
            QVERIFY(reduced.picture == loaded.picture);
            QVERIFY(reduced.greyNote == loaded.greyNote);
        }
        // Kept luminance holds width times height values for an accepted load and none for a
        // refused one.
        QCOMPARE(kept.luminance.size(),
                 kept.load.accepted() ? static_cast<std::size_t>(kept.load.width * kept.load.height) : 0u);
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestPictureTransform)
#include "tst_picturetransform.moc"
