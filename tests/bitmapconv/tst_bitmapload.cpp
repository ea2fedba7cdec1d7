// The bitmap reader, the acceptance rules of the three load kinds and the
// reduction to one bit per pixel, over the shared fixture corpus and small
// files made in code.

#include "bitmapconv/bmpreader.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"
#include "tests/support/testbitmaps.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"

#include <QFile>
#include <QTest>

#include <limits>

using namespace korvex;
using namespace korvex::test;

Q_DECLARE_METATYPE(korvex::LoadKind)
Q_DECLARE_METATYPE(korvex::LoadOutcome)
Q_DECLARE_METATYPE(korvex::BmpFailure)
Q_DECLARE_METATYPE(std::string)

namespace {

// Fixture folder fixed at build time through KORVEX_TEST_DATA_DIR; the trailing slash lets a bare
// file name be appended directly.
const QString kBmpDir = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");

// Reads a whole fixture into a byte string through readAll. brokenFixtureKinds treats an empty
// result as a missing fixture rather than as a file to judge.
std::string fixture(const QString& name) { return readAll(kBmpDir + name).toStdString(); }

// Row y of a picture as "1" for ink and "0" for background.
QString inkRow(const OneBitPicture& picture, int y)
{
    QString row;
    // Walks x from 0 to width - 1, so the string is always as long as the picture is wide. In a
    // 3-pixel row where only x = 1 is ink, the result is "010".
    for (int x = 0; x < picture.width(); ++x)
        row += picture.isInk(x, y) ? u'1' : u'0';
    return row;
}

} // namespace

// Its private slots run in the order they are declared. Each *_data slot supplies the rows for the
// slot of the same name without the suffix.
class TestBitmapLoad : public QObject {
    Q_OBJECT

private slots:
    // Every file of the corpus, with each load kind: the outcome, the size
    // read and the one-bit picture as packed bytes.
    void corpus_data()
    {
        // expected is what this kind should do with the file: "accept" or the refusal message.
        // width and height stay strings, so an empty cell can mark a file whose header is never
        // read. hex is the packed bytes of an accepted picture.
        QTest::addColumn<QString>("file");
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QByteArray>("hex");

        // Text mode turns CR LF into LF, so splitting on '\n' gives clean fields even if the
        // manifest was saved with CR LF. SkipEmptyParts drops the empty piece after the final
        // newline.
        QFile manifest(kBmpDir + "manifest.tsv");
        QVERIFY2(manifest.open(QIODevice::ReadOnly | QIODevice::Text), "manifest.tsv not found");
        const QStringList lines = QString::fromUtf8(manifest.readAll()).split('\n', Qt::SkipEmptyParts);
        // A header and at least one file line are required; otherwise the table would be empty and
        // the corpus would check nothing.
        QVERIFY(lines.size() > 1);
        // Only the first seven header cells are compared, so columns may be added after hex. Each
        // line's fields are then read by position in this order.
        QCOMPARE(lines.front().split('\t').mid(0, 7),
                 (QStringList{"file", "screen", "area", "icon", "W", "H", "hex"}));
        // Pairs each load kind with its column name. k indexes both this array and the outcome
        // columns: screen at 1, area at 2, icon at 3.
        const std::pair<LoadKind, const char*> kinds[] = {
            {LoadKind::Screen, "screen"}, {LoadKind::Area, "area"}, {LoadKind::Icon, "icon"}};
        for (const QString& line : lines.mid(1)) {
            const QStringList f = line.split('\t');
            // A line with fewer than seven tab-separated fields fails the data step, and the line
            // itself becomes the message.
            QVERIFY2(f.size() >= 7, qPrintable(line));
            for (int k = 0; k < 3; ++k) {
                // One row per file and kind, tagged for example "x.bmp as area", so a manifest of
                // N files yields 3N rows.
                const QString name = f[0] + " as " + kinds[k].second;
                QTest::newRow(qPrintable(name))
                    << f[0] << kinds[k].first << f[1 + k] << f[4] << f[5] << f[6].toLatin1();
            }
        }
    }

    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(korvex::LoadKind, kind);
        QFETCH(QString, expected);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QByteArray, hex);

        // Loads from disk exactly as the program does. The QString path joins kBmpDir and the
        // manifest name with a single slash.
        const LoadResult load = loadPictureFile(std::filesystem::path((kBmpDir + file).toStdString()), kind);
        // An I/O reason means the fixture could not be opened, which is a broken setup rather than
        // a result under test. Even the broken corpus files must be readable as bytes and refused
        // only by their content.
        QVERIFY2(load.failure.ioReason.empty(), load.failure.ioReason.c_str());
        // Refusals are compared through the message the user sees, so a wrong outcome shows up as
        // a differing sentence in the failure output.
        const QString outcome = load.accepted() ? QStringLiteral("accept") : QString::fromStdU16String(std::u16string(load.message()));
        QCOMPARE(outcome, expected);
        // An empty width cell marks a file the reader rejects, so no size exists and the outcome
        // must be ReadError. A file that is read but refused still reports its header size, which
        // is compared.
        if (width.isEmpty()) {
            QCOMPARE(load.outcome, LoadOutcome::ReadError);
        } else {
            QCOMPARE(QString::number(load.width), width);
            QCOMPARE(QString::number(load.height), height);
        }
        // A refused load must carry no picture, so nothing left over can be packed or shown.
        if (!load.accepted()) {
            QVERIFY(load.picture.empty());
            return;
        }
        // An accepted picture keeps the size from the header; reduction to one bit neither crops
        // nor pads.
        QCOMPARE(load.picture.width(), width.toInt());
        QCOMPARE(load.picture.height(), height.toInt());
        // The manifest gives page layout when the height allows it, else column layout.
        ByteBuffer bytes{};
        // Page layout needs whole eight-row bands: 128x64 goes through packPages, while 7x5 (5 % 8
        // = 5) goes through packColumns. count is the number of bytes written, so only that prefix
        // of the buffer is turned into hex and compared.
        const std::size_t count = load.picture.height() % 8 == 0 ? packPages(load.picture, bytes)
                                                                 : packColumns(load.picture, bytes);
        QCOMPARE(toHex(bytes, count), hex);
    }

    // The broken files of the corpus, each refused for its own reason.
    void brokenFixtureKinds_data()
    {
        // file is a corpus name under kBmpDir; failure is the BmpFailure that the reader must give
        // for it.
        QTest::addColumn<QString>("file");
        QTest::addColumn<korvex::BmpFailure>("failure");

        // Each file is caught by its own check: a one-byte file and a header cut at 30 bytes are
        // both TooShort, while a cut colour table and cut pixel data are both PixelsCut.
        QTest::newRow("one byte") << "bad_one_byte.bmp" << BmpFailure::TooShort;
        QTest::newRow("header cut") << "bad_header_cut_30.bmp" << BmpFailure::TooShort;
        QTest::newRow("colour table cut") << "bad_table_cut.bmp" << BmpFailure::PixelsCut;
        QTest::newRow("pixels cut") << "bad_pixels_cut_half.bmp" << BmpFailure::PixelsCut;
        QTest::newRow("MB signature") << "bad_signature_MB.bmp" << BmpFailure::NoSignature;
        QTest::newRow("text file") << "bad_text_file.bmp" << BmpFailure::NoSignature;
        QTest::newRow("two planes") << "bad_planes_2.bmp" << BmpFailure::Planes;
        QTest::newRow("JPEG") << "bad_compression_4_jpeg.bmp" << BmpFailure::Compression;
        QTest::newRow("PNG") << "bad_compression_5_png.bmp" << BmpFailure::Compression;
        QTest::newRow("negative width") << "absurd_width_negative.bmp" << BmpFailure::NegativeWidth;
        // Absurd sizes are refused because the file holds far too few pixel bytes for them, not
        // because of the size itself. A negative width, by contrast, has a failure of its own.
        QTest::newRow("height 2^31-1") << "absurd_height_2147483647.bmp" << BmpFailure::PixelsCut;
        QTest::newRow("width 10^6, short") << "absurd_width_1000000_short.bmp" << BmpFailure::PixelsCut;
    }

    void brokenFixtureKinds()
    {
        QFETCH(QString, file);
        QFETCH(korvex::BmpFailure, failure);
        const std::string bytes = fixture(file);
        QVERIFY(!bytes.empty());
        // The reader is built straight from the bytes. After any failure its width reads 0, so a
        // caller cannot go on with a half-read size.
        const BmpReader reader(bytes);
        QCOMPARE(reader.failure(), failure);
        // Every failure has a non-empty text, which pixelColours uses as its message.
        QVERIFY(!bmpFailureText(failure).empty());
        QCOMPARE(reader.width(), std::int64_t{0});
        // The full load path must report the same BmpFailure the reader found, here through the
        // Icon kind, whose wide size limits never refuse first.
        QCOMPARE(loadPicture(bytes, LoadKind::Icon).failure.as<BmpFailure>(), failure);
    }

    // Headers that are broken or absurd in ways the corpus does not show.
    void brokenHeaders_data()
    {
        // bytes is a whole file built in memory; failure is what readBmpHeader must return for it,
        // with None meaning the header is good.
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<korvex::BmpFailure>("failure");

        // A lambda, so every row starts from a fresh valid 8x8, 24-bit, all-white file and changes
        // a single field.
        const auto base = [] {
            BmpFields f;
            f.width = 8;
            f.height = 8;
            f.pixels = rows(8, 8, 24, false, [](int, int) { return 0xFFFFFFu; });
            return f;
        };
        // The unchanged file must pass. This shows that each later failure comes from the one
        // field its row changes.
        const std::string good = build(base());
        QTest::newRow("good file") << good << BmpFailure::None;
        // The first 14 bytes are the BMP file header alone, with no info header after it.
        QTest::newRow("file header only") << good.substr(0, 14) << BmpFailure::TooShort;
        // Dropping only the last byte leaves both headers whole, so only the pixel-size check can
        // catch it.
        QTest::newRow("last pixel byte missing") << good.substr(0, good.size() - 1) << BmpFailure::PixelsCut;

        BmpFields f = base();
        // 16 is not an info-header size the reader takes, even though every byte it describes is
        // present.
        f.infoSize = 16;
        QTest::newRow("16-byte header") << build(f) << BmpFailure::HeaderSize;

        std::string hugeInfo = good;
        // Offset 14 holds the info-header size. A value near 2^32 points past the end of the file,
        // so the file is reported too short rather than as an unknown header size.
        put32(hugeInfo, 14, 0xFFFFFFF0u);
        QTest::newRow("header size past the end") << hugeInfo << BmpFailure::TooShort;

        f = base();
        // -2^31 is the one 32-bit height whose magnitude does not fit in 32 bits. The -(2^31 - 1)
        // used a few rows below is read normally and fails only for missing pixels.
        f.height = std::numeric_limits<std::int32_t>::min();
        QTest::newRow("height -2^31") << build(f) << BmpFailure::HeightOutOfRange;

        f = base();
        f.width = 1'000'000;
        f.height = 1'000'000;
        // Only 46 pixel bytes remain against a million-by-million picture. The reader has to
        // compare the byte count it needs with what the file holds, and it reports missing pixels.
        f.pixels.resize(46);
        QTest::newRow("10^6 x 10^6 in 100 bytes") << build(f) << BmpFailure::PixelsCut;

        f = base();
        f.width = std::numeric_limits<std::int32_t>::max();
        // A negative height means rows stored top first. 2^31 - 1 rows of 4 x (2^31 - 1) bytes
        // each still come out as missing pixels.
        f.height = -std::numeric_limits<std::int32_t>::max();
        f.bitsPerPixel = 32;
        QTest::newRow("2^31-1 square at 32 bits") << build(f) << BmpFailure::PixelsCut;

        f = base();
        // Offset 30 points inside the file and info headers, so pixel data would overlap them.
        f.pixelOffset = 30;
        QTest::newRow("pixel offset inside the header") << build(f) << BmpFailure::OffsetInsideHeaders;

        std::string past = good;
        // Offset 10 holds the pixel-data offset. Pointing it near 2^32 leaves no pixels inside the
        // file.
        put32(past, 10, 0xFFFFFFF0u);
        QTest::newRow("pixel offset past the end") << past << BmpFailure::PixelsCut;

        f = base();
        // Compression 6, like the JPEG (4) and PNG (5) codes in the corpus, is refused as
        // Compression.
        f.compression = 6;
        QTest::newRow("compression 6") << build(f) << BmpFailure::Compression;

        f = base();
        // RLE8 is a known code, but it belongs with 8-bit pixels. At 24 bits the reason is
        // BitCount, not Compression.
        f.compression = 1;
        QTest::newRow("RLE8 at 24 bits") << build(f) << BmpFailure::BitCount;

        f = base();
        f.compression = 3;
        f.masks = {0xFF0000, 0xFF00, 0xFF};
        // Bit fields at 24 bits are refused for the bit count as well, even though the three masks
        // are given.
        QTest::newRow("bit fields at 24 bits") << build(f) << BmpFailure::BitCount;

        f = base();
        // 2 bits per pixel is not among the depths the reader takes.
        f.bitsPerPixel = 2;
        QTest::newRow("2 bits per pixel") << build(f) << BmpFailure::BitCount;

        f = base();
        // Planes must be 1; 0 fails here just as 2 does in the corpus.
        f.planes = 0;
        QTest::newRow("no planes") << build(f) << BmpFailure::Planes;

        // Starts from the defaults rather than base, and sets no masks. With compression 3 at 16
        // bits, the file ends where the bit-field masks should be, so it is too short.
        BmpFields masksCut;
        masksCut.bitsPerPixel = 16;
        masksCut.compression = 3;
        masksCut.width = 1;
        masksCut.height = 1;
        QTest::newRow("bit-field masks cut off") << build(masksCut) << BmpFailure::TooShort;
    }

    void brokenHeaders()
    {
        QFETCH(std::string, bytes);
        QFETCH(korvex::BmpFailure, failure);
        BmpHeader header;
        // readBmpHeader fills header and returns the first check that fails, or None for the good
        // file.
        QCOMPARE(readBmpHeader(bytes, header), failure);
        const LoadResult load = loadPicture(bytes, LoadKind::Icon);
        // A read error must come exactly when the header fails. The good 8x8 file gets past
        // reading, and the Icon kind then takes it.
        QCOMPARE(load.outcome == LoadOutcome::ReadError, failure != BmpFailure::None);
    }

    // Pixel formats: which colours come out as ink. Each file is one row (two
    // rows where the row order matters) loaded as an icon.
    void pixelColours_data()
    {
        // ink holds one string per row, top row first, with "1" for ink and "0" for background.
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<QStringList>("ink");

        // Builds a one-row 16-bit file. An empty mask list gives compression 0 with no masks;
        // otherwise compression is 3 with the masks given. info selects a 40-byte header or a
        // 124-byte one that holds the masks inside itself.
        const auto row16 = [](std::vector<std::uint32_t> values, std::vector<std::uint32_t> masks, std::uint32_t info) {
            BmpFields f;
            f.infoSize = info;
            f.width = static_cast<std::int32_t>(values.size());
            f.height = 1;
            f.bitsPerPixel = 16;
            f.compression = masks.empty() ? 0 : 3;
            f.masks = masks;
            f.pixels = rows(f.width, 1, 16, false, [&](int x, int) { return values[x]; });
            return build(f);
        };
        // Without masks, 16 bits are 5-5-5: 0x7FFF and 0xFFFF are white because bit 15 is ignored.
        // 0x7FFE has blue 30 and 0x7BFF has red 30, so both are ink, as is 0. Only a pixel with
        // every channel full counts as background.
        QTest::newRow("16 bits without masks: 555, top bit unused")
            << row16({0x7FFF, 0xFFFF, 0x7FFE, 0x7BFF, 0x0000}, {}, 40) << QStringList{"00111"};
        // 0xFFDF clears the lowest green bit (green 62 of 63), so it is ink. 0xF7FF clears a red
        // bit, 0x7FFF the top red bit and 0xFFFE a blue bit, so all are ink.
        QTest::newRow("565 after a 40-byte header")
            << row16({0xFFFF, 0xFFDF, 0xF7FF, 0x7FFF, 0xFFFE}, {0xF800, 0x07E0, 0x001F}, 40) << QStringList{"01111"};
        QTest::newRow("565 inside a 124-byte header")
            << row16({0xFFFF, 0xFFDF, 0x0000}, {0xF800, 0x07E0, 0x001F, 0}, 124) << QStringList{"011"};
        // The 0x8000 alpha mask is ignored: 0xFFFF, with bit 15 set, still reads white like
        // 0x7FFF.
        QTest::newRow("555 masks, alpha bit ignored")
            << row16({0x7FFF, 0xFFFF, 0xFFFE}, {0x7C00, 0x03E0, 0x001F, 0x8000}, 124) << QStringList{"001"};
        // With 4-bit masks a channel is full at 15. 0xFFFF is white because its top nibble lies
        // outside every mask, while 0x0FFE and 0x0EFF each lower one channel and are ink.
        QTest::newRow("444 masks, 15 is full")
            << row16({0x0FFF, 0xFFFF, 0x0FFE, 0x0EFF}, {0x0F00, 0x00F0, 0x000F}, 40) << QStringList{"0011"};

        const auto row32 = [](std::vector<std::uint32_t> values, std::vector<std::uint32_t> masks) {
            BmpFields f;
            f.width = static_cast<std::int32_t>(values.size());
            f.height = 1;
            f.bitsPerPixel = 32;
            f.compression = masks.empty() ? 0 : 3;
            f.masks = masks;
            f.pixels = rows(f.width, 1, 32, false, [&](int x, int) { return values[x]; });
            return build(f);
        };
        // Without masks, 32-bit pixels use their low three bytes: 0xFFFFFFFF and 0x12FFFFFF are
        // white, while 0xFFFEFFFF and 0x00FFFFFE are ink.
        QTest::newRow("32 bits, fourth byte ignored")
            << row32({0x00FFFFFF, 0xFFFFFFFF, 0x12FFFFFF, 0xFFFEFFFF, 0x00FFFFFE}, {}) << QStringList{"00011"};
        // With 10-bit masks a channel is full at 1023. 0x3FFFFFFE lowers blue and 0x3FEFFFFF
        // clears bit 20, the lowest red bit, so both are ink.
        QTest::newRow("32 bits, 10-bit masks")
            << row32({0x3FFFFFFF, 0xFFFFFFFF, 0x3FFFFFFE, 0x3FEFFFFF}, {0x3FF00000, 0x000FFC00, 0x000003FF})
            << QStringList{"0011"};
        // Masks may sit in the high bytes. 0xFFFFFF7A keeps all three masked channels full,
        // because its low byte lies outside them, so it is white; 0xFEFFFF00 lowers the top
        // channel and is ink.
        QTest::newRow("32 bits, colours in the high bytes")
            << row32({0xFFFFFF00, 0xFFFFFF7A, 0xFEFFFF00}, {0xFF000000, 0x00FF0000, 0x0000FF00}) << QStringList{"001"};

        // Builds a one-row paletted file at the given depth. colorsUsed and info control how long
        // the colour table is and how wide each entry is.
        const auto paletted = [](int bits, std::vector<BmpColour> palette, std::uint32_t colorsUsed,
                                 std::vector<std::uint32_t> indices, std::uint32_t info = 40) {
            BmpFields f;
            f.infoSize = info;
            f.width = static_cast<std::int32_t>(indices.size());
            f.height = 1;
            f.bitsPerPixel = static_cast<std::uint16_t>(bits);
            f.palette = palette;
            f.colorsUsed = colorsUsed;
            f.pixels = rows(f.width, 1, bits, false, [&](int x, int) { return indices[x]; });
            return build(f);
        };
        const BmpColour white{255, 255, 255};
        const BmpColour black{0, 0, 0};
        // Background is decided by the colour an index points to, not by the index: with entry 0
        // white and entry 1 black, indices 0,1,1,0 give "0110".
        QTest::newRow("1 bit, white first") << paletted(1, {white, black}, 0, {0, 1, 1, 0}) << QStringList{"0110"};
        // An entry with one channel at 254 counts as ink. Index 0 is therefore ink here and index
        // 1, pure white, is background.
        QTest::newRow("1 bit, near-white entry")
            << paletted(1, {{254, 255, 255}, white}, 0, {0, 1, 0}) << QStringList{"101"};
        // colorsUsed 3 limits the table to three entries. Index 1 is white and index 2 is
        // near-white; indices 3 and 15 fall past the table and count as ink.
        QTest::newRow("4 bits, table of 3 entries, index past it")
            << paletted(4, {black, white, {255, 255, 254}}, 3, {1, 2, 3, 15, 0}) << QStringList{"01111"};
        // Indices 2 and 255 lie past a two-entry table and count as ink, while 0 and 1 are white.
        QTest::newRow("8 bits, index past a 2-entry table")
            << paletted(8, {white, white}, 2, {0, 1, 2, 255}) << QStringList{"0011"};
        // colorsUsed 0 asks for a full table, but the pixel offset leaves room for only the two
        // entries written. Index 2 therefore lies past the table and is ink.
        QTest::newRow("8 bits, table cut short by the pixel offset")
            << paletted(8, {white, white}, 0, {1, 2, 0}) << QStringList{"010"};
        // A 12-byte core header uses three-byte table entries. The second entry is off-white, so
        // indices 0,1,0 give "010".
        QTest::newRow("core header, 3-byte entries")
            << paletted(1, {white, {255, 254, 255}}, 0, {0, 1, 0}, 12) << QStringList{"010"};

        // A black diagonal in a 3x2 picture. Bottom-up and top-down files must both give "100"
        // then "010", so the reader puts the top row first either way.
        QTest::newRow("24 bits bottom-up")
            << trueColourFile(3, 2, [](int x, int y) { return x == y ? 0x000000u : 0xFFFFFFu; })
            << QStringList{"100", "010"};
        QTest::newRow("24 bits top-down")
            << trueColourFile(3, 2, [](int x, int y) { return x == y ? 0x000000u : 0xFFFFFFu; }, true)
            << QStringList{"100", "010"};
        // In this 2x2 core-header file, pixels where x + y == 1 are white and the others are
        // 0xFFFEFF, a near-white that counts as ink. That gives rows "10" and "01".
        BmpFields core24;
        core24.infoSize = 12;
        core24.width = 2;
        core24.height = 2;
        core24.pixels = rows(2, 2, 24, false, [](int x, int y) { return x + y == 1 ? 0xFFFFFFu : 0xFFFEFFu; });
        QTest::newRow("core header, 24 bits") << build(core24) << QStringList{"10", "01"};
    }

    void pixelColours()
    {
        QFETCH(std::string, bytes);
        QFETCH(QStringList, ink);
        // Loaded as an icon because Icon takes any size from 1x1 to 240x128, so only the colour
        // handling decides the result.
        const LoadResult load = loadPicture(bytes, LoadKind::Icon);
        // A refused file prints the reader's failure text, so a header problem is told apart from
        // a colour mismatch.
        QVERIFY2(load.accepted(), bmpFailureText(load.failure.as<BmpFailure>()).data());
        // The row count checks the height; comparing the rows in order then checks which row comes
        // out on top.
        QCOMPARE(load.picture.height(), int(ink.size()));
        for (int y = 0; y < ink.size(); ++y)
            QCOMPARE(inkRow(load.picture, y), ink[y]);
    }

    // The rules of the three kinds, in their order, and the pictures without
    // pixels that every kind refuses.
    void acceptanceRules_data()
    {
        // acceptance is a plain function of these four values, so no file is involved.
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<bool>("deviceDependent");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<korvex::LoadOutcome>("outcome");

        const auto S = LoadKind::Screen;
        const auto A = LoadKind::Area;
        const auto I = LoadKind::Icon;
        using O = LoadOutcome;
        // Screen takes widths 102, 128, 160 and 240, and heights that are a multiple of 8 up to
        // 128. The device-dependent flag is checked first, then size beyond 240x128, then shape;
        // 300x60 fails for size although its shape is also wrong.
        QTest::newRow("screen 240x128") << S << false << 240LL << 128LL << O::Accepted;
        QTest::newRow("screen 102x64") << S << false << 102LL << 64LL << O::Accepted;
        QTest::newRow("screen 128x64") << S << false << 128LL << 64LL << O::Accepted;
        QTest::newRow("screen 160x128") << S << false << 160LL << 128LL << O::Accepted;
        QTest::newRow("screen 128x8") << S << false << 128LL << 8LL << O::Accepted;
        QTest::newRow("screen 241x8") << S << false << 241LL << 8LL << O::BitmapTooBig;
        QTest::newRow("screen 240x129") << S << false << 240LL << 129LL << O::BitmapTooBig;
        QTest::newRow("screen 300x60: size before shape") << S << false << 300LL << 60LL << O::BitmapTooBig;
        QTest::newRow("screen 100x64") << S << false << 100LL << 64LL << O::NotScreen;
        QTest::newRow("screen 128x60") << S << false << 128LL << 60LL << O::NotScreen;
        QTest::newRow("screen 128x0") << S << false << 128LL << 0LL << O::NotScreen;
        QTest::newRow("screen device-dependent, too big") << S << true << 300LL << 60LL << O::DeviceDependent;
        // Area takes widths 1 to 240 and heights that are a multiple of 8. A zero side is NotArea,
        // but 0x200 is refused for its size before any zero check.
        QTest::newRow("area 1x8") << A << false << 1LL << 8LL << O::Accepted;
        QTest::newRow("area 240x128") << A << false << 240LL << 128LL << O::Accepted;
        QTest::newRow("area 200x12") << A << false << 200LL << 12LL << O::NotArea;
        QTest::newRow("area 0x8") << A << false << 0LL << 8LL << O::NotArea;
        QTest::newRow("area 8x0") << A << false << 8LL << 0LL << O::NotArea;
        QTest::newRow("area 241x8") << A << false << 241LL << 8LL << O::BitmapTooBig;
        QTest::newRow("area 0x200: size before pixels") << A << false << 0LL << 200LL << O::BitmapTooBig;
        // Icon takes 1 to 240 by 1 to 128, and a zero side is NotIcon. The device-dependent flag
        // still wins over a 0x0 size, which is what an empty file gives.
        QTest::newRow("icon 7x5") << I << false << 7LL << 5LL << O::Accepted;
        QTest::newRow("icon 1x1") << I << false << 1LL << 1LL << O::Accepted;
        QTest::newRow("icon 240x128") << I << false << 240LL << 128LL << O::Accepted;
        QTest::newRow("icon 241x10") << I << false << 241LL << 10LL << O::IconTooBig;
        QTest::newRow("icon 10x129") << I << false << 10LL << 129LL << O::IconTooBig;
        QTest::newRow("icon 0x5") << I << false << 0LL << 5LL << O::NotIcon;
        QTest::newRow("icon 5x0") << I << false << 5LL << 0LL << O::NotIcon;
        QTest::newRow("icon empty file") << I << true << 0LL << 0LL << O::DeviceDependent;
    }

    void acceptanceRules()
    {
        QFETCH(korvex::LoadKind, kind);
        QFETCH(bool, deviceDependent);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(korvex::LoadOutcome, outcome);
        QCOMPARE(acceptance(kind, deviceDependent, width, height), outcome);
    }

    // The command line's reason after a size or shape refusal: the
    // picture's size and what the load kind takes.
    void sizeReasons_data()
    {
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QString>("reason");
        // The text joins the picture's size with the kind's limits. At 24x23 an area fails only on
        // its height, since 23 is not a multiple of 8.
        QTest::newRow("area") << LoadKind::Area << qint64{24} << qint64{23}
                              << "the picture is 24 x 23; an area is 1 to 240 wide and 8, 16, ... 128 high";
        QTest::newRow("screen") << LoadKind::Screen << qint64{256} << qint64{256}
                                << "the picture is 256 x 256; a screen is 102, 128, 160 or 240 wide and 8, 16, ... 128 high";
        QTest::newRow("icon") << LoadKind::Icon << qint64{256} << qint64{256}
                              << "the picture is 256 x 256; an icon is 1 to 240 wide and 1 to 128 high";
    }

    void sizeReasons()
    {
        QFETCH(korvex::LoadKind, kind);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QString, reason);
        // sizeReason returns a std::string, whereas loadMessage below returns UTF-16 text.
        QCOMPARE(QString::fromStdString(sizeReason(kind, width, height)), reason);
    }

    void messages()
    {
        // Turns each outcome's UTF-16 message into a QString; Accepted has an empty message.
        const auto text = [](LoadOutcome o) { return QString::fromStdU16String(std::u16string(loadMessage(o))); };
        QCOMPARE(text(LoadOutcome::Accepted), QString());
        QCOMPARE(text(LoadOutcome::DeviceDependent), "Device dependent bitmap!");
        QCOMPARE(text(LoadOutcome::BitmapTooBig), "Bitmap size is too big!");
        QCOMPARE(text(LoadOutcome::IconTooBig), "Icon size is too big!");
        QCOMPARE(text(LoadOutcome::NotScreen), "Doesn't look like GLCD screen :(");
        QCOMPARE(text(LoadOutcome::NotArea), "Doesn't qualify as area :(");
        QCOMPARE(text(LoadOutcome::NotIcon), "Doesn't qualify as icon :(");
        QCOMPARE(text(LoadOutcome::ReadError), "Error reading file!");
        // loadLine puts two spaces between the name and WxH, and a name with several dots is kept
        // whole.
        QCOMPARE(QString::fromStdU16String(loadLine(u"logo.bmp", 128, 64)), "logo.bmp  128x64");
        QCOMPARE(QString::fromStdU16String(loadLine(u"my.logo.new.bmp", 7, 5)), "my.logo.new.bmp  7x5");
    }

    void unreadableFile()
    {
        // A missing file and a folder both fail at the I/O step: the outcome is ReadError and
        // ioReason is filled in. The corpus rows show that header failures leave ioReason empty.
        const LoadResult load = loadPictureFile(std::filesystem::path(KORVEX_TEST_DATA_DIR "/bmp/no such file.bmp"),
                                                LoadKind::Screen);
        QCOMPARE(load.outcome, LoadOutcome::ReadError);
        QVERIFY(!load.failure.ioReason.empty());
        const LoadResult folder = loadPictureFile(std::filesystem::path(KORVEX_TEST_DATA_DIR "/bmp"), LoadKind::Screen);
        QCOMPARE(folder.outcome, LoadOutcome::ReadError);
        QVERIFY(!folder.failure.ioReason.empty());
    }

    // A picture with no pure white is all ink, an all-white one has none;
    // inverting flips every pixel and twice gives the picture back.
    void invert()
    {
        // A 102-pixel-wide screen fixture with a mix of ink and background, so inverting changes
        // real pixels.
        const std::string bytes = fixture("size_102x64_text_1bpp.bmp");
        const OneBitPicture original = loadPicture(bytes, LoadKind::Screen).picture;
        QCOMPARE(original.width(), 102);
        // A copy, so original stays untouched for the pixel-by-pixel comparison.
        OneBitPicture picture = original;
        picture.invert();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(picture.isInk(x, y), !original.isInk(x, y));
        picture.invert();
        // Two inversions must give back a picture equal to the loaded one in every pixel.
        QVERIFY(picture == original);

        // A new OneBitPicture is all background, so inverting it makes every pixel ink.
        OneBitPicture white(3, 2);
        white.invert();
        QCOMPARE(inkRow(white, 0), QString("111"));
        QCOMPARE(inkRow(white, 1), QString("111"));
    }
};

// Builds main without creating an application object. The .moc include after it adds the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(TestBitmapLoad)
#include "tst_bitmapload.moc"
