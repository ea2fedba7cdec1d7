// Inputs that the fuzz targets (fuzz/) found, replayed against the promise
// they broke, so that each finding stays fixed. The fuzz targets' own
// promises are written out here again: a found input must keep them.

#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"

#include <QTest>

#include <string>

using namespace korvex;

namespace {

// The font target's promise for one file that is recognised: whatever the
// conversion's outcome, what the save writes reads back as the same lines
// (and saving that again gives the same bytes). Gives the lines after the
// conversion.
LineList convertAndReread(const std::string& file, int offset)
{
    LineList lines;
    lines.readBytes(file);
    FontTableInfo info;
    const RecognitionResult recognition = recognizeFont(lines, info);
    if (recognition.outcome != RecognitionOutcome::Recognised) {
        QTest::qFail("not recognised", __FILE__, __LINE__);
        return lines;
    }
    convertFont(lines, info, offset);
    const std::string written = lines.toBytes(FinalBreak::AsRead);
    LineList back;
    back.readBytes(written);
    if (back.lines() != lines.lines())
        QTest::qFail("the written file reads back as other lines", __FILE__, __LINE__);
    if (back.toBytes(FinalBreak::AsRead) != written)
        QTest::qFail("saving the file read back gives other bytes", __FILE__, __LINE__);
    return lines;
}

bool hasSurrogate(const std::u16string& text)
{
    for (const char16_t c : text)
        if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    return false;
}

// A UTF-8 font source, mikroPascal, variable width 3 x 8, with the rows given.
std::string utf8Font(const std::string& rows)
{
    return "\xEF\xBB\xBF\r\n//WARNING: This Font Require X-GLCD Lib.\r\n//         You can not use it with MikroE GLCD Lib.\r\n"
           "\r\n//GLCD FontName : Tiny3x8\r\n//GLCD FontSize : 3 x 8\r\n\r\nconst Tiny3x8 : array[8] of byte = (\r\n"
        + rows + "        );\r\n";
}

const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 code units

} // namespace

class TestFuzzFindings : public QObject {
    Q_OBJECT

private slots:
    // fuzz_font: cutting a variable-width row blanks a fixed number of code
    // units from each cut item on, and left half of a character outside the
    // basic plane when the blanks ended inside it (or when the comma of the
    // last row was half of one). Such a half character cannot be written as
    // UTF-8: the file read back held three other characters in its place.
    void noHalfCharacterAfterCutting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("offset");

        // As the fuzzer found it (its last byte picked offset 93); the second
        // row holds no item, so the conversion stops there after cutting the
        // first one.
        QTest::newRow("found by fuzz_font")
            << QByteArray("\xef\xbb\xbf//WARNING: This Font Require X-GLCD Lib.\rFontName\rFontSize: 3 x 8\rconst[8]\r"
                          "$01 $7E,$09, $7\xf0\xf0\xf0\xad\xb1\xb6\n\xff")
            << 93;
        QTest::newRow("blanks end inside a character")
            << QByteArray::fromStdString(utf8Font("        $03, $7E, $09, $7E,  // Code for char A\r\n"
                                                  "        $01, $7F, $49," + kEmoji + "$00   // Code for char B\r\n"))
            << 32;
        QTest::newRow("the last row's comma is half a character")
            << QByteArray::fromStdString(utf8Font("        $03, $7E, $09, $7E,  // Code for char A\r\n"
                                                  "        $01, $7F" + kEmoji + "$49, $00   // Code for char B\r\n"))
            << 65;
    }

    void noHalfCharacterAfterCutting()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, offset);
        const LineList converted = convertAndReread(file.toStdString(), offset);
        if (QTest::currentTestFailed())
            return;
        // The well-formed sources hold their one character outside the basic
        // plane only where the rows are cut: it goes whole.
        if (file.startsWith("\xEF\xBB\xBF\r\n")) {
            for (const auto& line : converted.lines())
                QVERIFY(!hasSurrogate(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "tst_fuzz_findings.moc"
