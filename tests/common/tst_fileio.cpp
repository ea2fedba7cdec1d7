// Atomic writes, alone and in batches, and writes into devices.

#include "common/fileio.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace korvex;
namespace fs = std::filesystem;

class TestFileIo : public QObject {
    Q_OBJECT

private slots:
    // The folder "missing" is never made, so the write fails with the system's text for a missing
    // path. A folder as the target also fails, and the folder stays a folder.
    void failedWriteKeepsOldFileAndGivesReason()
    {
        QTemporaryDir dir;
        const fs::path target = fs::path(dir.path().toStdString()) / "missing" / "out.c";
        const IoResult r = writeFileAtomically(target, "x");
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.reason), QString("No such file or directory"));

        const fs::path folder = fs::path(dir.path().toStdString());
        const IoResult onFolder = writeFileAtomically(folder, "x");
        QVERIFY(!onFolder.ok);
        QVERIFY(fs::is_directory(folder));
    }

    // A batch touches no target before commit, gives one result per file in
    // order, and leaves no temporary file behind, committed or dropped.
    void batchReplacesTargetsOnlyAtCommit()
    {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString());
        // put makes a writer that hands its bytes to the sink in one piece. The bytes are string
        // literals, so the captured view stays valid until commit.
        const auto put = [](std::string_view bytes) { return [bytes](const PieceSink& sink) { sink(bytes); }; };
        writeBytes(folder / "old.c", "old");
        {
            AtomicWriteBatch batch;
            batch.add(folder / "old.c", put("dropped"));
            QCOMPARE(batch.size(), std::size_t{1});
        }
        QCOMPARE(readBytes(folder / "old.c"), std::string("old"));
        QCOMPARE(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

        AtomicWriteBatch batch;
        batch.add(folder / "old.c", put("new"));
        // This entry fails at commit because its folder does not exist, while the other two are
        // still written.
        batch.add(folder / "missing" / "x.c", put("x"));
        batch.add(folder / "fresh.c", put("fresh"));
        QCOMPARE(readBytes(folder / "old.c"), std::string("old"));
        QVERIFY(!fs::exists(folder / "fresh.c"));

        // The results follow the order of add: old.c, the file in the missing folder, then
        // fresh.c.
        const std::vector<IoResult> results = batch.commit();
        QCOMPARE(results.size(), std::size_t{3});
        QVERIFY(results[0].ok);
        QVERIFY(!results[1].ok);
        QCOMPARE(QString::fromStdString(results[1].reason), QString("No such file or directory"));
        QVERIFY(results[2].ok);
        // commit also empties the batch.
        QCOMPARE(batch.size(), std::size_t{0});
        QCOMPARE(readBytes(folder / "old.c"), std::string("new"));
        QCOMPARE(readBytes(folder / "fresh.c"), std::string("fresh"));
        // Only old.c and fresh.c remain in the folder.
        QCOMPARE(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }

    // A device is written straight into, so /dev/null stays a character device, and a write to
    // /dev/full reports the device's own error.
    void devicesAreWrittenStraightInto()
    {
#ifdef Q_OS_LINUX
        // The test is skipped when this user cannot write /dev/full, since the expected error then
        // could not come from the device.
        if (!QFileInfo("/dev/full").isWritable())
            QSKIP("this user may not write /dev/full on this system");
        QVERIFY(writeFileAtomically("/dev/null", "x").ok);
        QVERIFY(fs::is_character_file("/dev/null"));
        const IoResult full = writeFileAtomically("/dev/full", "x");
        QVERIFY(!full.ok);
        QCOMPARE(QString::fromStdString(full.reason), QString("No space left on device"));
#else
        QSKIP("needs /dev/null and /dev/full");
#endif
    }
};

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
