// The character helpers that the cores share (ASCII case, surrogates, digits,
// identifiers) and the block loop of the text conversions.

#include "common/blockcopy.h"
#include "common/textchars.h"

#include <QFile>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

using namespace korvex;

// Tests the shared character helpers and the block conversion loop with Qt Test, mostly
// table-driven: each _data slot declares named columns and rows, and the slot of the same name
// without the suffix reads one row at a time with QFETCH and compares the helper's result.
// std::u16string is registered as a metatype so it can serve as a column type in addColumn and
// QFETCH. cyrillicTableAsDocumented reads a markdown file from the source tree at run time, so it
// depends on that file and its exact table header. blocksCoverEveryElement drives convertInBlocks
// through a counting lambda.
Q_DECLARE_METATYPE(std::u16string)

class TestTextChars : public QObject {
    Q_OBJECT

private slots:
    // Each row gives two strings and whether they should compare equal once ASCII case is ignored.
    void caseFolding_data()
    {
        QTest::addColumn<std::u16string>("a");
        QTest::addColumn<std::u16string>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << std::u16string(u"FontName") << std::u16string(u"FontName") << true;
        QTest::newRow("ASCII case") << std::u16string(u"FONTNAME") << std::u16string(u"fontname") << true;
        QTest::newRow("lengths differ") << std::u16string(u"Font") << std::u16string(u"FontName") << false;
        // Only ASCII letters fold: the letters around them ("@" and "[", "`" and "{") do not.
        QTest::newRow("neighbours of A-Z") << std::u16string(u"@[") << std::u16string(u"`{") << false;
        // These two differ only in case, outside ASCII, so false shows that folding stops at
        // ASCII.
        QTest::newRow("non-ASCII keeps its case") << std::u16string(u"\u00C4") << std::u16string(u"\u00E4") << false;
        QTest::newRow("empty") << std::u16string() << std::u16string() << true;
    }
    void caseFolding()
    {
        QFETCH(std::u16string, a);
        QFETCH(std::u16string, b);
        QFETCH(bool, equal);
        // Both argument orders are checked, so a helper that folds only one side fails.
        QCOMPARE(equalsIgnoringAsciiCase(a, b), equal);
        QCOMPARE(equalsIgnoringAsciiCase(b, a), equal);
    }

    void asciiLetters()
    {
        // Scans 0 to 0x17F, which covers ASCII, Latin-1 and beyond, so any change outside A-Z and
        // a-z shows up. Only those letters move, by 32: 'A' (0x41) lowers to 0x61.
        for (char16_t c = 0; c < 0x180; ++c) {
            const bool upper = c >= u'A' && c <= u'Z';
            const bool lower = c >= u'a' && c <= u'z';
            QCOMPARE(asciiLower(c), upper ? static_cast<char16_t>(c + 32) : c);
            QCOMPARE(asciiUpper(c), lower ? static_cast<char16_t>(c - 32) : c);
        }
    }

    void surrogates()
    {
        // Indexes: 0 'a', 1 and 2 the pair, 3 'b', 4 a high surrogate, 5 'c', 6 a low surrogate.
        // The literal is split after \xD83D because "c" is a hex digit and would otherwise extend
        // the escape.
        const std::u16string text = u"a\U0001F600b\xD83D" u"c\xDE00";
        // a, the pair, b, a lone high surrogate, c, a lone low surrogate
        QVERIFY(!startsSurrogatePair(text, 0));
        QVERIFY(startsSurrogatePair(text, 1));
        QVERIFY(!startsSurrogatePair(text, 2)); // the pair's second half
        QVERIFY(!startsSurrogatePair(text, 4)); // lone high surrogate before "c"
        QVERIFY(!startsSurrogatePair(text, 6)); // lone low surrogate at the end
        // A high surrogate in the last place must not lead to a read past the end.
        QVERIFY(!startsSurrogatePair(u"\xD83D", 0)); // cut off by the end
        // Each range is checked at both of its edges and just past them.
        QVERIFY(isHighSurrogate(0xD800) && isHighSurrogate(0xDBFF) && !isHighSurrogate(0xDC00));
        QVERIFY(isLowSurrogate(0xDC00) && isLowSurrogate(0xDFFF) && !isLowSurrogate(0xE000));
    }

    void digits()
    {
        // Anything that is not a hex digit expects -1, so 'g' gives -1 and 'F' gives 15.
        for (char16_t c = 0; c < 0x100; ++c) {
            int expected = -1;
            if (c >= u'0' && c <= u'9')
                expected = c - u'0';
            else if (c >= u'a' && c <= u'f')
                expected = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                expected = c - u'A' + 10;
            QCOMPARE(hexDigitValue(c), expected);
            QCOMPARE(isDecimalDigit(c), expected >= 0 && expected < 10);
        }
        // Round trip: every value 0 to 15 must come back from its digit.
        for (unsigned v = 0; v < 16; ++v)
            QCOMPARE(hexDigitValue(upperHexDigit(v)), static_cast<int>(v));
    }

    // Hex text is upper case and padded with zeros up to minDigits, but never shortened below its
    // natural width.
    void numberTexts_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("minDigits");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("zero") << qint64(0) << 2 << "00" << "0";
        QTest::newRow("one digit padded") << qint64(10) << 2 << "0A" << "10";
        QTest::newRow("two digits") << qint64(0x8A) << 2 << "8A" << "138";
        QTest::newRow("longer than the minimum") << qint64(0x1234) << 2 << "1234" << "4660";
        QTest::newRow("no padding asked") << qint64(5) << 1 << "5" << "5";
        // -1 shows in hex as sixteen F's, all 64 bits of its two's complement, while the decimal
        // text keeps the sign.
        QTest::newRow("negative") << qint64(-1) << 2 << "FFFFFFFFFFFFFFFF" << "-1";
    }
    void numberTexts()
    {
        QFETCH(qint64, value);
        QFETCH(int, minDigits);
        QFETCH(QString, hex);
        QFETCH(QString, decimal);
        // minDigits is stored as int in the table and cast here to the helper's size_t.
        QCOMPARE(QString::fromStdU16String(upperHexText(value, static_cast<std::size_t>(minDigits))), hex);
        QCOMPARE(QString::fromStdU16String(decimalText(value)), decimal);
    }

    void identifiers_data()
    {
        QTest::addColumn<std::u16string>("name");
        QTest::addColumn<std::u16string>("identifier");
        QTest::newRow("file name") << std::u16string(u"frame.bmp") << std::u16string(u"frame_bmp");
        QTest::newRow("blank") << std::u16string(u"my logo.bmp") << std::u16string(u"my_logo_bmp");
        // A name that would start with a digit gets a leading underscore, and '-' and '.' each
        // become '_'.
        QTest::newRow("leading digit") << std::u16string(u"2-arrows.bmp") << std::u16string(u"_2_arrows_bmp");
        QTest::newRow("already one") << std::u16string(u"Tiny_3x5") << std::u16string(u"Tiny_3x5");
        // Every mark gives its own underscore; runs are not merged.
        QTest::newRow("ASCII marks each one") << std::u16string(u"a~!@#$%^&*()+={}[]|\\:;\"'<>,.?/`b")
                                              << std::u16string(u"a______________________________b");
        // Latin letters lose their marks; two-letter ones give both.
        QTest::newRow("German") << std::u16string(u"\u00C4rger-Stra\u00DFe.bmp")
                                << std::u16string(u"Arger_Strasse_bmp");
        QTest::newRow("Czech") << std::u16string(u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD")
                               << std::u16string(u"Prilis_zlutoucky");
        QTest::newRow("Polish") << std::u16string(u"\u0141\u00F3d\u017A \u017A\u0107") << std::u16string(u"Lodz_zc");
        QTest::newRow("Nordic and ligatures")
            << std::u16string(u"\u00C6\u00E6\u00D8\u00F8\u00C5\u00E5\u00DE\u00FE\u0152\u0153\u0132")
            << std::u16string(u"AEaeOoAaTHthOEoeIJ");
        QTest::newRow("Romanian comma below") << std::u16string(u"\u0218\u0219\u021A\u021B")
                                              << std::u16string(u"SsTt");
        QTest::newRow("first and last of the Latin rows") << std::u16string(u"\u00C0\u017F")
                                                          << std::u16string(u"As");
        // The sign is written by its code, and since the name starts with "3" the result also gets
        // the leading underscore.
        QTest::newRow("multiplication sign is no letter") << std::u16string(u"3\u00D74")
                                                          << std::u16string(u"_3u00D74");
        // Cyrillic letters by the table; a capital's first letter is a capital.
        QTest::newRow("photo") << std::u16string(u"\u0444\u043E\u0442\u043E.bmp") << std::u16string(u"foto_bmp");
        QTest::newRow("file") << std::u16string(u"\u0444\u0430\u0439\u043B.bmp") << std::u16string(u"fajl_bmp");
        // Only the first Latin letter of a capital is upper case, so the capital that gives "shh"
        // gives "Shh".
        QTest::newRow("capitals") << std::u16string(u"\u0416\u0443\u043A \u0429\u0418\u0422")
                                  << std::u16string(u"Zhuk_ShhIT");
        QTest::newRow("every Russian letter")
            << std::u16string(u"\u0430\u0431\u0432\u0433\u0434\u0435\u0451\u0436\u0437\u0438\u0439\u043A"
                              u"\u043B\u043C\u043D\u043E\u043F\u0440\u0441\u0442\u0443\u0444\u0445\u0446"
                              u"\u0447\u0448\u0449\u044A\u044B\u044C\u044D\u044E\u044F")
            << std::u16string(u"abvgdeyozhzijklmnoprstufxczchshshhyeyuya");
        QTest::newRow("Ukrainian") << std::u16string(u"\u0407\u0436\u0430\u0454\u0491\u0456")
                                   << std::u16string(u"Yizhayegi");
        // Both letters give nothing; a non-empty name that leaves nothing becomes "_", unlike the
        // empty name below.
        QTest::newRow("only signs that drop") << std::u16string(u"\u044A\u044C") << std::u16string(u"_");
        // Any other character by its code.
        QTest::newRow("Chinese") << std::u16string(u"\u4E2D\u6587.bmp") << std::u16string(u"u4E2Du6587_bmp");
        QTest::newRow("Greek") << std::u16string(u"\u03B1") << std::u16string(u"u03B1");
        QTest::newRow("no-break space") << std::u16string(u"a\u00A0b") << std::u16string(u"au00A0b");
        // The pair counts as one code point and is written with its full value, not as two halves.
        QTest::newRow("pair is one character") << std::u16string(u"a\U0001F600b") << std::u16string(u"au1F600b");
        QTest::newRow("lone surrogates each one") << std::u16string(u"a\xDE00\xD83D")
                                                  << std::u16string(u"auDE00uD83D");
        QTest::newRow("empty stays empty") << std::u16string() << std::u16string();
        // A lone digit still gets the underscore prefix.
        QTest::newRow("only a digit") << std::u16string(u"7") << std::u16string(u"_7");
    }
    void identifiers()
    {
        QFETCH(std::u16string, name);
        QFETCH(std::u16string, identifier);
        QCOMPARE(identifierFrom(name), identifier);
    }

    // The Cyrillic table in docs/formats.md is the one names are made by:
    // each letter, small and capital, gives the Latin letters it shows.
    void cyrillicTableAsDocumented()
    {
        // KORVEX_SOURCE_DIR must be a string literal from the build, since it is joined to the
        // path at compile time.
        QFile doc(QStringLiteral(KORVEX_SOURCE_DIR "/docs/formats.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(doc.readAll()).split('\n');
        // The header line must match exactly; the separator row follows it, so data rows start two
        // lines later.
        qsizetype at = lines.indexOf(QStringLiteral("| Cyrillic | Latin | Cyrillic | Latin | Cyrillic | Latin | Cyrillic | Latin |"));
        QVERIFY(at >= 0);
        int letters = 0;
        // The table ends at the first line that does not start with '|'.
        for (at += 2; at < lines.size() && lines[at].startsWith('|'); ++at) {
            const QStringList cells = lines[at].split('|', Qt::SkipEmptyParts);
            // Cells come in letter and Latin pairs; k + 1 < size skips an unpaired trailing cell,
            // and empty letter cells pad short rows.
            for (qsizetype k = 0; k + 1 < cells.size(); k += 2) {
                const QString letter = cells[k].trimmed();
                if (letter.isEmpty())
                    continue;
                QString latin = cells[k + 1].trimmed();
                // The table writes "(nothing)" for a letter that drops out.
                if (latin == QStringLiteral("(nothing)"))
                    latin.clear();
                // Upper-cases just the first Latin letter, so "zh" becomes "Zh" and an empty text
                // stays empty.
                const QString capitalLatin = latin.isEmpty() ? latin : latin.left(1).toUpper() + latin.mid(1);
                // "a" before it, so that a letter that gives nothing gives "a".
                QCOMPARE(QString::fromStdU16String(identifierFrom(u"a" + letter.toStdU16String())), "a" + latin);
                QCOMPARE(QString::fromStdU16String(identifierFrom(u"a" + letter.toUpper().toStdU16String())),
                         "a" + capitalLatin);
                ++letters;
            }
        }
        // The count ties the test to the table's size, so adding or removing a row makes it fail.
        QCOMPARE(letters, 49);
    }

    // Every length around the block size: each element converted once, in
    // its place, and nothing written past the end.
    void blocksCoverEveryElement()
    {
        // A small block lets n run from 0 to 25: empty input, partial blocks, exact multiples and
        // one element past three blocks.
        constexpr std::size_t kBlock = 8;
        for (std::size_t n = 0; n <= 3 * kBlock + 1; ++n) {
            std::vector<std::uint16_t> in(n);
            for (std::size_t i = 0; i < n; ++i)
                in[i] = static_cast<std::uint16_t>(1000 + i);
            // One guard element past the end keeps a marker value that is checked afterwards to
            // catch writes past n.
            std::vector<std::uint32_t> out(n + 1, 0xDEADBEEF);
            int blocks = 0;
            // The lambda always reads and writes kBlock elements, so even a partial last block
            // must be handed full-sized buffers; only the first n results are compared.
            convertInBlocks<kBlock>(in.data(), n, out.data(), [&blocks](const std::uint16_t* from, std::uint32_t* to) {
                ++blocks;
                for (std::size_t k = 0; k < kBlock; ++k)
                    to[k] = from[k] * 2u + 1;
            });
            for (std::size_t i = 0; i < n; ++i)
                QCOMPARE(out[i], in[i] * 2u + 1);
            QCOMPARE(out[n], 0xDEADBEEFu);
            // Ceiling division: n = 9 expects 2 calls and n = 0 expects none.
            QCOMPARE(blocks, static_cast<int>((n + kBlock - 1) / kBlock));
        }
    }
};

// Builds main without an application object; the moc include supplies the Q_OBJECT code for a
// class defined in a .cpp file.
QTEST_APPLESS_MAIN(TestTextChars)
#include "tst_textchars.moc"
