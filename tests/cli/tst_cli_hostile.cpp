// Large and hostile input through korvex-convert: a 100 MB font file, a
// 10 MB line, bitmaps whose headers claim huge sizes, a folder given as
// FILE, and files that are gone by the time they are read. Each run
// must end with a clear message and the right status. The large inputs are
// made here, in a temporary folder, and removed after each case.
//
// How fast and how small these runs are is measured by hand (see
// docs/robustness.md), not here.

#include "tests/support/robustness.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace robust;

namespace {

const QString kNotAFont = "Doesn't seem to be a proper font file from GLCD Font Creator 1.1.0 - mE Edition!";
// Why a text without the font tool's warning line is refused.
const QString kNoWarning = "no '//WARNING: This Font Require X-GLCD Lib.' line, nor another warning line of the font tool";

// The head of a variable-width mikroC font source, 8 x 8, up to its
// declaration line.
QByteArray fontHead()
{
    return "\r\n//WARNING: This Font Require X-GLCD Lib.\r\n//         You can not use it with MikroE GLCD Lib.\r\n\r\n"
           "//GLCD FontName : Big8x8\r\n//GLCD FontSize : 8 x 8\r\n\r\n"
           "const unsigned short Big8x8[] = {\r\n";
}

// One data row: the width item, then eight pixel columns, then a comment.
QByteArray fontRow(int width, const QByteArray& comment = "// Code for char")
{
    QByteArray row = "        0x0" + QByteArray::number(width) + ",";
    for (int i = 0; i < 8; ++i)
        row += " 0x" + QByteArray::number(0x10 + i * 0x11, 16).toUpper() + ",";
    return row + "  " + comment + "\r\n";
}

// Writes a recognised font source of at least size bytes: as many rows as
// it takes, their widths running from 1 to 8.
bool writeHugeFont(const QString& path, qint64 size, qint64& rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(fontHead());
    QByteArray block;
    for (int w = 1; w <= 8; ++w)
        block += fontRow(w);
    rows = 0;
    while (f.size() < size) {
        if (f.write(block) != block.size())
            return false;
        rows += 8;
    }
    return f.write("        };\r\n") > 0;
}

// A bitmap of a 40-byte information header; the pixel bytes follow.
QByteArray bmpFile(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                   const QByteArray& pixels, std::uint32_t pixelOffset = 0)
{
    // Numbers are stored low byte first.
    auto le = [](std::uint32_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    auto le32 = [&](std::uint32_t v) { return le(v, 4); };
    auto le16 = [&](std::uint16_t v) { return le(v, 2); };
    const std::uint32_t palette = bits <= 8 ? (1u << bits) * 4 : 0;
    const std::uint32_t offset = pixelOffset != 0 ? pixelOffset : 14 + 40 + palette;
    QByteArray file = "BM" + le32(offset + pixels.size()) + le32(0) + le32(offset);
    file += le32(40) + le32(static_cast<std::uint32_t>(width)) + le32(static_cast<std::uint32_t>(height)) + le16(1) +
            le16(bits) + le32(compression) + le32(pixels.size()) + le32(2835) + le32(2835) + le32(0) + le32(0);
    for (std::uint32_t i = 0; i < palette / 4; ++i)
        file += i == 0 ? le32(0) : le32(0xFFFFFF);
    return file + pixels;
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // 100 MB: a font of 1.4 million characters is converted; 100 MB of
    // text that is no font is refused.
    void hugeFontFile_data()
    {
        QTest::addColumn<bool>("isFont");
        QTest::newRow("100 MB font source") << true;
        QTest::newRow("100 MB of text that is no font") << false;
    }

    void hugeFontFile()
    {
        QFETCH(bool, isFont);
        const QString input = path("huge.c");
        const QString output = path("huge_korvex.c");
        constexpr qint64 kSize = 100 * 1024 * 1024;
        qint64 rows = 0;
        if (isFont) {
            QVERIFY(writeHugeFont(input, kSize, rows));
        } else {
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray block = QByteArray(1 << 20, 'x').replace(4000, 2, "\r\n");
            for (int i = 0; i < 100; ++i)
                QCOMPARE(f.write(block), block.size());
        }

        const Run r = runProgram({"font", "--offset", "32", "--output", output, input});
        if (isFont) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.err.startsWith("Font file successfully converted.\n"), qPrintable(r.err));
            // The header row counts every character; every one has its offset row.
            QFile out(output);
            QVERIFY(out.open(QIODevice::ReadOnly));
            for (int i = 0; i < 8; ++i)
                out.readLine();
            QCOMPARE(out.readLine(), QByteArray("        0x82, 0x" + QByteArray::number(rows, 16).toUpper() +
                                                ", 0x00, 0x08,\r\n"));
            QVERIFY(out.size() > QFileInfo(input).size());
        } else {
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.err, namedLines(input, kNotAFont + "\n" + kNoWarning));
            QVERIFY(!QFile::exists(output));
        }
        QFile::remove(input);
        QFile::remove(output);
    }

    // A line of 10 MB: a whole file without a line break, and a font whose
    // last row carries a 10 MB comment full of hex prefixes (each of which
    // the conversion blanks out).
    void longLine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("fontWithLongRow");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        QTest::newRow("font: one line of 10 MB") << QStringList{"font"} << false << 1 << kNotAFont + "\n" + kNoWarning;
        QTest::newRow("bitmap: one line of 10 MB") << QStringList{"bitmap", "--screen"} << false << 1
                                                   << "Error reading file!";
        QTest::newRow("font: a row with a 10 MB comment") << QStringList{"font", "--offset", "32"} << true << 0
                                                          << "Font file successfully converted.";
    }

    void longLine()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, fontWithLongRow);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        const QString input = path("long.c");
        const QString output = path("long.out");
        constexpr int kLine = 10 * 1024 * 1024;
        QByteArray bytes;
        if (fontWithLongRow) {
            bytes = fontHead() + fontRow(3) + fontRow(2, "// " + QByteArray(kLine / 2, '0').replace('0', "0x").left(kLine))
                + "        };\r\n";
        } else {
            bytes = QByteArray(kLine, 'A');
        }
        QVERIFY(writeAll(input, bytes));

        const Run r = runProgram(QStringList(options) << "--output" << output << input);
        QCOMPARE(r.exitCode, exitCode);
        // A refused file is named on each line.
        QVERIFY2(r.err.startsWith(exitCode == 0 ? message + "\n" : namedLines(input, message)), qPrintable(r.err.left(500)));
        if (fontWithLongRow) {
            // The long row keeps its items and its length; every hex prefix in
            // its comment is blanked out.
            const QList<QByteArray> lines = readAll(output).split('\n');
            QVERIFY(lines.size() > 12);
            QVERIFY(lines.at(12).startsWith("        0x02, 0x10, 0x21 ")); // the last row loses its comma
            QCOMPARE(lines.at(12).count("0x"), 3);
            QVERIFY(lines.at(12).size() >= kLine);
        }
        QFile::remove(input);
        QFile::remove(output);
    }

    // Headers that claim sizes far beyond the file: refused from the header
    // alone, before any pixel is read or any memory is set aside for them,
    // with the window's message and the reason on the line after it.
    void hugeBitmapHeaders_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");

        const QByteArray row4(4, '\0');
        QTest::newRow("2^31-1 x 2^31-1 at 24 bits, 58 bytes")
            << bmpFile(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, row4) << "--screen"
            << "Error reading file!\nthe file is cut short: its headers call for 13835058048839712822 bytes, the file has 58";
        QTest::newRow("top-down 2^31-1 rows at 32 bits")
            << bmpFile(240, -0x7FFFFFFF, 32, 0, row4) << "--area"
            << "Error reading file!\nthe file is cut short: its headers call for 2061584301174 bytes, the file has 58";
        QTest::newRow("height -2^31") << bmpFile(8, INT32_MIN, 1, 0, row4) << "--icon"
                                      << "Error reading file!\nits height is out of range";
        QTest::newRow("pixels at offset 4 GiB - 1")
            << bmpFile(8, 8, 24, 0, row4, 0xFFFFFFFF) << "--icon"
            << "Error reading file!\nthe file is cut short: its headers call for 4294967487 bytes, the file has 58";
        QTest::newRow("run-length coded, 2^31-1 x 2^31-1")
            << bmpFile(0x7FFFFFFF, 0x7FFFFFFF, 8, 1, QByteArray("\0\1", 2)) << "--screen"
            << "Device dependent bitmap!\nit uses RLE8 compression; save it as an uncompressed .bmp";
        QTest::newRow("1,000,000 x 1 with all its pixels")
            << bmpFile(1000000, 1, 1, 0, QByteArray(125000, '\xAA')) << "--icon"
            << "Icon size is too big!\nthe picture is 1000000 x 1; an icon is 1 to 240 wide and 1 to 128 high";
        QTest::newRow("240 x 1,000,000 with all its pixels (30 MB)")
            << bmpFile(240, 1000000, 1, 0, QByteArray(32 * 1000000, '\0')) << "--area"
            << "Bitmap size is too big!\nthe picture is 240 x 1000000; an area is 1 to 240 wide and 8, 16, ... 128 high";
    }

    void hugeBitmapHeaders()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, kind);
        QFETCH(QString, message);

        const QString input = path("huge.bmp");
        QVERIFY(writeAll(input, file));
        const Run r = runProgram({"bitmap", kind, "--output", path("huge.txt"), input});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, namedLines(input, message));
        QVERIFY(!QFile::exists(path("huge.txt")));
        QFile::remove(input);
    }

    // A folder given as FILE: refused at once. (A pipe or a FIFO is read as
    // a stream; see tst_cli_conventions.)
    void folderAsFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("font") << QStringList{"font"};
        QTest::newRow("bitmap") << QStringList{"bitmap", "--icon"};
    }

    void folderAsFile()
    {
        QFETCH(QStringList, options);
        const QString input = path("folder");
        QDir().mkpath(input);
        const bool bitmap = options.first() == "bitmap";
        const Run r = runProgram(QStringList(options) << input);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, namedLines(input, QString(bitmap ? "Error reading file!\n" : "") + "cannot read " + input
                                              + ": " + systemReason(EISDIR)));
        QVERIFY(r.out.isEmpty());
    }

    // Files that were there when the list of files was made and are gone
    // when their turn comes: a deleted file and a link whose file was
    // deleted. The others are converted; the status is 1.
    void filesGoneBeforeReading()
    {
#ifdef _WIN32
        QSKIP("needs symbolic links");
#endif
        const QString out = path("gone-out");
        QDir().mkpath(out);
        const QString first = path("first.c");
        const QString deleted = path("deleted.c");
        const QString link = path("link.c");
        const QString last = path("last.c");
        const QByteArray font = fontHead() + fontRow(8) + fontRow(8) + "        };\r\n";
        for (const QString& f : {first, deleted, last})
            QVERIFY(writeAll(f, font));
        QVERIFY(QFile::link(deleted, link));
        const QStringList listed{first, deleted, link, last};
        QVERIFY(QFile::remove(deleted));

        const Run r = runProgram(QStringList{"font", "--offset", "32", "--output-dir", out} + listed);
        QCOMPARE(r.exitCode, 1);
        const QString gone = systemReason(ENOENT);
        QCOMPARE(r.err, first + ": Font file successfully converted.\n"
                            + deleted + ": cannot read " + deleted + ": " + gone + "\n"
                            + link + ": cannot read " + link + ": " + gone + "\n"
                            + last + ": Font file successfully converted.\n");
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"first.c", "last.c"}));
    }
};

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_cli_hostile.moc"
