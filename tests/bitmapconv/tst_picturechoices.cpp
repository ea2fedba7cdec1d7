// The picture choices file: every value the command line takes is read, a
// value that cannot be read gives its key's default without touching the
// others, writing then reading gives the choices back, and the file is
// written whole.

#include "bitmapconv/picturechoices.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>

using namespace korvex;

// Lets QTest data columns and QFETCH carry PictureChoices values; addColumn<PictureChoices> needs
// this registration.
Q_DECLARE_METATYPE(korvex::PictureChoices)

namespace {

// Starts from default-constructed choices and applies one change, so each expected row states only
// where it differs from the defaults that a file without that key gives.
PictureChoices with(void (*change)(PictureChoices&))
{
    PictureChoices c;
    change(c);
    return c;
}

std::string readBytes(const std::filesystem::path& file)
{
    // Opened in binary so that CRLF line ends come back exactly as written, which the
    // byte-for-byte comparison of the written file depends on.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class TestPictureChoices : public QObject {
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<PictureChoices>("expected");

        // An empty text reads as the defaults alone.
        QTest::newRow("empty file") << QByteArray() << PictureChoices{};
        // The first line "x" is not a key and is passed over, as the header line the writer puts
        // first must be.
        QTest::newRow("every key")
            << QByteArray("x\r\nGreyRule=threshold\r\nThreshold=200\r\nFit=128x64\r\nRotate=270\r\nFlip=horizontal,vertical\r\n")
            << with([](PictureChoices& c) {
                   c.rule = GreyRule::Threshold;
                   c.threshold = 200;
                   c.fit = PictureSize{128, 64};
                   c.rotation = Rotation::Clockwise270;
                   c.flipHorizontal = c.flipVertical = true;
               });
        // Bare LF line ends and a last line with no end are read; key names match in any case,
        // while the values in later rows must be lower case.
        QTest::newRow("LF only, keys in any case")
            << QByteArray("greyrule=atkinson\nFLIP=vertical\nrotate=90")
            << with([](PictureChoices& c) {
                   c.rule = GreyRule::Atkinson;
                   c.flipVertical = true;
                   c.rotation = Rotation::Clockwise90;
               });
        QTest::newRow("floyd-steinberg, flip in the other order")
            << QByteArray("GreyRule=floyd-steinberg\r\nFlip=vertical,horizontal\r\n")
            << with([](PictureChoices& c) {
                   c.rule = GreyRule::FloydSteinberg;
                   c.flipHorizontal = c.flipVertical = true;
               });
        // When a key appears twice the first one is kept: 180, not 90.
        QTest::newRow("the upper of two lines counts")
            << QByteArray("Rotate=180\r\nRotate=90\r\n")
            << with([](PictureChoices& c) { c.rotation = Rotation::Clockwise180; });
        // Zero is read, while 256 and -1 below fall back, so the thresholds read lie in 0 to 255.
        QTest::newRow("threshold 0")
            << QByteArray("Threshold=0\r\n") << with([](PictureChoices& c) { c.threshold = 0; });
        // Unreadable values: each key falls back alone; the good one stays.
        QTest::newRow("unknown rule, good threshold")
            << QByteArray("GreyRule=otsu\r\nThreshold=90\r\n") << with([](PictureChoices& c) { c.threshold = 90; });
        // The refused threshold keeps its default while Rotate on the next line is still read.
        QTest::newRow("threshold 256") << QByteArray("Threshold=256\r\nRotate=90\r\n")
                                       << with([](PictureChoices& c) { c.rotation = Rotation::Clockwise90; });
        // Neither a number with a leading blank nor a capitalised rule name is read, so both keys
        // keep their defaults.
        QTest::newRow("threshold with a blank, rule in capitals")
            << QByteArray("Threshold= 90\r\nGreyRule=Threshold\r\n") << PictureChoices{};
        QTest::newRow("threshold -1") << QByteArray("Threshold=-1\r\n") << PictureChoices{};
        // 241 is one past the widest box read; 240x128 further down is accepted.
        QTest::newRow("fit too wide") << QByteArray("Fit=241x64\r\n") << PictureChoices{};
        QTest::newRow("fit zero") << QByteArray("Fit=0x64\r\n") << PictureChoices{};
        QTest::newRow("fit without x") << QByteArray("Fit=128\r\n") << PictureChoices{};
        // The separator x is read in either case, unlike the rule names.
        QTest::newRow("fit capital X") << QByteArray("Fit=240X128\r\n")
                                       << with([](PictureChoices& c) { c.fit = PictureSize{240, 128}; });
        QTest::newRow("rotate 45") << QByteArray("Rotate=45\r\n") << PictureChoices{};
        QTest::newRow("rotate 0") << QByteArray("Rotate=0\r\n") << PictureChoices{};
        // A flip list that names one direction twice, names an unknown one or ends in a comma is
        // refused as a whole, so neither flip is set.
        QTest::newRow("flip twice the same") << QByteArray("Flip=horizontal,horizontal\r\n") << PictureChoices{};
        QTest::newRow("flip unknown second") << QByteArray("Flip=horizontal,sideways\r\n") << PictureChoices{};
        QTest::newRow("flip trailing comma") << QByteArray("Flip=vertical,\r\n") << PictureChoices{};
        // A leading UTF-8 byte order mark is skipped so the first key is still found; the rotation
        // holding non-ASCII bytes falls back to its default.
        QTest::newRow("UTF-8 mark, non-ASCII value")
            << QByteArray("\xEF\xBB\xBFGreyRule=atkinson\r\nRotate=9\xC3\xB6\r\n")
            << with([](PictureChoices& c) { c.rule = GreyRule::Atkinson; });
    }

    void parses()
    {
        QFETCH(QByteArray, text);
        QFETCH(PictureChoices, expected);
        // Hands over the raw bytes as a string_view of the array's exact size, so the byte order
        // mark and bytes above 127 reach the parser unchanged.
        QVERIFY(parsePictureChoices(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))) == expected);
    }

    // Writing then reading gives the same choices for every combination of
    // rule, turn and mirror, with and without a box; the text is the one the
    // window leaves behind.
    void writesAndReadsBack()
    {
        QTemporaryDir dir;
        // The same file is rewritten on every pass, so each read sees only the latest write.
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "Picto2Hex-choices.ini";
        for (const GreyRule rule : {GreyRule::PureWhite, GreyRule::Threshold, GreyRule::FloydSteinberg, GreyRule::Atkinson})
            for (const Rotation rotation :
                 {Rotation::None, Rotation::Clockwise90, Rotation::Clockwise180, Rotation::Clockwise270})
                for (int flips = 0; flips < 4; ++flips)
                    for (const bool fit : {false, true}) {
                        PictureChoices c;
                        c.rule = rule;
                        // The threshold changes with the flips, so a writer that drops it or a
                        // reader that defaults it fails some pass.
                        c.threshold = 37 + flips;
                        c.rotation = rotation;
                        c.flipHorizontal = (flips & 1) != 0;
                        c.flipVertical = (flips & 2) != 0;
                        // 240 by 1 puts the width at its largest and the height at its smallest
                        // accepted value.
                        if (fit)
                            c.fit = PictureSize{240, 1};
                        QVERIFY(writePictureChoices(file, c));
                        QVERIFY(readPictureChoices(file) == c);
                    }
        PictureChoices c;
        c.rule = GreyRule::FloydSteinberg;
        c.fit = PictureSize{128, 64};
        c.rotation = Rotation::Clockwise90;
        c.flipHorizontal = c.flipVertical = true;
        QVERIFY(writePictureChoices(file, c));
        // The expected text shows the layout: a header line, then the keys in a fixed order, each
        // line ended by CRLF; the threshold left at its default is written too, as 128.
        QCOMPARE(readBytes(file), std::string("Picto2Hex picture choices:\r\nGreyRule=floyd-steinberg\r\nThreshold=128\r\n"
                                              "Fit=128x64\r\nRotate=90\r\nFlip=horizontal,vertical\r\n"));
    }

    // A file that cannot be read gives the defaults; one that cannot be
    // written fails and leaves the old file whole.
    void failures()
    {
        QTemporaryDir dir;
        const std::filesystem::path root(dir.path().toStdString());
        QVERIFY(readPictureChoices(root / "missing.ini") == PictureChoices{});
        // A folder at the path reads as defaults, the same as a missing file.
        QVERIFY(readPictureChoices(root) == PictureChoices{}); // a folder

        const std::filesystem::path file = root / "Picto2Hex-choices.ini";
        PictureChoices c;
        c.rule = GreyRule::Atkinson;
        QVERIFY(writePictureChoices(file, c));
        const std::string old = readBytes(file);
        // The target folder does not exist, so the write must fail and give a non-empty reason.
        const IoResult bad = writePictureChoices(root / "no-such-folder" / "Picto2Hex-choices.ini", c);
        QVERIFY(!bad);
        QVERIFY(!bad.reason.empty());
        // The earlier file is compared byte for byte to show that the failed write left it as it
        // was.
        QCOMPARE(readBytes(file), old);
    }

    void names()
    {
        // Each rule in kGreyRules reads back from its own name.
        for (const GreyRule rule : kGreyRules)
            QCOMPARE(greyRuleNamed(greyRuleName(rule)), std::optional<GreyRule>(rule));
        // Rule names are case-sensitive: the capitalised form is not read.
        QCOMPARE(greyRuleNamed("Threshold"), std::nullopt);
        // --dither takes the dithers' names and no other rule's.
        QCOMPARE(ditherRuleNamed(greyRuleName(GreyRule::PureWhite)), std::nullopt);
        QCOMPARE(ditherRuleNamed(greyRuleName(GreyRule::Threshold)), std::nullopt);
        // The dither names are those the command line takes.
        QCOMPARE(ditherRuleNamed(greyRuleName(GreyRule::FloydSteinberg)), std::optional<GreyRule>(GreyRule::FloydSteinberg));
        QCOMPARE(ditherRuleNamed(greyRuleName(GreyRule::Atkinson)), std::optional<GreyRule>(GreyRule::Atkinson));
        // Rotation::None is left out of this loop; rotationNamed refuses "0".
        for (const Rotation r : {Rotation::Clockwise90, Rotation::Clockwise180, Rotation::Clockwise270})
            QCOMPARE(rotationNamed(rotationName(r)), std::optional<Rotation>(r));
    }
};

QTEST_MAIN(TestPictureChoices)
#include "tst_picturechoices.moc"
