// Threshold and dithering: which pixels a threshold on luminance makes ink,
// the exact dots of both error diffusions, and that the same holds for
// bitmaps and PNG pictures and for every load kind.

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/pictureload.h"
#include "tests/support/pngwriting.h"
#include "tests/support/testbitmaps.h"

#include <QDir>
#include <QtTest>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvex;

Q_DECLARE_METATYPE(korvex::GreyRule)
Q_DECLARE_METATYPE(korvex::LoadKind)

namespace {

const QString kBmpDir = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
const QString kTwinDir = QStringLiteral(KORVEX_PNG_TWIN_DIR "/");

std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(path.toStdString()); }

QString inkRows(const OneBitPicture& picture) { return QString::fromStdString(test::inkRows(picture)); }

// One picture of colours 0xRRGGBB, row by row, as a 24-bit bitmap and as an
// 8-bit RGB PNG.
struct ColourPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours;

    std::string bitmap() const
    {
        return test::trueColourFile(width, height, [this](int x, int y) {
            return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        });
    }
    std::string png() const
    {
        korvex::testing::PngPicture p;
        p.width = width;
        p.height = height;
        p.colourType = 2;
        for (const std::uint32_t c : colours)
            p.samples.insert(p.samples.end(), {static_cast<std::uint16_t>(c >> 16), static_cast<std::uint16_t>((c >> 8) & 0xFF),
                                               static_cast<std::uint16_t>(c & 0xFF)});
        return korvex::testing::writePng(p);
    }
};

ColourPicture uniform(int width, int height, std::uint32_t colour)
{
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour)};
}

std::uint32_t grey(int level) { return static_cast<std::uint32_t>(level) * 0x010101u; }

// Loads a picture's bytes as an icon, with reduction.
OneBitPicture iconOf(const std::string& file, const GreyReduction& reduction)
{
    const LoadResult load = loadPicture(file, LoadKind::Icon, reduction);
    if (!load.accepted())
        throw std::runtime_error("not accepted");
    return load.picture;
}

} // namespace

class TestGreyReduction : public QObject {
    Q_OBJECT

private slots:
    // A pixel is ink when its Rec. 709 luminance is below the threshold, for
    // a bitmap and for a PNG alike.
    void threshold_data()
    {
        QTest::addColumn<std::uint32_t>("colour");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("ink");

        QTest::newRow("black, threshold 0: nothing is below 0") << grey(0) << 0 << false;
        QTest::newRow("black, threshold 1") << grey(0) << 1 << true;
        QTest::newRow("grey 127, threshold 128") << grey(127) << 128 << true;
        QTest::newRow("grey 128, threshold 128") << grey(128) << 128 << false;
        QTest::newRow("grey 254, threshold 255") << grey(254) << 255 << true;
        QTest::newRow("white, threshold 255") << grey(255) << 255 << false;
        QTest::newRow("(255,255,254), threshold 255: 254.98") << 0xFFFFFEu << 255 << true;
        // Red 54.21, green 182.38, blue 18.41: other weights (Rec. 601 gives
        // 76.2, 149.7 and 29.1) put these on the other side.
        QTest::newRow("red, threshold 54") << 0xFF0000u << 54 << false;
        QTest::newRow("red, threshold 55") << 0xFF0000u << 55 << true;
        QTest::newRow("green, threshold 182") << 0x00FF00u << 182 << false;
        QTest::newRow("green, threshold 183") << 0x00FF00u << 183 << true;
        QTest::newRow("blue, threshold 18") << 0x0000FFu << 18 << false;
        QTest::newRow("blue, threshold 19") << 0x0000FFu << 19 << true;
        QTest::newRow("(100,150,200), threshold 143: 142.98") << 0x6496C8u << 143 << true;
        QTest::newRow("(100,150,200), threshold 142") << 0x6496C8u << 142 << false;
    }

    void threshold()
    {
        QFETCH(std::uint32_t, colour);
        QFETCH(int, threshold);
        QFETCH(bool, ink);

        const ColourPicture picture = uniform(3, 2, colour);
        const GreyReduction reduction{GreyRule::Threshold, threshold};
        const QString expected = ink ? "###/###" : ".../...";
        QCOMPARE(inkRows(iconOf(picture.bitmap(), reduction)), expected);
        QCOMPARE(inkRows(iconOf(picture.png(), reduction)), expected);
    }

    // The exact dots of both error diffusions; the rows from the top, each
    // left to right, with 7/16, 3/16, 5/16, 1/16 (Floyd-Steinberg) or 1/8 to
    // six neighbours (Atkinson).
    void dither_data()
    {
        QTest::addColumn<korvex::GreyRule>("rule");
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<int>>("greys");
        QTest::addColumn<QString>("ink");

        const auto flat = [](int width, int height, int level) { return QVector<int>(width * height, level); };
        QVector<int> ramp;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 16; ++x)
                ramp << x * 17;

        const auto fs = GreyRule::FloydSteinberg;
        const auto atkinson = GreyRule::Atkinson;
        QTest::newRow("Floyd-Steinberg, grey 128") << fs << 8 << flat(8, 4, 128)
                                                   << ".#.#.#.#/#.#.#.#./.#.#.#.#/#.#.#.#.";
        QTest::newRow("Floyd-Steinberg, grey 64") << fs << 6 << flat(6, 6, 64)
                                                  << "######/#.#.#./######/#.#.#./######/#.#.##";
        QTest::newRow("Floyd-Steinberg, grey 192") << fs << 6 << flat(6, 4, 192) << "....../.#.#.#/....../.#.#..";
        QTest::newRow("Floyd-Steinberg, ramp") << fs << 16 << ramp << "#####.#.#......./####.##.#.#.#...";
        QTest::newRow("Atkinson, grey 128") << atkinson << 8 << flat(8, 4, 128)
                                            << ".##..##./#..##..#/#..##..#/.##..##.";
        QTest::newRow("Atkinson, grey 64") << atkinson << 6 << flat(6, 6, 64)
                                           << "######/######/##.##./######/#.##.#/######";
        QTest::newRow("Atkinson, grey 192") << atkinson << 6 << flat(6, 4, 192) << "....../....../..#..#/......";
        QTest::newRow("Atkinson, ramp") << atkinson << 16 << ramp << "#######..#....../#####.##........";
        QTest::newRow("Floyd-Steinberg, black stays black") << fs << 5 << flat(5, 3, 0) << "#####/#####/#####";
        QTest::newRow("Atkinson, white stays white") << atkinson << 5 << flat(5, 3, 255) << "...../...../.....";
    }

    void dither()
    {
        QFETCH(korvex::GreyRule, rule);
        QFETCH(int, width);
        QFETCH(QVector<int>, greys);
        QFETCH(QString, ink);

        ColourPicture picture{width, static_cast<int>(greys.size()) / width, {}};
        for (const int level : greys)
            picture.colours.push_back(grey(level));
        const GreyReduction reduction{rule, 0};
        QCOMPARE(inkRows(iconOf(picture.bitmap(), reduction)), ink);
        QCOMPARE(inkRows(iconOf(picture.png(), reduction)), ink);
    }

    // Over a large even grey, the share of ink follows the grey with
    // Floyd-Steinberg; Atkinson passes on only 6/8 of the error, so it keeps
    // mid-grey and pushes light and dark greys towards white and black, but
    // never gives a darker grey less ink.
    void ditherKeepsTheGrey_data()
    {
        QTest::addColumn<korvex::GreyRule>("rule");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("tolerance");
        for (const int level : {16, 64, 128, 200, 240})
            QTest::newRow(qPrintable(QString("Floyd-Steinberg, grey %1").arg(level)))
                << GreyRule::FloydSteinberg << level << 0.02;
        QTest::newRow("Atkinson, grey 128") << GreyRule::Atkinson << 128 << 0.02;
        QTest::newRow("Atkinson, grey 64") << GreyRule::Atkinson << 64 << 0.1;
        QTest::newRow("Atkinson, grey 200") << GreyRule::Atkinson << 200 << 0.1;
    }

    void ditherKeepsTheGrey()
    {
        QFETCH(korvex::GreyRule, rule);
        QFETCH(int, level);
        QFETCH(double, tolerance);

        const int side = 96;
        const auto inkShare = [&](int grey) {
            const std::vector<std::uint32_t> luminance(side * side, luminance8(grey, grey, grey));
            const OneBitPicture picture = reduceLuminance(side, side, luminance, {rule, 0});
            return static_cast<double>(inkRows(picture).count('#')) / (side * side);
        };
        const double ink = inkShare(level);
        QVERIFY2(std::abs(ink - (255 - level) / 255.0) < tolerance, qPrintable(QString::number(ink)));
        QVERIFY(inkShare(level - 8) >= ink);
        QVERIFY(inkShare(level + 8) <= ink);
    }

    // A threshold of 255 is the pure-white rule: for every fixture and its
    // PNG twin, with every load kind, the same picture as without options.
    void threshold255IsThePureWhiteRule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<korvex::LoadKind>("kind");
        QStringList files;
        for (const QString& name : QDir(kBmpDir).entryList({"*.bmp"}, QDir::Files, QDir::Name))
            files << kBmpDir + name;
        for (const QString& name : QDir(kTwinDir).entryList({"*.png"}, QDir::Files, QDir::Name))
            files << kTwinDir + name;
        const std::pair<LoadKind, const char*> kinds[] = {
            {LoadKind::Screen, "screen"}, {LoadKind::Area, "area"}, {LoadKind::Icon, "icon"}};
        for (const QString& file : files)
            for (const auto& [kind, name] : kinds)
                QTest::newRow(qPrintable(QFileInfo(file).fileName() + " as " + name)) << file << kind;
    }

    void threshold255IsThePureWhiteRule()
    {
        QFETCH(QString, file);
        QFETCH(korvex::LoadKind, kind);

        const LoadResult plain = loadPictureFile(pathOf(file), kind);
        const LoadResult threshold = loadPictureFile(pathOf(file), kind, {GreyRule::Threshold, 255});
        QCOMPARE(threshold.outcome, plain.outcome);
        QVERIFY(threshold.picture == plain.picture);
        // Dithering keeps the acceptance rules and the size of each kind.
        const LoadResult dithered = loadPictureFile(pathOf(file), kind, {GreyRule::Atkinson, 0});
        QCOMPARE(dithered.outcome, plain.outcome);
        QCOMPARE(dithered.picture.width(), plain.picture.width());
        QCOMPARE(dithered.picture.height(), plain.picture.height());
    }

    // A bitmap pixel without a colour (its index lies beyond the colour
    // table) is black: ink at any threshold above 0.
    void pixelWithoutColourIsBlack()
    {
        const LoadResult load =
            loadPictureFile(pathOf(kBmpDir + "pal8_index_beyond_table_102x16.bmp"), LoadKind::Area, {GreyRule::Threshold, 1});
        QVERIFY(load.accepted());
        const LoadResult plain = loadPictureFile(pathOf(kBmpDir + "pal8_index_beyond_table_102x16.bmp"), LoadKind::Area);
        int without = 0;
        for (int y = 0; y < plain.picture.height(); ++y)
            for (int x = 0; x < plain.picture.width(); ++x)
                if (load.picture.isInk(x, y)) {
                    QVERIFY(plain.picture.isInk(x, y));
                    ++without;
                }
        QVERIFY(without > 0);
    }

    // The note on a photo that the pure-white rule made almost all ink: more
    // than 90 % ink and more than 16 distinct luminances (pure white counts
    // as one), and only under the pure-white rule; the same from a bitmap
    // and a PNG.
    void greyNote_data()
    {
        QTest::addColumn<int>("greys"); // distinct grey levels below white
        QTest::addColumn<int>("whites"); // pure white pixels of the 100
        QTest::addColumn<GreyRule>("rule");
        QTest::addColumn<int>("inkPercent"); // 0: no note
        QTest::addColumn<int>("levels");

        QTest::newRow("17 greys, no white") << 17 << 0 << GreyRule::PureWhite << 100 << 17;
        QTest::newRow("16 greys and white: 17 levels") << 16 << 5 << GreyRule::PureWhite << 95 << 17;
        QTest::newRow("15 greys and white: 16 levels, a 16-colour picture")
            << 15 << 5 << GreyRule::PureWhite << 0 << 0;
        QTest::newRow("16 greys, no white: 16 levels") << 16 << 0 << GreyRule::PureWhite << 0 << 0;
        QTest::newRow("91 % ink") << 40 << 9 << GreyRule::PureWhite << 91 << 41;
        QTest::newRow("exactly 90 % ink") << 40 << 10 << GreyRule::PureWhite << 0 << 0;
        QTest::newRow("a threshold chosen") << 40 << 0 << GreyRule::Threshold << 0 << 0;
        QTest::newRow("a dither chosen") << 40 << 0 << GreyRule::FloydSteinberg << 0 << 0;
    }

    void greyNote()
    {
        QFETCH(int, greys);
        QFETCH(int, whites);
        QFETCH(GreyRule, rule);
        QFETCH(int, inkPercent);
        QFETCH(int, levels);

        ColourPicture picture = uniform(10, 10, 0xFFFFFF);
        for (int i = whites; i < 100; ++i)
            picture.colours[static_cast<std::size_t>(i)] = grey((i - whites) % greys * 6);
        for (const std::string& file : {picture.bitmap(), picture.png()}) {
            const LoadResult load = loadPicture(file, LoadKind::Icon, {rule, 255});
            QVERIFY(load.accepted());
            if (inkPercent == 0) {
                QVERIFY(!load.greyNote);
            } else {
                QVERIFY(load.greyNote);
                QCOMPARE(load.greyNote->inkPercent, inkPercent);
                QCOMPARE(load.greyNote->greyLevels, static_cast<std::size_t>(levels));
            }
        }
    }

    void wrongNumberOfPixels()
    {
        const std::vector<std::uint32_t> three(3, 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, reduceLuminance(2, 2, three, {}));
        QCOMPARE(ditherRuleNamed("floyd-steinberg"), std::optional<GreyRule>(GreyRule::FloydSteinberg));
        QCOMPARE(ditherRuleNamed("atkinson"), std::optional<GreyRule>(GreyRule::Atkinson));
        QCOMPARE(ditherRuleNamed("Atkinson"), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TestGreyReduction)
#include "tst_greyreduction.moc"
