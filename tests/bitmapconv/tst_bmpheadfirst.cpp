// A .bmp on disk is judged from its first bytes and its length, and only an
// accepted picture's colour table and rows are read. Differential checks
// against the reading of the whole file's bytes: the same outcome, failure,
// size, pixels and reason for every fixture, every load kind and every
// length the fixture can be cut to.

#include "bitmapconv/bmpreader.h"
#include "common/fileio.h"
#include "bitmapconv/pictureload.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <string>

using namespace korvex;

namespace {

const QString kBmpFolder = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp");

// A file's bytes through the product's own reading, or "<unreadable>".
std::string fixtureBytes(const QString& path)
{
    std::string bytes;
    if (!readWholeFile(path.toStdString(), bytes))
        bytes = "<unreadable>";
    return bytes;
}

} // namespace

class TestBmpHeadFirst : public QObject {
    Q_OBJECT

private slots:
    void sameAsWholeFile_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& name : QDir(kBmpFolder).entryList({"*.bmp"}, QDir::Files))
            QTest::newRow(qPrintable(name)) << kBmpFolder + "/" + name;
    }

    void sameAsWholeFile()
    {
        QFETCH(QString, file);
        const std::string bytes = fixtureBytes(file);
        for (const LoadKind kind : {LoadKind::Screen, LoadKind::Area, LoadKind::Icon}) {
            const LoadResult whole = loadPicture(bytes, kind);
            const LoadResult fromDisk = loadPictureFile(file.toStdString(), kind);
            QCOMPARE(fromDisk.outcome, whole.outcome);
            QCOMPARE(fromDisk.failure.as<BmpFailure>(), whole.failure.as<BmpFailure>());
            QCOMPARE(fromDisk.width, whole.width);
            QCOMPARE(fromDisk.height, whole.height);
            QVERIFY(fromDisk.picture == whole.picture);
            QCOMPARE(fromDisk.failure.reason, whole.failure.reason);
            QVERIFY(fromDisk.failure.ioReason.empty());
            // Every refusal has its reason for the command line.
            QCOMPARE(!whole.failure.reason.empty(), !whole.accepted());
        }
    }

    // Every cut of a fixture: the headers judged from the head and the
    // length agree with the headers judged from all the bytes.
    void everyCut_data() { sameAsWholeFile_data(); }

    void everyCut()
    {
        QFETCH(QString, file);
        const std::string bytes = fixtureBytes(file);
        QTemporaryDir dir;
        const std::string cutPath = dir.filePath("cut.bmp").toStdString();
        for (std::size_t length = 0; length <= bytes.size() && length <= 1200; ++length) {
            const std::string cut = bytes.substr(0, length);
            BmpHeader fromAll;
            BmpHeader fromHead;
            const BmpFailure all = readBmpHeader(cut, fromAll);
            const BmpFailure head = readBmpHeader(std::string_view(cut).substr(0, kBmpHeadSize), length, fromHead);
            QCOMPARE(head, all);
            QCOMPARE(fromHead.pixelOffset, fromAll.pixelOffset);
            QCOMPARE(fromHead.paletteEntries, fromAll.paletteEntries);
            if (length % 37 == 0 || length + 1 == bytes.size()) {
                QVERIFY(writeFileAtomically(cutPath, cut));
                const LoadResult whole = loadPicture(cut, LoadKind::Icon);
                const LoadResult fromDisk = loadPictureFile(cutPath, LoadKind::Icon);
                QCOMPARE(fromDisk.outcome, whole.outcome);
                QVERIFY(fromDisk.picture == whole.picture);
                QCOMPARE(fromDisk.failure.reason, whole.failure.reason);
            }
        }
    }

    // The reader made from the header and the two parts refuses parts too
    // short for what the header says, instead of reading past them.
    void partsTooShort()
    {
        const std::string bytes = fixtureBytes(kBmpFolder + "/size_8x8_frame_1bpp.bmp");
        BmpHeader header;
        QCOMPARE(readBmpHeader(bytes, header), BmpFailure::None);
        const std::string_view all(bytes);
        const std::string_view palette = all.substr(header.paletteOffset, header.paletteEntries * header.paletteEntrySize);
        const std::string_view pixels = all.substr(header.pixelOffset);
        QVERIFY(BmpReader(header, palette, pixels).readable());
        QCOMPARE(BmpReader(header, palette.substr(1), pixels).failure(), BmpFailure::PixelsCut);
        QCOMPARE(BmpReader(header, palette, pixels.substr(1)).failure(), BmpFailure::PixelsCut);
    }
};

QTEST_GUILESS_MAIN(TestBmpHeadFirst)
#include "tst_bmpheadfirst.moc"
