// PNG input: the fixtures' PNG twins load exactly as their bitmaps, every
// colour type and bit depth is read with transparency laid over white, sizes
// are refused from the header alone, and broken files are refused for their
// own reasons.

#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"
#include "bitmapconv/pngreader.h"
#include "bitmapconv/pngsamples.h"
#include "tests/support/pngwriting.h"
#include "tests/support/testbitmaps.h"
#include "tests/support/bytes.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <array>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace korvex;
using korvex::testing::PngPicture;
using korvex::testing::writePng;

// The enums and PngPicture serve as QTest data columns, which requires each to be a registered
// meta-type.
Q_DECLARE_METATYPE(korvex::LoadKind)
Q_DECLARE_METATYPE(korvex::LoadOutcome)
Q_DECLARE_METATYPE(korvex::PngFailure)
Q_DECLARE_METATYPE(korvex::testing::PngPicture)

namespace {

// The directories come from build-time macros joined to the literal by string-literal
// concatenation. The twin directory holds PNGs matched to the bitmap fixtures by file name.
const QString kBmpDir = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
const QString kTwinDir = QStringLiteral(KORVEX_PNG_TWIN_DIR "/");
const QString kDamagedDir = QStringLiteral(KORVEX_TEST_DATA_DIR "/png/damaged/");

// Converts through toStdString, which encodes the Qt string as UTF-8.
std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(path.toStdString()); }

// A picture as rows of '#' (ink) and '.' (background), separated by '/'.
QString inkRows(const OneBitPicture& picture) { return QString::fromStdString(test::inkRows(picture)); }

// A PNG of the given colour type and depth, one row per entry of rows.
PngPicture png(std::uint8_t colourType, std::uint8_t bitDepth, int width, std::vector<std::uint16_t> samples)
{
    PngPicture p;
    p.colourType = colourType;
    p.bitDepth = bitDepth;
    p.width = width;
    // Samples per pixel: colour type 2 (RGB) has 3, type 4 (grey with alpha) has 2, type 6 (RGBA)
    // has 4, and grey (0) or palette (3) has 1.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // The height follows from the sample count by integer division, so samples must fill whole
    // rows. For example, png(0, 1, 4, eight samples) is 4 x 2.
    p.height = static_cast<int>(samples.size()) / (width * channels);
    p.samples = std::move(samples);
    return p;
}

// A PNG file with a chunk of type and data inserted at byte at.
std::string withChunk(std::string file, const std::string& type, const std::string& data, std::size_t at)
{
    // The chunk begins with its length as four big-endian bytes, counting only the data; the type
    // and data follow.
    std::string chunk(4, '\0');
    const auto length = static_cast<std::uint32_t>(data.size());
    chunk[0] = static_cast<char>(length >> 24);
    chunk[1] = static_cast<char>(length >> 16);
    chunk[2] = static_cast<char>(length >> 8);
    chunk[3] = static_cast<char>(length);
    chunk += type + data;
    // CRC-32 of type and data, as PNG wants it.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : type + data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // The checksum follows the data, most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>(crc >> shift);
    file.insert(at, chunk);
    return file;
}

// 25 is 4 bytes of length + 4 of type + 13 of IHDR data + 4 of CRC.
constexpr std::size_t kAfterHeader = 8 + 25; // signature, then the IHDR chunk
// An empty IEND chunk with its fixed checksum. The length is given because the literal holds NUL
// bytes that would otherwise end it early.
const std::string kIend("\0\0\0\0IEND\xae\x42\x60\x82", 12);

std::string withSize(std::string file, std::uint32_t width, std::uint32_t height)
{
    // Width and height sit at bytes 16 and 20; the IHDR checksum is made anew.
    std::string ihdrData = file.substr(16, 13);
    // Writes the width into data bytes 0 to 3 and the height into bytes 4 to 7, big-endian; width
    // 241, for example, gives 00 00 00 F1.
    for (int i = 0; i < 4; ++i) {
        ihdrData[static_cast<std::size_t>(i)] = static_cast<char>(width >> (24 - 8 * i));
        ihdrData[static_cast<std::size_t>(4 + i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    const std::string rest = file.substr(kAfterHeader);
    // The old IHDR is dropped and a new one with a recomputed checksum goes in after the
    // signature, so only the size differs and no checksum failure hides it.
    return withChunk(file.substr(0, 8), "IHDR", ihdrData, 8) + rest;
}

} // namespace

// Each slot ending in _data supplies the rows that QTest runs the slot of the same name over.
class TestPngLoad : public QObject {
    Q_OBJECT

private slots:
    // Every PNG twin of a bitmap fixture, with each load kind: the outcome
    // and size of the bitmap, and the same one-bit picture, whose bytes are
    // also those that the fixtures' manifest gives.
    void twins_data()
    {
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("bitmap");
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<QString>("manifestHex");

        // Maps a bitmap's file name, the first tab-separated field, to its expected hex, the
        // seventh. mid(1) skips the heading line, and lines with fewer fields are ignored.
        QMap<QString, QString> hexOf;
        QFile manifest(kBmpDir + "manifest.tsv");
        QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QString& line : QString::fromUtf8(manifest.readAll()).split('\n', Qt::SkipEmptyParts).mid(1)) {
            const QStringList f = line.split('\t');
            if (f.size() >= 7)
                hexOf[f[0]] = f[6];
        }
        const QStringList twins = QDir(kTwinDir).entryList({"*.png"}, QDir::Files, QDir::Name);
        // Without the twins the directory would yield no rows and the test would pass vacuously,
        // so it fails here with a message instead.
        QVERIFY2(twins.contains("size_8x8_frame_1bpp.png"), "the PNG twins were not made");
        const std::pair<LoadKind, const char*> kinds[] = {
            {LoadKind::Screen, "screen"}, {LoadKind::Area, "area"}, {LoadKind::Icon, "icon"}};
        for (const QString& twin : twins) {
            // A twin's bitmap has the same name with .png replaced by .bmp. A bitmap missing from
            // the manifest gets an empty expected hex from QMap::value.
            const QString bitmap = QString(twin).replace(".png", ".bmp");
            for (const auto& [kind, name] : kinds)
                QTest::newRow(qPrintable(twin + " as " + name)) << twin << bitmap << kind << hexOf.value(bitmap);
        }
    }

    void twins()
    {
        QFETCH(QString, twin);
        QFETCH(QString, bitmap);
        QFETCH(korvex::LoadKind, kind);
        QFETCH(QString, manifestHex);

        const LoadResult fromPng = loadPictureFile(pathOf(kTwinDir + twin), kind);
        const LoadResult fromBmp = loadPictureFile(pathOf(kBmpDir + bitmap), kind);
        // The PNG must be read without a PNG failure. Its outcome, reported size and one-bit
        // picture must then equal those of the bitmap, whether it was accepted or refused.
        QCOMPARE(fromPng.failure.as<PngFailure>(), PngFailure::None);
        QCOMPARE(fromPng.outcome, fromBmp.outcome);
        QCOMPARE(fromPng.width, fromBmp.width);
        QCOMPARE(fromPng.height, fromBmp.height);
        QVERIFY(fromPng.picture == fromBmp.picture);
        // Refused loads end after the comparisons above.
        if (!fromPng.accepted())
            return;
        for (const ArrayForm form : {ArrayForm::Normal, ArrayForm::Packed}) {
            ByteBuffer pngBytes{};
            ByteBuffer bmpBytes{};
            LineList pngText;
            LineList bmpText;
            // Both pictures go through the same conversion, with the name x and the MikroC
            // dialect, in each array form. The byte count, the bytes and the text lines must all
            // agree.
            const auto pngSize = convertPicture(fromPng.picture, kind, u"x", Dialect::MikroC, form, pngBytes, pngText);
            const auto bmpSize = convertPicture(fromBmp.picture, kind, u"x", Dialect::MikroC, form, bmpBytes, bmpText);
            QCOMPARE(pngSize, bmpSize);
            QVERIFY(pngBytes == bmpBytes);
            QCOMPARE(pngText.lines(), bmpText.lines());
        }
        ByteBuffer bytes{};
        // packPages throws invalid_argument for heights that are not multiples of 8, so those
        // pictures are checked in column layout instead.
        const std::size_t count = fromPng.picture.height() % 8 == 0 ? packPages(fromPng.picture, bytes)
                                                                    : packColumns(fromPng.picture, bytes);
        QCOMPARE(QString::fromLatin1(toHex(bytes, count)), manifestHex);
    }

    // Each colour type and bit depth, with and without transparency: only a
    // pixel that is pure white at its own depth, after it is laid over white,
    // is background.
    void colourTypes_data()
    {
        QTest::addColumn<korvex::testing::PngPicture>("picture");
        QTest::addColumn<QString>("ink");

        // The picture is four wide, so eight samples make two rows. 0 is ink and 1, the top of the
        // 1-bit range, is white, giving #..# and .##.
        QTest::newRow("grey 1 bit") << png(0, 1, 4, {0, 1, 1, 0, 1, 0, 0, 1}) << "#..#/.##.";
        QTest::newRow("grey 2 bits: only 3 is white") << png(0, 2, 4, {0, 1, 2, 3}) << "###.";
        QTest::newRow("grey 4 bits: only 15 is white") << png(0, 4, 4, {0, 14, 15, 7}) << "##.#";
        QTest::newRow("grey 8 bits: 254 is ink") << png(0, 8, 3, {255, 254, 0}) << ".##";
        // 65280 would be white if only its high byte counted, so its being ink shows that all 16
        // bits are compared.
        QTest::newRow("grey 16 bits: 65534 and 65280 are ink") << png(0, 16, 4, {65535, 65534, 65280, 0}) << ".###";
        // Samples come in threes. (255, 255, 255) is white, (255, 255, 254) is one below white in
        // blue, and (0, 255, 0) is green; the last two are ink.
        QTest::newRow("RGB 8 bits") << png(2, 8, 3, {255, 255, 255, 255, 255, 254, 0, 255, 0}) << ".##";
        QTest::newRow("RGB 16 bits: one unit below white is ink")
            << png(2, 16, 3, {65535, 65535, 65535, 65535, 65535, 65534, 65535, 65280, 65535}) << ".##";
        // Samples are grey and alpha pairs. (0, 0) is transparent and becomes white over white,
        // (0, 255) is opaque black, (255, 255) is white, and (0, 1) is black at alpha 1, which
        // darkens the white slightly and is therefore ink.
        QTest::newRow("grey + alpha 8 bits: nearly transparent black is ink")
            << png(4, 8, 4, {0, 0, 0, 255, 255, 255, 0, 1}) << ".#.#";
        QTest::newRow("grey + alpha 16 bits: nearly transparent black is ink")
            << png(4, 16, 4, {0, 0, 0, 65535, 65535, 65535, 0, 1}) << ".#.#";
        // Transparent black and transparent red are background, opaque red is ink, and white at
        // alpha 128 remains white.
        QTest::newRow("RGBA 8 bits: transparent of any colour is background")
            << png(6, 8, 4, {0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 255, 128}) << "..#.";
        QTest::newRow("RGBA 16 bits")
            << png(6, 16, 3, {0, 0, 0, 0, 65535, 65535, 65535, 65535, 65535, 65535, 65534, 65535}) << "..#";
        // Near-white blended halfway over white is still not pure white, so it is ink, while white
        // over white stays white.
        QTest::newRow("RGBA 8 bits: near-white half transparent is ink, white half transparent is not")
            << png(6, 8, 2, {254, 255, 255, 128, 255, 255, 255, 128}) << "#.";

        // Palettes with a tRNS chunk: entry 0 white, 1 near-white, 2 black,
        // 3 transparent black, 4 nearly transparent black.
        const std::vector<std::array<std::uint8_t, 4>> palette = {
            {255, 255, 255, 255}, {255, 254, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 1}};
        // The five pixels index white, near-white, black, transparent black and nearly transparent
        // black. They come out as background, ink, ink, background, ink.
        for (const std::uint8_t depth : {1, 2, 4, 8}) {
            // 2 bits hold 4 entries: the fifth pixel is black instead.
            const std::uint16_t last = depth == 2 ? 2 : 4;
            PngPicture p = png(3, depth, 5, {0, 1, 2, 3, last});
            p.palette = palette;
            // The entry that no 2-bit index can reach is removed, which leaves exactly four.
            if (depth == 2)
                p.palette.pop_back();
            if (depth == 1) { // two entries: white and transparent black
                p.palette = {{255, 255, 255, 255}, {0, 0, 0, 0}};
                // Indices 0 and 1 are white and fully transparent black, and both end as white, so
                // no pixel is ink.
                p.samples = {0, 1, 1, 0, 1};
                QTest::newRow("palette 1 bit with tRNS") << p << ".....";
                // The same indices with an opaque dark second entry turn every 1 into ink.
                p.palette = {{255, 255, 255, 255}, {10, 20, 30, 255}};
                QTest::newRow("palette 1 bit") << p << ".##.#";
                continue;
            }
            QTest::newRow(qPrintable(QString("palette %1 bits with tRNS").arg(depth))) << p << ".##.#";
        }

        PngPicture greyKey = png(0, 8, 4, {0, 40, 255, 40});
        // For grey the key sits in the first value. Both 40s then count as transparent and are
        // background, so only 0 is ink.
        greyKey.transparentColour = std::array<std::uint16_t, 3>{40, 0, 0};
        QTest::newRow("grey 8 bits with a transparent grey") << greyKey << "#...";
        // At 2 bits, 0 and 2 are ink, the keyed 1 is background, and 3, which is white at 2 bits,
        // is background.
        PngPicture greyKey2 = png(0, 2, 4, {0, 1, 2, 3});
        greyKey2.transparentColour = std::array<std::uint16_t, 3>{1, 0, 0};
        QTest::newRow("grey 2 bits with a transparent grey") << greyKey2 << "#.#.";
        // The key must match exactly: 401, one above the keyed 400, stays ink.
        PngPicture greyKey16 = png(0, 16, 3, {0, 400, 401});
        greyKey16.transparentColour = std::array<std::uint16_t, 3>{400, 0, 0};
        QTest::newRow("grey 16 bits with a transparent grey") << greyKey16 << "#.#";
        // (1, 2, 3) matches the key and is background, (1, 2, 4) differs in blue and is ink, and
        // the last pixel is white.
        PngPicture rgbKey = png(2, 8, 3, {1, 2, 3, 1, 2, 4, 255, 255, 255});
        rgbKey.transparentColour = std::array<std::uint16_t, 3>{1, 2, 3};
        QTest::newRow("RGB 8 bits with a transparent colour") << rgbKey << ".#.";
        PngPicture rgbKey16 = png(2, 16, 2, {1000, 2000, 3000, 1000, 2000, 3001});
        rgbKey16.transparentColour = std::array<std::uint16_t, 3>{1000, 2000, 3000};
        QTest::newRow("RGB 16 bits with a transparent colour") << rgbKey16 << ".#";

        // Adam7: a 13 x 11 picture touches every pass, and partial blocks.
        for (const std::uint8_t colourType : {0, 3, 6}) {
            PngPicture p;
            p.width = 13;
            p.height = 11;
            p.colourType = colourType;
            // One-bit grey needs no palette, while palette and RGBA pictures use 8 bits.
            p.bitDepth = colourType == 0 ? 1 : 8;
            // Entry 0 is white and entry 1 is black; only the palette rows read it.
            p.palette = {{255, 255, 255, 255}, {0, 0, 0, 255}};
            QString ink;
            for (int y = 0; y < p.height; ++y) {
                if (y > 0)
                    ink += '/';
                for (int x = 0; x < p.width; ++x) {
                    const bool isInk = (x * 7 + y * 3) % 5 < 2;
                    ink += isInk ? '#' : '.';
                    if (colourType == 0)
                        p.samples.push_back(isInk ? 0 : 1);
                    else if (colourType == 3)
                        p.samples.push_back(isInk ? 1 : 0);
                    else
                        p.samples.insert(p.samples.end(), {0, 0, 0, static_cast<std::uint16_t>(isInk ? 255 : 0)});
                }
            }
            const QString name = colourType == 0 ? "grey 1 bit" : colourType == 3 ? "palette 8 bits" : "RGBA 8 bits";
            QTest::newRow(qPrintable(name + ", 13x11")) << p << ink;
            // The same samples written interlaced must give the same ink rows, which checks Adam7
            // deinterlacing against the plain rows.
            p.interlaced = true;
            QTest::newRow(qPrintable(name + ", 13x11, Adam7")) << p << ink;
        }
    }

    void colourTypes()
    {
        QFETCH(korvex::testing::PngPicture, picture);
        QFETCH(QString, ink);

        // Each picture is loaded as an icon, and that kind must accept every one of these sizes.
        const LoadResult load = loadPicture(writePng(picture), LoadKind::Icon);
        QCOMPARE(load.failure.as<PngFailure>(), PngFailure::None);
        QCOMPARE(load.outcome, LoadOutcome::Accepted);
        QCOMPARE(load.width, picture.width);
        QCOMPARE(load.height, picture.height);
        QCOMPARE(inkRows(load.picture), ink);
    }

    // Our decoding of the samples against libspng's, the reference: every
    // colour type and bit depth, plain and Adam7, at sizes that leave every
    // pass empty, partial or whole, with random samples, so that the encoder
    // filters rows every way.
    void samplesAsReference_data()
    {
        QTest::addColumn<korvex::testing::PngPicture>("picture");

        const struct {
            std::uint8_t colourType;
            std::vector<std::uint8_t> depths;
        } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
        // A fixed seed keeps the samples, and so the rows, the same on every run.
        std::mt19937 random(22);
        for (const auto& kind : kinds)
            for (const std::uint8_t depth : kind.depths)
                for (const bool interlaced : {false, true})
                    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{13, 11}, std::pair{240, 128}}) {
                        PngPicture p;
                        p.width = width;
                        p.height = height;
                        p.colourType = kind.colourType;
                        p.bitDepth = depth;
                        p.interlaced = interlaced;
                        const int channels = kind.colourType == 2 ? 3 : kind.colourType == 4 ? 2 : kind.colourType == 6 ? 4 : 1;
                        // Samples are drawn from the full range of the depth, 2^depth values, so 0
                        // to 65535 at 16 bits.
                        const std::uint32_t values = 1u << depth;
                        for (int i = 0; i < width * height * channels; ++i)
                            p.samples.push_back(static_cast<std::uint16_t>(random() % values));
                        // A palette gets one opaque entry per possible index, so every random
                        // index is valid.
                        if (kind.colourType == 3)
                            for (std::uint32_t i = 0; i < values; ++i)
                                p.palette.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                                     static_cast<std::uint8_t>(random()), 255});
                        QTest::newRow(qPrintable(QString("type %1, %2 bits%3, %4x%5")
                                                     .arg(kind.colourType)
                                                     .arg(depth)
                                                     .arg(interlaced ? ", Adam7" : "")
                                                     .arg(width)
                                                     .arg(height)))
                            << p;
                    }
    }

    void samplesAsReference()
    {
        QFETCH(korvex::testing::PngPicture, picture);

        // readPngSamples decodes the same bytes with libspng. It must succeed for the comparison
        // to mean anything.
        const std::string file = writePng(picture);
        const std::optional<std::vector<unsigned char>> reference = korvex::testing::readPngSamples(file);
        QVERIFY(reference);
        // The chunks are read first and must carry no failure. decodePngSamples then fills
        // samples, which must equal the reference byte for byte.
        PngChunks chunks = readPngChunks(file);
        QCOMPARE(chunks.failure, PngFailure::None);
        std::vector<unsigned char> samples;
        QCOMPARE(decodePngSamples(chunks, samples), PngFailure::None);
        QVERIFY(samples == *reference);
    }

    // A size that a load refuses is refused from the header: the pixel data
    // behind it is never decoded, so even broken pixel data gives the size
    // message.
    void refusedFromHeader_data()
    {
        QTest::addColumn<std::uint32_t>("width");
        QTest::addColumn<std::uint32_t>("height");
        QTest::addColumn<korvex::LoadKind>("kind");
        QTest::addColumn<korvex::LoadOutcome>("outcome");

        // 241 and 129 are one past a width of 240 and a height of 128.
        QTest::newRow("screen 241x8") << 241u << 8u << LoadKind::Screen << LoadOutcome::BitmapTooBig;
        QTest::newRow("screen 240x129") << 240u << 129u << LoadKind::Screen << LoadOutcome::BitmapTooBig;
        QTest::newRow("screen 300x60") << 300u << 60u << LoadKind::Screen << LoadOutcome::BitmapTooBig;
        // 2^31 - 1 is the largest width or height a PNG header may declare.
        QTest::newRow("area 2^31-1 wide") << 2147483647u << 8u << LoadKind::Area << LoadOutcome::BitmapTooBig;
        QTest::newRow("icon 2^31-1 high") << 8u << 2147483647u << LoadKind::Icon << LoadOutcome::IconTooBig;
        QTest::newRow("icon 241x10") << 241u << 10u << LoadKind::Icon << LoadOutcome::IconTooBig;
        // Both sizes fit within 240 x 128, yet each is refused as not a screen.
        QTest::newRow("screen 100x64") << 100u << 64u << LoadKind::Screen << LoadOutcome::NotScreen;
        QTest::newRow("screen 128x60") << 128u << 60u << LoadKind::Screen << LoadOutcome::NotScreen;
        QTest::newRow("area 200x12") << 200u << 12u << LoadKind::Area << LoadOutcome::NotArea;
    }

    void refusedFromHeader()
    {
        QFETCH(std::uint32_t, width);
        QFETCH(std::uint32_t, height);
        QFETCH(korvex::LoadKind, kind);
        QFETCH(korvex::LoadOutcome, outcome);

        // The header of a 1 x 1 picture with the size changed: its pixel data
        // is far too short for the size declared.
        const std::string file = withSize(writePng(png(0, 8, 1, {0})), width, height);
        const LoadResult load = loadPicture(file, kind);
        QCOMPARE(load.outcome, outcome);
        // The declared size is reported along with the refusal.
        QCOMPARE(load.width, std::int64_t{width});
        QCOMPARE(load.height, std::int64_t{height});
        QVERIFY(load.picture.empty());
        // Within the size limits the same cut pixel data is an error.
        if (width <= 240 && height <= 128)
            QCOMPARE(loadPicture(file, LoadKind::Icon).failure.as<PngFailure>(), PngFailure::PixelsCut);
    }

    // One broken file per kind of fault, each refused with "Error reading
    // file!" for its own reason.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<korvex::PngFailure>("failure");

        // An 8 x 8 black greyscale file, which each row below cuts or alters in one place.
        const std::string good = writePng(png(0, 8, 8, std::vector<std::uint16_t>(64, 0)));
        QTest::newRow("signature only") << bytesOf(good.substr(0, 8)) << PngFailure::BadHeader;
        // 20 bytes end inside the IHDR data, which runs from byte 16 to byte 28.
        QTest::newRow("cut inside the header") << bytesOf(good.substr(0, 20)) << PngFailure::BadHeader;
        QTest::newRow("width 0") << bytesOf(withSize(good, 0, 8)) << PngFailure::BadHeader;
        // 2^31 is one past the largest width or height a PNG header may carry.
        QTest::newRow("height 2^31") << bytesOf(withSize(good, 8, 2147483648u)) << PngFailure::BadHeader;
        std::string depth = good;
        // Byte 24 is the ninth IHDR data byte, after the four bytes each of width and height.
        depth[24] = 3; // grey with 3 bits per sample
        // The IHDR is rebuilt so its checksum matches, which leaves the depth as the only fault.
        QTest::newRow("bit depth 3") << bytesOf(withChunk(depth.substr(0, 8), "IHDR", depth.substr(16, 13), 8) +
                                              depth.substr(kAfterHeader))
                                     << PngFailure::BadHeader;
        std::string crc = good;
        crc[29] = static_cast<char>(crc[29] ^ 1); // the IHDR checksum
        QTest::newRow("header checksum wrong") << bytesOf(crc) << PngFailure::BadChecksum;
        // Dropping the last 20 bytes removes the 12-byte IEND and cuts into the bytes before it.
        QTest::newRow("cut in the pixel data") << bytesOf(good.substr(0, good.size() - 20)) << PngFailure::PixelsCut;
        // This is the offset of the IDAT chunk's length field, four bytes before its type.
        const std::size_t idat = good.find("IDAT") - 4;
        // Everything from the IDAT on is replaced by a valid chunk of 40 'z' bytes and IEND. Only
        // the zlib decoding can then fail.
        QTest::newRow("pixel data not zlib")
            << bytesOf(withChunk(good.substr(0, idat), "IDAT", std::string(40, 'z'), idat) + kIend)
            << PngFailure::BadPixels;
        PngPicture indexed = png(3, 8, 8, std::vector<std::uint16_t>(64, 1));
        indexed.palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
        const std::string withPalette = writePng(indexed);
        const std::size_t plte = withPalette.find("PLTE") - 4;
        PngPicture beyond = png(3, 8, 8, std::vector<std::uint16_t>(64, 0));
        // Index 5, where the palette has only two entries, at sample 9, the second pixel of row 1.
        beyond.samples[9] = 5;
        beyond.palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
        QTest::newRow("palette index beyond the palette") << bytesOf(writePng(beyond)) << PngFailure::BadPixels;
        // Cuts out the whole PLTE chunk: 12 bytes of length, type and CRC, plus 6 data bytes for
        // two RGB entries.
        QTest::newRow("palette picture without PLTE")
            << bytesOf(withPalette.substr(0, plte) + withPalette.substr(plte + 12 + 6)) << PngFailure::BadChunk;
    }

    void brokenFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(korvex::PngFailure, failure);

        // 8 x 8 pictures, which areas and icons accept.
        for (const LoadKind kind : {LoadKind::Area, LoadKind::Icon}) {
            // Each kind must give the same read error with the fixed message and the expected
            // failure, and that failure must have a non-empty text.
            const LoadResult load = loadPicture(std::string_view(file.constData(), static_cast<std::size_t>(file.size())), kind);
            QCOMPARE(load.outcome, LoadOutcome::ReadError);
            QCOMPARE(load.message(), std::u16string_view(u"Error reading file!"));
            QCOMPARE(load.failure.as<PngFailure>(), failure);
            QVERIFY(!pngFailureText(failure).empty());
        }
    }

    // Metadata does not stand in the way, whatever its size: ancillary
    // chunks other than tRNS are skipped, never held.
    void metadataSkipped_data()
    {
        QTest::addColumn<int>("kib");
        QTest::newRow("100 KiB of text") << 100;
        QTest::newRow("300 KiB of text") << 300;
    }

    void metadataSkipped()
    {
        QFETCH(int, kib);
        const std::string good = writePng(png(0, 8, 8, std::vector<std::uint16_t>(64, 255)));
        // A tEXt chunk with the keyword Comment, a NUL separator and then kib KiB of text, placed
        // right after IHDR and before the pixel data.
        const std::string file = withChunk(good, "tEXt", "Comment" + std::string(1, '\0') +
                                                             std::string(static_cast<std::size_t>(kib) * 1024, 'x'),
                                           kAfterHeader);
        const LoadResult load = loadPicture(file, LoadKind::Area);
        QCOMPARE(load.failure.as<PngFailure>(), PngFailure::None);
        QVERIFY(load.accepted());
        // Every sample is 255, which is white, so no pixel may be ink.
        QCOMPARE(inkRows(load.picture).count('#'), 0);
    }

    // One file per fault (tests/data/png/damaged, made by makepngs.py): a
    // damaged header, a critical chunk with a wrong checksum or contents and
    // broken pixel data are read errors with their reason; a damaged,
    // misplaced or unused ancillary chunk is dropped and the picture read as
    // its intact twin.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");

        // Most rows share this message, and the reason text tells them apart.
        const QString error = "Error reading file!";
        const QString notPng = "this is not a .bmp, PNG or GIF picture: it begins with neither \"BM\" nor the PNG or GIF signature";
        const QString header = "PNG header (IHDR) missing or invalid";
        const QString chunk = "damaged or misplaced PNG chunk";
        const QString cut = "PNG pixel data cut short";
        const QString pixels = "PNG pixel data cannot be decoded";
        const struct {
            const char* file;
            QString message;
            QString reason;
        } rows[] = {
            {"empty-file", "Device dependent bitmap!", "the file is empty"},
            {"signature-byte1", error, notPng},
            {"signature-crlf", error, notPng},
            {"signature-only", error, header},
            {"cut-in-ihdr", error, header},
            {"ihdr-length-12", error, header},
            {"ihdr-not-first", error, header},
            {"ihdr-checksum", error, "PNG chunk checksum wrong (IHDR)"},
            // The damaged header declares 8363 x 1: its checksum comes first.
            {"ihdr-checksum-huge-size", error, "PNG chunk checksum wrong (IHDR)"},
            {"width-zero", error, header},
            {"height-2-to-31", error, header},
            {"colour-type-1", error, header},
            {"colour-type-9", error, header},
            {"bit-depth-0", error, header},
            {"bit-depth-3", error, header},
            {"bit-depth-99", error, header},
            {"rgb-bit-depth-4", error, header},
            {"palette-bit-depth-16", error, header},
            {"compression-method-1", error, header},
            {"filter-method-1", error, header},
            {"interlace-method-2", error, header},
            {"idat-checksum", error, "PNG chunk checksum wrong (IDAT)"},
            {"plte-checksum", error, "PNG chunk checksum wrong (PLTE)"},
            {"iend-checksum", error, "PNG chunk checksum wrong (IEND)"},
            {"idat-missing", error, cut},
            {"idat-cut", error, cut},
            {"idat-empty", error, cut},
            {"idat-stream-cut", error, cut},
            {"idat-too-little-data", error, cut},
            {"idat-not-zlib", error, pixels},
            {"idat-bad-adler", error, pixels},
            {"filter-type-5", error, pixels},
            {"palette-index-beyond", error, pixels},
            {"idat-interrupted", error, chunk + " (IDAT)"},
            {"unknown-critical-chunk", error, chunk + " (CrIt)"},
            {"chunk-length-2-to-31", error, chunk},
            {"chunk-type-not-letters", error, chunk},
            {"plte-missing", error, chunk + " (IDAT)"},
            {"plte-after-idat", error, chunk + " (IDAT)"},
            {"plte-twice", error, chunk + " (PLTE)"},
            {"plte-length-4", error, chunk + " (PLTE)"},
            {"plte-in-rgb-too-long", error, chunk + " (PLTE)"},
            {"chunk-length-beyond-file", error, cut},
        };
        for (const auto& row : rows)
            QTest::newRow(row.file) << row.file << row.message << row.reason;
    }

    void damagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, reason);

        // Each file is loaded as an area. Both the user message and the reason text must match,
        // and no picture is kept.
        const LoadResult load = loadPictureFile(pathOf(kDamagedDir + file + ".png"), LoadKind::Area);
        QCOMPARE(QString::fromStdU16String(std::u16string(load.message())), message);
        QCOMPARE(QString::fromStdString(load.failure.reason), reason);
        QVERIFY(load.picture.empty());
    }

    void droppedChunks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("intact");

        // Each damaged file is paired with the intact file it must read as.
        const struct {
            const char* file;
            const char* intact;
        } rows[] = {
            {"exif-empty", "intact-grey"},
            {"every-ancillary-empty", "intact-grey"},
            {"ancillary-checksum", "intact-grey"},
            {"ancillary-after-iend-checksum", "intact-grey"},
            {"chunk-after-iend", "intact-grey"},
            {"bytes-after-iend", "intact-grey"},
            {"iend-missing", "intact-grey"},
            {"iend-with-data", "intact-grey"},
            {"plte-in-grey", "intact-grey"},
            {"trns-grey-length-1", "intact-grey"},
            {"trns-after-idat", "intact-grey"},
            {"trns-in-rgba", "intact-rgba"},
            {"trns-checksum", "intact-palette-without-trns"},
            {"trns-too-long", "intact-palette-without-trns"},
            {"trns-before-plte", "intact-palette-without-trns"},
            // Not faults: the zlib stream's own freedoms.
            {"idat-split-stored", "intact-grey"},
            {"stored-blocks", "intact-grey"},
            {"idat-bytes-after-stream", "intact-grey"},
            {"idat-too-much-data", "intact-grey"},
            {"idat-stream-cut-before-adler", "intact-grey"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.file) << row.file << row.intact;
    }

    void droppedChunks()
    {
        QFETCH(QString, file);
        QFETCH(QString, intact);

        // The intact file is loaded first and must be accepted, so that a comparison against an
        // empty picture cannot pass.
        const LoadResult twin = loadPictureFile(pathOf(kDamagedDir + intact + ".png"), LoadKind::Area);
        QVERIFY(twin.accepted());
        const LoadResult load = loadPictureFile(pathOf(kDamagedDir + file + ".png"), LoadKind::Area);
        QCOMPARE(load.failure.as<PngFailure>(), PngFailure::None);
        QVERIFY(load.accepted());
        // Matching ink rows show that the dropped chunk changed nothing in the picture.
        QCOMPARE(inkRows(load.picture), inkRows(twin.picture));
    }

    // The file's content decides how it is read, not its name: a PNG named
    // .bmp is a PNG, and a bitmap named .png is a bitmap.
    void contentDecides()
    {
        // The signature test passes a written PNG and fails both "BM" and only seven of the eight
        // signature bytes.
        QVERIFY(isPng(writePng(png(0, 1, 1, {0}))));
        QVERIFY(!isPng("BM"));
        QVERIFY(!isPng(std::string("\x89PNG\r\n\x1a", 7)));
        // The temporary directory is removed, with its contents, when it goes out of scope.
        QTemporaryDir dir;
        const QString pngAsBmp = dir.filePath("picture.bmp");
        QFile::copy(kTwinDir + "size_8x8_frame_1bpp.png", pngAsBmp);
        const QString bmpAsPng = dir.filePath("picture.png");
        QFile::copy(kBmpDir + "size_8x8_frame_1bpp.bmp", bmpAsPng);
        // The reference picture is read from the bitmap under its own name and must not be empty.
        const OneBitPicture frame = loadPictureFile(pathOf(kBmpDir + "size_8x8_frame_1bpp.bmp"), LoadKind::Area).picture;
        QVERIFY(!frame.empty());
        // With the extensions swapped, both files still load as that same picture.
        QVERIFY(loadPictureFile(pathOf(pngAsBmp), LoadKind::Area).picture == frame);
        QVERIFY(loadPictureFile(pathOf(bmpAsPng), LoadKind::Area).picture == frame);
    }
};

QTEST_APPLESS_MAIN(TestPngLoad)
#include "tst_pngload.moc"
