// The character helpers that the cores share (ASCII case, surrogates, digits,
// identifiers) and the block loop of the text conversions.

#include "common/blockcopy.h"
#include "common/textchars.h"

#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

using namespace korvex;

Q_DECLARE_METATYPE(std::u16string)

class TestTextChars : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("non-ASCII keeps its case") << std::u16string(u"\u00C4") << std::u16string(u"\u00E4") << false;
        QTest::newRow("empty") << std::u16string() << std::u16string() << true;
    }
    void caseFolding()
    {
        QFETCH(std::u16string, a);
        QFETCH(std::u16string, b);
        QFETCH(bool, equal);
        QCOMPARE(equalsIgnoringAsciiCase(a, b), equal);
        QCOMPARE(equalsIgnoringAsciiCase(b, a), equal);
    }

    void asciiLetters()
    {
        for (char16_t c = 0; c < 0x180; ++c) {
            const bool upper = c >= u'A' && c <= u'Z';
            const bool lower = c >= u'a' && c <= u'z';
            QCOMPARE(asciiLower(c), upper ? static_cast<char16_t>(c + 32) : c);
            QCOMPARE(asciiUpper(c), lower ? static_cast<char16_t>(c - 32) : c);
        }
    }

    void surrogates()
    {
        const std::u16string text = u"a\U0001F600b\xD83D" u"c\xDE00";
        // a, the pair, b, a lone high surrogate, c, a lone low surrogate
        QVERIFY(!startsSurrogatePair(text, 0));
        QVERIFY(startsSurrogatePair(text, 1));
        QVERIFY(!startsSurrogatePair(text, 2)); // the pair's second half
        QVERIFY(!startsSurrogatePair(text, 4)); // lone high surrogate before "c"
        QVERIFY(!startsSurrogatePair(text, 6)); // lone low surrogate at the end
        QVERIFY(!startsSurrogatePair(u"\xD83D", 0)); // cut off by the end
        QVERIFY(isHighSurrogate(0xD800) && isHighSurrogate(0xDBFF) && !isHighSurrogate(0xDC00));
        QVERIFY(isLowSurrogate(0xDC00) && isLowSurrogate(0xDFFF) && !isLowSurrogate(0xE000));
    }

    void digits()
    {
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
        for (unsigned v = 0; v < 16; ++v)
            QCOMPARE(hexDigitValue(upperHexDigit(v)), static_cast<int>(v));
    }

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
        QTest::newRow("negative") << qint64(-1) << 2 << "FFFFFFFFFFFFFFFF" << "-1";
    }
    void numberTexts()
    {
        QFETCH(qint64, value);
        QFETCH(int, minDigits);
        QFETCH(QString, hex);
        QFETCH(QString, decimal);
        QCOMPARE(QString::fromStdU16String(upperHexText(value, static_cast<std::size_t>(minDigits))), hex);
        QCOMPARE(QString::fromStdU16String(decimalText(value)), decimal);
    }

    void identifiers_data()
    {
        QTest::addColumn<std::u16string>("name");
        QTest::addColumn<std::u16string>("identifier");
        QTest::newRow("file name") << std::u16string(u"frame.bmp") << std::u16string(u"frame_bmp");
        QTest::newRow("blank") << std::u16string(u"my logo.bmp") << std::u16string(u"my_logo_bmp");
        QTest::newRow("leading digit") << std::u16string(u"2-arrows.bmp") << std::u16string(u"_2_arrows_bmp");
        QTest::newRow("already one") << std::u16string(u"Tiny_3x5") << std::u16string(u"Tiny_3x5");
        QTest::newRow("pair is one character") << std::u16string(u"a\U0001F600b") << std::u16string(u"a_b");
        QTest::newRow("lone surrogates each one") << std::u16string(u"a\xDE00\xD83D") << std::u16string(u"a__");
        QTest::newRow("non-ASCII letter") << std::u16string(u"\u00C4rger") << std::u16string(u"_rger");
        QTest::newRow("empty stays empty") << std::u16string() << std::u16string();
        QTest::newRow("only a digit") << std::u16string(u"7") << std::u16string(u"_7");
    }
    void identifiers()
    {
        QFETCH(std::u16string, name);
        QFETCH(std::u16string, identifier);
        QCOMPARE(identifierFrom(name), identifier);
    }

    // Every length around the block size: each element converted once, in
    // its place, and nothing written past the end.
    void blocksCoverEveryElement()
    {
        constexpr std::size_t kBlock = 8;
        for (std::size_t n = 0; n <= 3 * kBlock + 1; ++n) {
            std::vector<std::uint16_t> in(n);
            for (std::size_t i = 0; i < n; ++i)
                in[i] = static_cast<std::uint16_t>(1000 + i);
            std::vector<std::uint32_t> out(n + 1, 0xDEADBEEF);
            int blocks = 0;
            convertInBlocks<kBlock>(in.data(), n, out.data(), [&blocks](const std::uint16_t* from, std::uint32_t* to) {
                ++blocks;
                for (std::size_t k = 0; k < kBlock; ++k)
                    to[k] = from[k] * 2u + 1;
            });
            for (std::size_t i = 0; i < n; ++i)
                QCOMPARE(out[i], in[i] * 2u + 1);
            QCOMPARE(out[n], 0xDEADBEEFu);
            QCOMPARE(blocks, static_cast<int>((n + kBlock - 1) / kBlock));
        }
    }
};

QTEST_APPLESS_MAIN(TestTextChars)
#include "tst_textchars.moc"
