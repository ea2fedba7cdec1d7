// GIF input: every frame of the fixtures composed as chromium shows it (the
// PPM files beside them, made by tests/data/gif/makegifs.py), the frames'
// delays and disposals as stored, each damaged file refused for its own
// reason, the limits of frames and pixels judged before any pixel is
// decoded, and a file cut anywhere refused or read up to its last whole
// frame, never past its end.

#include "bitmapconv/gifreader.h"
#include "bitmapconv/pictureload.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <string>
#include <vector>

using namespace korvex;

Q_DECLARE_METATYPE(korvex::GifFailure)

namespace {

const QString kValidDir = QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/valid/");
const QString kDamagedDir = QStringLiteral(KORVEX_TEST_DATA_DIR "/gif/damaged/");

std::string fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The RGB bytes of a binary PPM as makegifs.py writes it ("P6\nW H\n255\n").
QByteArray ppmPixels(const QString& path, int& width, int& height)
{
    const std::string ppm = fileBytes(path);
    QList<QByteArray> lines = QByteArray::fromStdString(ppm).split('\n');
    const QList<QByteArray> size = lines.value(1).split(' ');
    width = size.value(0).toInt();
    height = size.value(1).toInt();
    return QByteArray::fromStdString(ppm).right(static_cast<qsizetype>(width) * height * 3);
}

QByteArray rgbOf(std::span<const GifColour> screen)
{
    QByteArray rgb;
    for (const GifColour& c : screen)
        rgb.append(static_cast<char>(c.red)).append(static_cast<char>(c.green)).append(static_cast<char>(c.blue));
    return rgb;
}

// Every frame of a file that reads without failure, composed.
std::vector<QByteArray> composeAll(std::string_view file, const GifFile& gif, GifFailure& failure)
{
    std::vector<QByteArray> frames;
    GifFrames composer(file, gif);
    failure = GifFailure::None;
    for (std::size_t i = 0; i < gif.frames.size() && failure == GifFailure::None; ++i) {
        failure = composer.next();
        frames.push_back(rgbOf(composer.screen()));
    }
    return frames;
}

// A small GIF of count frames of 1 x 1 pixel on a screen of width x height.
std::string framesOfOnePixel(std::size_t count, int width = 2, int height = 2)
{
    std::string gif = "GIF89a";
    gif += {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8), static_cast<char>(height & 0xFF),
            static_cast<char>(height >> 8), '\x80', 0, 0};
    gif += std::string("\0\0\0\xFF\xFF\xFF", 6);
    // One pixel of index 0 in 2-bit codes: clear (4), 0, end (5).
    const std::string frame("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0", 15);
    for (std::size_t i = 0; i < count; ++i)
        gif += frame;
    return gif + ';';
}

} // namespace

class TestGifReader : public QObject {
    Q_OBJECT

private slots:
    void framesAsTheBrowserShowsThem_data();
    void framesAsTheBrowserShowsThem();
    void aGifLoadsAsItsFirstFrame_data() { framesAsTheBrowserShowsThem_data(); }
    void aGifLoadsAsItsFirstFrame();
    void delaysAndDisposalsAsStored();
    void damagedFilesAreRefusedForTheirReason_data();
    void damagedFilesAreRefusedForTheirReason();
    void theScreenIsJudgedFromTheFirstBytes();
    void limitsOfFramesAndPixels();
    void cutFilesAreRefusedOrGiveTheirWholeFrames();

};

void TestGifReader::framesAsTheBrowserShowsThem_data()
{
    QTest::addColumn<QString>("name");
    const QStringList files = QDir(kValidDir).entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestGifReader::framesAsTheBrowserShowsThem()
{
    QFETCH(QString, name);
    const std::string file = fileBytes(kValidDir + name + QStringLiteral(".gif"));
    const GifFile gif = readGifBlocks(file);
    QCOMPARE(gif.failure, GifFailure::None);
    const QStringList expected =
        QDir(kValidDir).entryList({name + QStringLiteral(".*.ppm")}, QDir::Files, QDir::Name);
    QCOMPARE(gif.frames.size(), static_cast<std::size_t>(expected.size()));
    GifFailure failure = GifFailure::None;
    const std::vector<QByteArray> frames = composeAll(file, gif, failure);
    QCOMPARE(failure, GifFailure::None);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        int width = 0;
        int height = 0;
        const QByteArray shown = ppmPixels(kValidDir + name + QStringLiteral(".%1.ppm").arg(i), width, height);
        QCOMPARE(gif.width, width);
        QCOMPARE(gif.height, height);
        if (frames[i] != shown)
            QFAIL(qPrintable(QStringLiteral("frame %1 differs").arg(i)));
    }
}

void TestGifReader::aGifLoadsAsItsFirstFrame()
{
    // Through the picture seam, a GIF's first frame: every colour but pure
    // white is ink, as for every format.
    QFETCH(QString, name);
    const std::string file = fileBytes(kValidDir + name + QStringLiteral(".gif"));
    const LoadResult load = loadPicture(file, LoadKind::Icon);
    int width = 0;
    int height = 0;
    const QByteArray shown = ppmPixels(kValidDir + name + QStringLiteral(".0.ppm"), width, height);
    std::vector<std::uint8_t> ink;
    for (qsizetype i = 0; i < shown.size(); i += 3)
        ink.push_back(shown.mid(i, 3) == QByteArray(3, '\xFF') ? 0 : 1);
    QVERIFY(load.accepted());
    QVERIFY(load.picture == OneBitPicture(width, height, ink));
}

void TestGifReader::delaysAndDisposalsAsStored()
{
    const GifFile background = readGifBlocks(fileBytes(kValidDir + QStringLiteral("disposal-background.gif")));
    std::vector<std::uint32_t> delays;
    std::vector<GifDisposal> disposals;
    for (const GifFrameInfo& frame : background.frames) {
        delays.push_back(frame.delayMs);
        disposals.push_back(frame.disposal);
    }
    QCOMPARE(delays, (std::vector<std::uint32_t>{100, 200, 300, 400, 500}));
    QCOMPARE(disposals, (std::vector<GifDisposal>{GifDisposal::Keep, GifDisposal::Background, GifDisposal::Keep,
                                                  GifDisposal::Background, GifDisposal::Keep}));

    const GifFile zero = readGifBlocks(fileBytes(kValidDir + QStringLiteral("zero-delays.gif")));
    QCOMPARE(zero.frames.size(), std::size_t{3});
    for (const GifFrameInfo& frame : zero.frames)
        QCOMPARE(frame.delayMs, 0u);

    // A control extension applies to the next image only.
    const GifFile still = readGifBlocks(fileBytes(kValidDir + QStringLiteral("still-transparent.gif")));
    QCOMPARE(still.frames.at(0).transparentIndex, 2);
    const GifFile local = readGifBlocks(fileBytes(kValidDir + QStringLiteral("local-tables.gif")));
    QCOMPARE(local.frames.at(0).transparentIndex, -1);
    QCOMPARE(local.frames.at(1).transparentIndex, 0);
}

void TestGifReader::damagedFilesAreRefusedForTheirReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<GifFailure>("failure");
    QTest::addColumn<QString>("reason");
    const struct {
        const char* name;
        GifFailure failure;
        const char* reason;
    } cases[] = {
        {"cut-in-header", GifFailure::Cut, "the file is cut short"},
        {"cut-in-colour-table", GifFailure::Cut, "the file is cut short"},
        {"cut-in-image-descriptor", GifFailure::Cut, "the file is cut short (image 1)"},
        {"cut-in-image-data", GifFailure::Cut, "the file is cut short (image 1)"},
        {"cut-after-image", GifFailure::Cut, "the file is cut short (image 1)"},
        {"cut-in-extension", GifFailure::Cut, "the file is cut short"},
        {"screen-width-0", GifFailure::EmptyScreen, "the logical screen is 0 pixels wide or high"},
        {"no-frame", GifFailure::NoFrame, "the file holds no image"},
        {"unknown-block", GifFailure::UnknownBlock, "a block of an unknown kind comes before the first image"},
        {"no-colour-table", GifFailure::NoColourTable, "an image has no colour table (image 1)"},
        {"lzw-code-size-0", GifFailure::BadCodeSize, "an image's LZW code size is not 1 to 11 (image 1)"},
        {"lzw-code-size-12", GifFailure::BadCodeSize, "an image's LZW code size is not 1 to 11 (image 1)"},
        {"lzw-bad-code", GifFailure::BadCode, "an image's LZW data holds a code that is not defined yet (image 1)"},
        {"lzw-first-code-not-a-colour", GifFailure::BadCode,
         "an image's LZW data holds a code that is not defined yet (image 1)"},
        {"lzw-end-before-last-pixel", GifFailure::PixelsCut, "an image's LZW data ends before its last pixel (image 1)"},
        {"lzw-data-ends-before-last-pixel", GifFailure::PixelsCut,
         "an image's LZW data ends before its last pixel (image 1)"},
        {"frames-1001", GifFailure::TooManyFrames, "the file has more than 1000 images"},
        {"frames-of-absurd-size", GifFailure::TooManyPixels, "the images have more than 64 Mi pixels together"},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.failure << QString::fromUtf8(c.reason);
    // Every damaged file has its row.
    QCOMPARE(QDir(kDamagedDir).entryList({QStringLiteral("*.gif")}, QDir::Files).size(),
             static_cast<qsizetype>(std::size(cases)));
}

void TestGifReader::damagedFilesAreRefusedForTheirReason()
{
    QFETCH(QString, name);
    QFETCH(GifFailure, failure);
    QFETCH(QString, reason);
    const std::string file = fileBytes(kDamagedDir + name + QStringLiteral(".gif"));
    QVERIFY(isGif(file));
    GifFile gif = readGifBlocks(file);
    if (gif.failure == GifFailure::None) {
        // Damage inside the LZW data is found when the frame is decoded.
        QVERIFY(!gif.frames.empty());
        GifFailure decoded = GifFailure::None;
        composeAll(file, gif, decoded);
        gif.failure = decoded;
        gif.failedFrame = 0;
    }
    QCOMPARE(gif.failure, failure);
    QCOMPARE(QString::fromStdString(gifFailureReason(gif)), reason);

    // Loading refuses it with the same reason, unless its screen's size is
    // refused first.
    const LoadResult load = loadPicture(file, LoadKind::Icon);
    QCOMPARE(load.outcome, LoadOutcome::ReadError);
    QCOMPARE(load.failure.as<GifFailure>(), failure);
    QCOMPARE(QString::fromStdString(load.failure.reason), reason);
}

void TestGifReader::theScreenIsJudgedFromTheFirstBytes()
{
    // 65535 x 65535 and a colour table that the file does not hold: the size
    // comes from the 13 bytes alone.
    const std::string head("GIF87a\xFF\xFF\xFF\xFF\xF7\0\0", 13);
    const GifFile gif = readGifHeader(head);
    QCOMPARE(gif.failure, GifFailure::None);
    QCOMPARE(gif.width, 65535);
    QCOMPARE(gif.height, 65535);
    QCOMPARE(readGifBlocks(head).failure, GifFailure::Cut);

    QVERIFY(!isGif("GIF88a"));
    QVERIFY(!isGif("\x89PNG\r\n"));
    QCOMPARE(readGifHeader("GIF88a\x01\0\x01\0\0\0\0").failure, GifFailure::NoSignature);
}

void TestGifReader::limitsOfFramesAndPixels()
{
    // 1,000 frames are taken, one more is refused.
    const std::string thousand = framesOfOnePixel(kMaxGifFrames);
    const GifFile gif = readGifBlocks(thousand);
    QCOMPARE(gif.failure, GifFailure::None);
    QCOMPARE(gif.frames.size(), kMaxGifFrames);
    GifFailure failure = GifFailure::None;
    const std::vector<QByteArray> frames = composeAll(thousand, gif, failure);
    QCOMPARE(failure, GifFailure::None);
    QCOMPARE(frames.back(), QByteArray("\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12));
    QCOMPARE(readGifBlocks(framesOfOnePixel(kMaxGifFrames + 1)).failure, GifFailure::TooManyFrames);

    // The composed screens count: 20 frames of a 2048 x 2048 screen are 80 Mi
    // pixels, refused from the image descriptors before any is decoded.
    QCOMPARE(readGifBlocks(framesOfOnePixel(15, 2048, 2048)).failure, GifFailure::None);
    QCOMPARE(readGifBlocks(framesOfOnePixel(17, 2048, 2048)).failure, GifFailure::TooManyPixels);
}

void TestGifReader::cutFilesAreRefusedOrGiveTheirWholeFrames()
{
    for (const char* name : {"disposal-previous", "interlaced-animation", "extensions-skipped", "full-code-table"}) {
        const std::string file = fileBytes(kValidDir + QString::fromLatin1(name) + QStringLiteral(".gif"));
        const GifFile whole = readGifBlocks(file);
        GifFailure failure = GifFailure::None;
        const std::vector<QByteArray> wholeFrames = composeAll(file, whole, failure);
        for (std::size_t length = 0; length < file.size(); ++length) {
            // A copy of exactly that length, so that a read past it is found
            // by the address sanitizer.
            const std::vector<char> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
            const std::string_view bytes(cut.data(), cut.size());
            const GifFile gif = readGifBlocks(bytes);
            failure = gif.failure;
            std::vector<QByteArray> frames;
            if (failure == GifFailure::None)
                frames = composeAll(bytes, gif, failure);
            // A file cut between two blocks lacks only its trailer, which
            // browsers forgive: it gives the whole frames before the cut.
            const bool wholeFramesBefore = frames.size() <= wholeFrames.size() &&
                                           std::equal(frames.begin(), frames.end(), wholeFrames.begin());
            if (failure == GifFailure::None && !(length + 1 == file.size() ? frames == wholeFrames : wholeFramesBefore))
                QFAIL(qPrintable(QStringLiteral("%1 cut at %2 is read otherwise").arg(QString::fromLatin1(name)).arg(length)));
        }
    }
}

QTEST_GUILESS_MAIN(TestGifReader)
#include "tst_gifreader.moc"
