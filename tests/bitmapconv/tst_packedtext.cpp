// The packed array: choice of the control byte, the run-length stream, its
// decoder, and the packed text.

#include "bitmapconv/packedtext.h"
#include "bitmapconv/pictureconversion.h"
#include "tests/support/testbitmaps.h"
#include "tests/support/bytes.h"
#include "tests/support/linelists.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace korvex;
using namespace korvex::test;

// Registers the dialect and the byte vector as metatypes, so the data columns and QFETCH below can
// carry them as values.
Q_DECLARE_METATYPE(korvex::Dialect)
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each pair of hex digits becomes one byte, so "0101010102" gives five bytes and the expected
// streams can be written as short hex strings.
Bytes fromHex(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    return Bytes(raw.begin(), raw.end());
}

Bytes repeat(std::size_t count, std::uint8_t value)
{
    return Bytes(count, value);
}

// The left operand is taken by value and appended to, so data rows can chain pieces such as
// repeat(20, 0x00) + Bytes{...} without changing either input.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 40 bytes of the logo picture: twenty 00, FF, three 81, four 7E, two 00,
// 3C, 18 and eight 00.
Bytes logoBytes()
{
    // 20 + 12 + 8 makes the 40 bytes of a 40x8 picture, one byte per column.
    return repeat(20, 0x00) + Bytes{0xFF, 0x81, 0x81, 0x81, 0x7E, 0x7E, 0x7E, 0x7E, 0x00, 0x00, 0x3C, 0x18} +
           repeat(8, 0x00);
}

// The dashed line that opens and closes the header block of each text, placed after the dialect's
// comment sign.
const QString kRule = QStringLiteral(" ------------------------------------------------------");

// The items of an array text's data rows, and its declared size.
struct ParsedText {
    Bytes items;
    std::size_t declared = 0;
};

ParsedText parse(const LineList& text, std::u16string_view prefix)
{
    const auto hexDigit = [](char16_t c) { return c <= u'9' ? c - u'0' : c - u'A' + 10; };
    ParsedText parsed;
    const std::u16string& declaration = text.line(5);
    for (std::size_t i = declaration.find(u'[') + 1; i < declaration.size() && declaration[i] != u']'; ++i)
        parsed.declared = parsed.declared * 10 + (declaration[i] - u'0');
    for (std::size_t i = 6; i < text.count(); ++i) {
        const std::u16string& row = text.line(i);
        // The next search starts one place past the last match, so items that follow each other on
        // a row are all found.
        for (std::size_t at = row.find(prefix); at != std::u16string::npos; at = row.find(prefix, at + 1)) {
            const std::size_t digits = at + prefix.size();
            parsed.items.push_back(static_cast<std::uint8_t>(hexDigit(row[digits]) * 16 + hexDigit(row[digits + 1])));
        }
    }
    return parsed;
}

} // namespace

class TestPackedText : public QObject {
    Q_OBJECT

private slots:
    // The expected control byte is the least frequent value, with ties going to the higher value,
    // and 0 is never chosen. In the logo, FF occurs once and FE never, so FE wins. In the last
    // "every value" row, 0 occurs once and the rest twice, so 255 wins among the tied values.
    void controlByte_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("cb");

        QTest::newRow("logo: FF occurs, FE not") << logoBytes() << 0xFE;
        QTest::newRow("all 00") << repeat(1024, 0x00) << 0xFF;
        QTest::newRow("all FF") << repeat(1024, 0xFF) << 0xFE;
        QTest::newRow("FF to F0 occur") << Bytes{0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF7, 0xF6, 0xF5, 0xF4,
                                                 0xF3, 0xF2, 0xF1, 0xF0}
                                        << 0xEF;
        Bytes everyValue;
        for (int v = 0; v < 256; ++v)
            everyValue.insert(everyValue.end(), v == 200 ? 1 : 2, static_cast<std::uint8_t>(v));
        QTest::newRow("every value, 200 fewest") << everyValue << 200;
        everyValue.clear();
        for (int v = 0; v < 256; ++v)
            everyValue.insert(everyValue.end(), v == 100 || v == 50 ? 1 : 3, static_cast<std::uint8_t>(v));
        QTest::newRow("every value, tie: the higher") << everyValue << 100;
        everyValue.clear();
        for (int v = 0; v < 256; ++v)
            everyValue.insert(everyValue.end(), v == 0 ? 1 : 2, static_cast<std::uint8_t>(v));
        QTest::newRow("0 is never a candidate") << everyValue << 255;
        QTest::newRow("one byte FF") << Bytes{0xFF} << 0xFE;
        QTest::newRow("no bytes") << Bytes{} << 0xFF;
    }

    void controlByte()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, cb);
        // The cast compares the result as an int, matching the type of the data column.
        QCOMPARE(int(chooseControlByte(bytes)), cb);
    }

    void counting()
    {
        const Bytes bytes = logoBytes();
        // The logo has 20 leading, two middle and eight trailing 00 bytes, 30 in all.
        QCOMPARE(countOf(bytes, 0x00), std::size_t{30});
        QCOMPARE(countOf(bytes, 0x7E), std::size_t{4});
        QCOMPARE(countOf(bytes, 0xFE), std::size_t{0});
        QCOMPARE(countOf(std::span(bytes).first(20), 0x00), std::size_t{20});
        QCOMPARE(countOf({}, 0x00), std::size_t{0});
    }

    // Format shown by these rows: the stream starts with the control byte; a run of four or more
    // equal bytes becomes control byte, count, value; shorter runs stay literal; a count never
    // exceeds 255. Logo: FE, then FE 14 00 for the twenty 00s, FF, three literal 81s, FE 04 7E, 00
    // 00, 3C 18, FE 08 00, giving 18 items.
    void encoding_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("cb");
        QTest::addColumn<QByteArray>("items");

        QTest::newRow("logo") << logoBytes() << 0xFE << QByteArray("FEFE1400FF818181FE047E00003C18FE0800");
        // 1024 = 4 runs of 255 plus a run of 4, so FF + 4*3 + 3 gives 16 items.
        QTest::newRow("1024 x 00") << repeat(1024, 0x00) << 0xFF << QByteArray("FFFFFF00FFFF00FFFF00FFFF00FF0400");
        QTest::newRow("1024 x FF") << repeat(1024, 0xFF) << 0xFE << QByteArray("FEFEFFFFFEFFFFFEFFFFFEFFFFFE04FF");
        QTest::newRow("three equal: literals") << fromHex("01010102") << 0xFF << QByteArray("FF01010102");
        QTest::newRow("four equal: a run") << fromHex("0101010102") << 0xFF << QByteArray("FFFF040102");
        QTest::newRow("run of 255") << repeat(255, 5) << 0xFF << QByteArray("FFFFFF05");
        // 256 splits into a run of 255 and one literal byte; 258 leaves three literals, and 259
        // leaves a run of four (FF 04 05).
        QTest::newRow("run of 256") << repeat(256, 5) << 0xFF << QByteArray("FFFFFF0505");
        QTest::newRow("run of 258") << repeat(258, 5) << 0xFF << QByteArray("FFFFFF05050505");
        QTest::newRow("run of 259") << repeat(259, 5) << 0xFF << QByteArray("FFFFFF05FF0405");
        QTest::newRow("run of 300") << repeat(300, 5) << 0xFF << QByteArray("FFFFFF05FF2D05");
        // A byte equal to the control byte is written as control byte then 00, even when four of
        // them stand together, so the run form is not used for them.
        QTest::newRow("bytes equal to cb: one escape each")
            << fromHex("0707070701") << 0x07 << QByteArray("07070007000700070001");
        // A count equal to the control byte is still read by its position after the control byte,
        // so no escape is needed.
        QTest::newRow("count equal to cb") << fromHex("01010101") << 0x04 << QByteArray("04040401");
        QTest::newRow("value after a run equal to the count") << fromHex("0404040404") << 0xFF
                                                              << QByteArray("FFFF0504");
        QTest::newRow("last byte differs: literal") << fromHex("050505050506") << 0xFF << QByteArray("FFFF050506");
        QTest::newRow("no runs: one item a byte") << fromHex("0102030405") << 0xFF << QByteArray("FF0102030405");
    }

    // Checks both the exact items and that decoding gives back the input.
    void encoding()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, cb);
        QFETCH(QByteArray, items);
        const Bytes stream = encodePacked(bytes, static_cast<std::uint8_t>(cb));
        QCOMPARE(toHex(stream), items);
        const auto decoded = decodePacked(stream);
        QVERIFY(decoded.has_value());
        QCOMPARE(toHex(*decoded), toHex(bytes));
    }

    // For every length from 1 to 3840, a random buffer packs into a text whose
    // items decode back to the buffer and whose declared size is the number
    // of items; so do runs of the lengths where the coding changes.
    void roundTrip_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("alphabet"); // how many byte values the buffers draw from
        QTest::newRow("all 256 values") << 1 << 256;
        QTest::newRow("four values: runs and escapes") << 2 << 4;
        QTest::newRow("two values: long runs") << 3 << 2;
    }

    void roundTrip()
    {
        QFETCH(int, seed);
        QFETCH(int, alphabet);
        // A fixed seed per row makes any failing length repeat on every run.
        QRandomGenerator random(static_cast<quint32>(seed));
        const Dialect dialects[] = {Dialect::MikroPascal, Dialect::MikroBasic, Dialect::MikroC};
        for (std::size_t length = 1; length <= kByteBufferSize; ++length) {
            std::vector<quint32> raw(length);
            random.fillRange(raw.data(), raw.size());
            // Values counted down from 255, where the control byte is looked
            // for first: with all 256 values in use it must be escaped.
            Bytes bytes(length);
            for (std::size_t i = 0; i < length; ++i) {
                // Values count down from 255, so four values give FF, FE, FD and FC.
                bytes[i] = static_cast<std::uint8_t>(255 - raw[i] % alphabet);
                // In the two-value row, 15 of 16 bytes copy the previous one, which makes runs of
                // random length.
                if (alphabet == 2 && i > 0 && (raw[i] >> 8) % 16 != 0) // stretches of random length
                    bytes[i] = bytes[i - 1];
            }

            const std::uint8_t cb = chooseControlByte(bytes);
            // Zero is refused as a control byte by both the encoder and the decoder, so the choice
            // must never give it.
            QVERIFY(cb != 0);
            const Bytes stream = encodePacked(bytes, cb);
            // Bound: one control byte, at most one item per input byte, and one extra item for
            // each escaped byte; runs only make the stream shorter.
            QVERIFY(stream.size() <= 1 + length + countOf(bytes, cb));
            const auto decoded = decodePacked(stream);
            // QFAIL names the failing length, which a plain comparison of vectors would not show.
            if (!decoded || *decoded != bytes)
                QFAIL(qPrintable(QString("length %1 does not come back").arg(length)));

            // Cycles through the three dialects by length, so each is tested with many buffer
            // sizes.
            const Dialect dialect = dialects[length % 3];
            LineList text;
            PictureLabel label{u"r.bmp", static_cast<int>(length), 8, LoadKind::Area, {}};
            // The returned item count must equal the stream length, and the parsed text must
            // declare and hold exactly those items.
            QCOMPARE(writePackedArray(text, label, dialect, bytes, cb), stream.size());
            const ParsedText parsed = parse(text, hexPrefix(dialect));
            QCOMPARE(parsed.declared, parsed.items.size());
            QVERIFY(parsed.items == stream);
        }
    }

    // Lengths around one and two full runs (255, 510) and one past, where a run splits and leaves
    // a literal tail or a second run.
    void runLengths_data()
    {
        QTest::addColumn<int>("length");
        for (int n : {1, 2, 3, 4, 5, 254, 255, 256, 257, 258, 259, 300, 509, 510, 511, 1024, 3840})
            QTest::newRow(qPrintable(QString("run of %1").arg(n))) << n;
    }

    void runLengths()
    {
        QFETCH(int, length);
        // Three shapes: one run alone, a run of FF framed by 0x11, and two runs side by side.
        for (const Bytes& bytes : {repeat(length, 0x00), Bytes{0x11} + repeat(length, 0xFF) + Bytes{0x11},
                                   repeat(length, 0x42) + repeat(length, 0x43)}) {
            // The two-run shape doubles the length, so the largest rows can exceed the buffer size
            // and are skipped.
            if (bytes.size() > kByteBufferSize)
                continue;
            // Forcing FF or 42 as control byte makes the runs of FF and 42 consist of bytes that
            // must be escaped.
            for (const std::uint8_t cb : {chooseControlByte(bytes), std::uint8_t{0xFF}, std::uint8_t{0x42}}) {
                const Bytes stream = encodePacked(bytes, cb);
                const auto decoded = decodePacked(stream);
                QVERIFY(decoded && *decoded == bytes);
            }
        }
    }

    void malformedStreams_data()
    {
        QTest::addColumn<Bytes>("items");
        QTest::newRow("empty") << Bytes{};
        // Items: "control byte 0" starts with 00; "escape cut off" ends on a control byte with no
        // byte after it; "run cut off" has a count but no value.
        QTest::newRow("control byte 0") << fromHex("0001");
        QTest::newRow("escape cut off") << fromHex("FF01FF");
        QTest::newRow("run cut off") << fromHex("FF01FF05");
    }

    void malformedStreams()
    {
        QFETCH(Bytes, items);
        QVERIFY(!decodePacked(items).has_value());
    }

    void controlByteZeroRefused()
    {
        // Matches the decoder, which refuses a stream whose control byte is 0.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, encodePacked(logoBytes(), 0));
    }

    void packedTexts_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("width");
        QTest::addColumn<korvex::Dialect>("dialect");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");

        // The five header lines: rule, title, credit line, rule and an empty line, each but the
        // last after the dialect's comment sign.
        const auto block = [](const QString& c, const QString& title) {
            return QStringList{c + kRule, c + title, c + " Prepared by Picto2Hex", c + kRule, ""};
        };
        // The array is named after the file with the dot turned into an underscore plus "_packed";
        // rows hold up to 16 items, and the last row takes the closing.
        QTest::newRow("logo, mikroPascal")
            << logoBytes() << 40 << Dialect::MikroPascal
            << block("//", " GLCD area name: logo.bmp  40x8") +
                   QStringList{"const logo_bmp_packed: array [18] of byte = (",
                               "    $FE,$FE,$14,$00,$FF,$81,$81,$81,$FE,$04,$7E,$00,$00,$3C,$18,$FE,",
                               "    $08,$00);"}
            << "Converted to mP array of 18 bytes and copied to Clipboard";
        QTest::newRow("logo, mikroC")
            << logoBytes() << 40 << Dialect::MikroC
            << block("//", " GLCD area name: logo.bmp  40x8") +
                   QStringList{"const char logo_bmp_packed [18] = {",
                               "    0xFE,0xFE,0x14,0x00,0xFF,0x81,0x81,0x81,0xFE,0x04,0x7E,0x00,0x00,0x3C,0x18,0xFE,",
                               "    0x08,0x00};"}
            << "Converted to mC array of 18 bytes and copied to Clipboard";
        QTest::newRow("logo, mikroBasic")
            << logoBytes() << 40 << Dialect::MikroBasic
            << block("'", " GLCD area name: logo.bmp  40x8") +
                   QStringList{"const logo_bmp_packed as byte [18] = (",
                               "    $FE,$FE,$14,$00,$FF,$81,$81,$81,$FE,$04,$7E,$00,$00,$3C,$18,$FE,",
                               "    $08,$00)"}
            << "Converted to mB array of 18 bytes and copied to Clipboard";
        // 16 items: one full row that takes the closing, no empty row after it.
        QTest::newRow("all-white 128x64, mikroPascal")
            << repeat(1024, 0x00) << 128 << Dialect::MikroPascal
            << block("//", " GLCD area name: logo.bmp  128x64") +
                   QStringList{"const logo_bmp_packed: array [16] of byte = (",
                               "    $FF,$FF,$FF,$00,$FF,$FF,$00,$FF,$FF,$00,$FF,$FF,$00,$FF,$04,$00);"}
            << "Converted to mP array of 16 bytes and copied to Clipboard";
        QTest::newRow("all-black 128x64, mikroPascal")
            << repeat(1024, 0xFF) << 128 << Dialect::MikroPascal
            << block("//", " GLCD area name: logo.bmp  128x64") +
                   QStringList{"const logo_bmp_packed: array [16] of byte = (",
                               "    $FE,$FE,$FF,$FF,$FE,$FF,$FF,$FE,$FF,$FF,$FE,$FF,$FF,$FE,$04,$FF);"}
            << "Converted to mP array of 16 bytes and copied to Clipboard";
    }

    void packedTexts()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, width);
        QFETCH(korvex::Dialect, dialect);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);

        // Each byte holds eight pixels of one column, so 40 bytes at width 40 give height 8, and
        // 1024 at width 128 give 64.
        const int height = static_cast<int>(bytes.size() * 8 / width);
        LineList text;
        PictureLabel label{u"logo.bmp", width, height, LoadKind::Area, {}};
        const std::size_t size = writePackedArray(text, label, dialect, bytes, chooseControlByte(bytes));
        QCOMPARE(linesOf(text), lines);
        QCOMPARE(QString::fromStdU16String(conversionMessage(dialect, size)), message);

        // The same through the whole conversion of the picture.
        OneBitPicture picture(width, height);
        // Byte width*(y/8)+x, bit y%8, with the lowest bit at the top: at width 40, pixel (3,10)
        // is byte 43, bit 2. Rebuilding the picture this way should make the whole conversion
        // produce the same bytes and so the same text.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setInk(x, y, (bytes[static_cast<std::size_t>(width * (y / 8) + x)] >> (y % 8)) & 1);
        ByteBuffer buffer{};
        LineList converted;
        // The conversion returns the number of items it wrote, which must match the direct writer.
        QCOMPARE(convertPicture(picture, LoadKind::Area, u"logo.bmp", dialect, ArrayForm::Packed, buffer, converted),
                 std::optional<std::size_t>(size));
        QCOMPARE(linesOf(converted), lines);
    }

    // A blank 128x64 screen packs like the all-white case into 16 items, and the Screen kind
    // changes the title to "screen".
    void packedScreenTitle()
    {
        OneBitPicture picture(128, 64);
        ByteBuffer buffer{};
        LineList text;
        convertPicture(picture, LoadKind::Screen, u"s.bmp", Dialect::MikroC, ArrayForm::Packed, buffer, text);
        QCOMPARE(QString::fromStdU16String(text.line(1)), "// GLCD screen name: s.bmp  128x64");
        QCOMPARE(QString::fromStdU16String(text.line(5)), "const char s_bmp_packed [16] = {");
    }
};

// The tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestPackedText)
#include "tst_packedtext.moc"
