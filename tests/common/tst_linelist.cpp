/*
 * Tests LineList, which turns file bytes into lines of UTF-16 text and back. readBytes splits on
 * CR LF, LF or CR, takes the encoding from a byte-order mark (UTF-8, UTF-16LE or UTF-16BE) or else
 * reads the text as 8-bit, and remembers whether the text ended with a break. toBytes writes CR LF
 * breaks in that encoding, and FinalBreak decides whether a last break is added. The lines can be
 * changed in between with setLine, insert, append and clear. write puts the bytes into a file, and
 * readFile reads a file in.
 */
#include "common/linelist.h"
#include "common/textcodec.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/linelists.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace korvex;
namespace fs = std::filesystem;

// std::string and TextEncoding are used as data columns, so they must be registered as metatypes.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(korvex::TextEncoding)

namespace {

} // namespace

class TestLineList : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("endedWithBreak");

        // An empty file has no lines at all, while a lone break gives one empty line.
        // endedWithBreak is true only when the last bytes are a break.
        QTest::newRow("empty file") << std::string() << QStringList{} << false;
        QTest::newRow("one line, no break") << std::string("abc") << QStringList{"abc"} << false;
        QTest::newRow("CR LF") << std::string("a\r\nb\r\n") << QStringList{"a", "b"} << true;
        QTest::newRow("LF alone") << std::string("a\nb") << QStringList{"a", "b"} << false;
        QTest::newRow("CR alone") << std::string("a\rb\r") << QStringList{"a", "b"} << true;
        // Trace: a ends at CR LF, and the LF gives an empty line. b ends at the first CR, the
        // second CR gives another empty line, and c has no break after it.
        QTest::newRow("mixed, empty lines kept") << std::string("a\r\n\nb\r\rc") << QStringList{"a", "", "b", "", "c"} << false;
        // LF followed by CR is two breaks, unlike CR followed by LF.
        QTest::newRow("LF CR is two breaks") << std::string("a\n\rb") << QStringList{"a", "", "b"} << false;
        QTest::newRow("only a break") << std::string("\r\n") << QStringList{""} << true;
        // Vertical tab, form feed and DEL stay in the line. fromLatin1 builds the same characters
        // for the comparison.
        QTest::newRow("control characters stay") << std::string("a\vb\fc\x7f") << QStringList{QString::fromLatin1("a\vb\fc\x7f")} << false;
    }
    void splitsLines()
    {
        QFETCH(std::string, bytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, endedWithBreak);
        LineList list;
        list.readBytes(bytes);
        QCOMPARE(linesOf(list), lines);
        QCOMPARE(list.endedWithLineBreak(), endedWithBreak);
        // Asking for a line at or past the count gives empty text rather than failing.
        QVERIFY(list.line(list.count()).empty());
        QVERIFY(list.line(list.count() + 100).empty());
    }

    // Reading and writing give back the same bytes, with CR LF line ends.
    void roundTripsEveryEncoding_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("firstLine");

        // Every byte from 0x80 to 0xFF follows "// " with no mark, so the text is read as 8-bit.
        std::string every8bit = "// ";
        for (int b = 0x80; b <= 0xFF; ++b)
            every8bit.push_back(static_cast<char>(b));
        every8bit += "\r\nx";
        QString every8bitText = "// ";
        // These are the 32 characters expected for bytes 0x80 to 0x9F, in byte order. Bytes 0xA0
        // to 0xFF then give the character of the same number.
        const char16_t cp1252[] = u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
                                  u"\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";
        every8bitText += QString::fromUtf16(cp1252, 32);
        for (int c = 0xA0; c <= 0xFF; ++c)
            every8bitText += QChar(c);

        QTest::newRow("8-bit, every high byte") << every8bit << TextEncoding::Ansi << every8bitText;
        QTest::newRow("UTF-8 with mark") << std::string("\xEF\xBB\xBF\xD0\x96\xE2\x82\xAC\r\nb\r\n") << TextEncoding::Utf8
                                         << QString::fromUtf8("\xD0\x96\xE2\x82\xAC");
        // An empty firstLine skips the line check, so these rows only prove that the bytes come
        // back unchanged.
        QTest::newRow("UTF-8, invalid bytes kept") << std::string("\xEF\xBB\xBF\xC3\x28\xFF\xED\xA0\x80z") << TextEncoding::Utf8
                                                   << QString();
        // The length is given because the bytes hold NULs, which would end a C string.
        QTest::newRow("UTF-16LE") << std::string("\xFF\xFE" "a\0\x16\x04\r\0\n\0b\0", 12) << TextEncoding::Utf16LE
                                  << QString::fromUtf8("a\xD0\x96");
        QTest::newRow("UTF-16BE") << std::string("\xFE\xFF\0a\x04\x16\0\r\0\n\0b", 12) << TextEncoding::Utf16BE
                                  << QString::fromUtf8("a\xD0\x96");
        QTest::newRow("UTF-16LE, lone surrogate kept") << std::string("\xFF\xFE\x00\xD8x\0", 6) << TextEncoding::Utf16LE
                                                       << QString();
    }
    void roundTripsEveryEncoding()
    {
        QFETCH(std::string, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, firstLine);
        LineList list;
        list.readBytes(bytes);
        QCOMPARE(list.encoding(), encoding);
        if (!firstLine.isEmpty())
            QCOMPARE(QString::fromStdU16String(list.line(0)), firstLine);
        // AsRead gives the mark back and adds a final break only where the read text had one, so
        // each row's bytes come back exactly.
        QCOMPARE(list.toBytes(FinalBreak::AsRead), bytes);
    }

    // Half a character at the end of a UTF-16 file is no line's text, but it
    // comes back after the text when the list is written.
    void oddUtf16ByteComesBack()
    {
        LineList list;
        // Nine bytes: the mark, a, CR LF, and then the single byte of b.
        const std::string bytes("\xFF\xFE" "a\0\r\0\n\0b", 9);
        list.readBytes(bytes);
        QCOMPARE(linesOf(list), QStringList{"a"});
        QCOMPARE(list.toBytes(FinalBreak::AsRead), bytes);
        // Changing a line keeps the odd trailing byte after the text.
        list.setLine(0, u"c");
        QCOMPARE(list.toBytes(FinalBreak::AsRead), std::string("\xFF\xFE" "c\0\r\0\n\0b", 9));
        // A new read drops the odd byte along with the old text.
        list.readBytes("x");
        QCOMPARE(list.toBytes(FinalBreak::AsRead), std::string("x"));
    }

    void finalBreakFollowsTheCaller()
    {
        LineList list;
        list.readBytes("a\r\nb");
        QCOMPARE(list.toBytes(FinalBreak::AsRead), std::string("a\r\nb"));
        // Always adds the final CR LF that AsRead leaves out when the read text had none.
        QCOMPARE(list.toBytes(FinalBreak::Always), std::string("a\r\nb\r\n"));
        list.readBytes("a\nb\n");
        // LF breaks are written as CR LF. The final break stays because the read text ended with
        // one.
        QCOMPARE(list.toBytes(FinalBreak::AsRead), std::string("a\r\nb\r\n"));
    }

    void newListWrites8bitWithoutMark()
    {
        LineList list;
        list.append(u"caf\u00E9");
        // A list that was never read writes 8-bit text with no mark, with é as the single byte
        // 0xE9.
        QCOMPARE(list.toBytes(FinalBreak::Always), std::string("caf\xE9\r\n"));
    }

    // Text that the 8-bit code page cannot hold is written as UTF-8 with its
    // mark, and reads back the same.
    void fallsBackToUtf8WhenCodePageLacksACharacter()
    {
        LineList list;
        list.append(u"DataDir=C:\\\u041F\u0430\u043F\u043A\u0430");
        const std::string bytes = list.toBytes(FinalBreak::Always);
        QVERIFY(bytes.starts_with("\xEF\xBB\xBF"));
        LineList back;
        back.readBytes(bytes);
        // The text reads back unchanged, and the read finds the UTF-8 mark.
        QCOMPARE(back.lines(), list.lines());
        QCOMPARE(back.encoding(), TextEncoding::Utf8);
    }

    void clearKeepsEncoding()
    {
        LineList list;
        list.readBytes(std::string("\xFF\xFEx\0\n\0!", 7));
        // clear keeps the UTF-16LE encoding read before. So the new line is written with the
        // UTF-16LE mark, and CR LF as two-byte units.
        list.clear();
        list.append(u"y");
        QCOMPARE(list.toBytes(FinalBreak::Always), std::string("\xFF\xFEy\0\r\0\n\0", 8));
    }

    void insertsManyLinesInOrder()
    {
        LineList list;
        list.readBytes("a\nd\n");
        // The vector goes in as a block at index 1 and keeps its order. An index past the end,
        // here 99, appends.
        list.insert(1, std::vector<std::u16string>{u"b", u"c"});
        list.insert(99, u"e");
        QCOMPARE(linesOf(list), (QStringList{"a", "b", "c", "d", "e"}));
        // text() ends every line with CR LF, the last one included.
        QCOMPARE(QString::fromStdU16String(list.text()), QString("a\r\nb\r\nc\r\nd\r\ne\r\n"));
    }

    void writesAtomically()
    {
        QTemporaryDir dir;
        const fs::path target = fs::path(dir.path().toStdString()) / "out.c";
        writeBytes(target, "old");
        LineList list;
        list.append(u"new");
        // The existing file with "old" is replaced by the list's bytes.
        QVERIFY(list.write(target, FinalBreak::Always).ok);
        QCOMPARE(readBytes(target), std::string("new\r\n"));
        // No temporary file is left behind.
        QCOMPARE(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
    }

    void readRefusesFoldersAndMissingFiles()
    {
        QTemporaryDir dir;
        LineList list;
        list.append(u"kept");
        // A folder and a missing file both fail, and the lines held before are kept.
        QVERIFY(!list.readFile(dir.path().toStdString()).ok);
        QVERIFY(!list.readFile(fs::path(dir.path().toStdString()) / "nothing.c").ok);
        QCOMPARE(linesOf(list), QStringList{"kept"});
    }

};

QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
