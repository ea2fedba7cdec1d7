// Round trips through show: what the bitmap and font conversions write,
// read back by show, gives exactly the picture loaded and the glyph pixels
// of the font source.

#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "show/pictureoutput.h"
#include "show/showdocument.h"
#include "show/tinydigits.h"
#include "tests/support/bytes.h"
#include "tests/support/referencepbm.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <string>
#include <vector>

using namespace korvex;

// Registering these three types lets the data tables carry them in columns and lets QFETCH read
// them back; addColumn and QFETCH both need them known to the meta-type system.
Q_DECLARE_METATYPE(korvex::LoadKind)
Q_DECLARE_METATYPE(korvex::ArrayForm)
Q_DECLARE_METATYPE(korvex::CompilerKind)

namespace {

const QString kBmp = QStringLiteral(KORVEX_TEST_DATA_DIR "/bmp/");
const QString kFonts = QStringLiteral(KORVEX_TEST_DATA_DIR "/fonts/");
// Font sources come from two folders; the fuzz seeds include the dialects and fixed-width tables
// that the test data lacks.
const QString kOwnFontSeeds = QStringLiteral(KORVEX_SOURCE_DIR "/fuzz/seeds/font/");

// The glyph pixels of one character of a font source, read straight from its
// data row: a variable-width row begins with the character's width.
struct SourceGlyph {
    int width = 0;
    std::vector<int> items;
};

// Reads one source line per character, starting at firstDataLine, and collects each hex item on it
// in order; it must run on the lines as recognised, before conversion rewrites them.
std::vector<SourceGlyph> sourceGlyphs(const LineList& lines, const FontTableInfo& info)
{
    // mikroC writes items as 0xNN, while mikroPascal and mikroBasic write $NN; the captured two
    // digits are parsed as base 16.
    const QRegularExpression item(info.dialect == CompilerKind::MikroC ? "0x([0-9A-Fa-f]{2})" : "\\$([0-9A-Fa-f]{2})");
    const QString comment = info.dialect == CompilerKind::MikroBasic ? "'" : "//";
    std::vector<SourceGlyph> glyphs;
    for (int k = 0; k < info.charCount; ++k) {
        QString row = QString::fromStdU16String(lines.line(static_cast<std::size_t>(info.firstDataLine + k)));
        // Everything from the comment marker on is cut, so hex digits in a trailing comment are
        // not taken for glyph bytes; with no marker, indexOf gives -1 and left(-1) keeps the whole
        // row.
        row = row.left(row.indexOf(comment));
        SourceGlyph g;
        for (auto m = item.globalMatch(row); m.hasNext();)
            g.items.push_back(m.next().captured(1).toInt(nullptr, 16));
        // In a variable-width table the first item is the width, not pixels, so it is moved out of
        // items; an empty row, or any row of a fixed-width table, gets the table width.
        if (!info.fixedWidth && !g.items.empty()) {
            g.width = g.items.front();
            g.items.erase(g.items.begin());
        } else {
            g.width = info.width;
        }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

// Glyph bytes are column by column, bytesPerColumn bytes each, with bit y%8 of byte y/8 for row y;
// pixels at or past the glyph's width, or past its bytes, count as blank.
bool sourceInk(const SourceGlyph& g, int x, int y, int bytesPerColumn)
{
    if (x >= g.width)
        return false;
    // For example, with height 10 there are 2 bytes a column, so x=1, y=9 reads bit 1 of item 3.
    const std::size_t at = static_cast<std::size_t>(x * bytesPerColumn + y / 8);
    return at < g.items.size() && ((g.items[at] >> (y % 8)) & 1) != 0;
}

struct ManifestRow {
    QString file;
    QStringList outcomes; // screen, area, icon
};

// A missing manifest gives an empty list, which the row-count check in the data function then
// rejects; lines with fewer than four tab-separated cells are dropped.
QList<ManifestRow> manifest()
{
    QFile f(kBmp + "manifest.tsv");
    QList<ManifestRow> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    f.readLine(); // the header
    while (!f.atEnd()) {
        const QStringList cells = QString::fromUtf8(f.readLine()).split('\t');
        if (cells.size() >= 4)
            rows.push_back({cells[0], {cells[1], cells[2], cells[3]}});
    }
    return rows;
}

const char* dialectName(CompilerKind d)
{
    // Any dialect other than Pascal or Basic is named "c" in row names.
    return d == CompilerKind::MikroPascal ? "pascal" : d == CompilerKind::MikroBasic ? "basic" : "c";
}

} // namespace

// Each test loads or recognises a source, converts it, reads the saved text back through
// readShowable and checks that the picture it shows matches the source pixel for pixel.
class TestShowRoundTrip : public QObject {
    Q_OBJECT

private slots:
    // Every bitmap fixture that loads, as every kind that accepts it, normal
    // and packed, in each dialect, inverted or not.
    void bitmapThenShow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<LoadKind>("kind");
        QTest::addColumn<ArrayForm>("form");
        QTest::addColumn<CompilerKind>("dialect");
        QTest::addColumn<bool>("invert");
        const QList<ManifestRow> rows = manifest();
        // Floors on the manifest size and on accepted cases keep a missing or truncated manifest
        // from passing with too few rows.
        QVERIFY(rows.size() > 40);
        int accepted = 0;
        for (const ManifestRow& row : rows) {
            const LoadKind kinds[] = {LoadKind::Screen, LoadKind::Area, LoadKind::Icon};
            const char* kindNames[] = {"screen", "area", "icon"};
            for (int k = 0; k < 3; ++k) {
                // The outcome cells are in the same screen, area, icon order as kinds, so index k
                // pairs each cell with its kind.
                if (row.outcomes[k] != "accept")
                    continue;
                ++accepted;
                for (const ArrayForm form : {ArrayForm::Normal, ArrayForm::Packed}) {
                    if (form == ArrayForm::Packed && kinds[k] == LoadKind::Icon)
                        continue; // icons are never packed
                    for (const CompilerKind d : {CompilerKind::MikroPascal, CompilerKind::MikroBasic, CompilerKind::MikroC})
                        for (const bool invert : {false, true})
                            QTest::addRow("%s/%s/%s/%s%s", qPrintable(row.file), kindNames[k],
                                          form == ArrayForm::Packed ? "packed" : "normal", dialectName(d),
                                          invert ? "/inverted" : "")
                                << row.file << kinds[k] << form << d << invert;
                }
            }
        }
        QVERIFY(accepted > 80);
    }

    void bitmapThenShow()
    {
        QFETCH(QString, file);
        QFETCH(LoadKind, kind);
        QFETCH(ArrayForm, form);
        QFETCH(CompilerKind, dialect);
        QFETCH(bool, invert);

        LoadResult load = loadPictureFile((kBmp + file).toStdU16String(), kind);
        QVERIFY(load.accepted());
        // Inverting before conversion also changes the expected PBM at the end, so the round trip
        // must keep the inversion too.
        if (invert)
            load.picture.invert();
        ByteBuffer bytes{};
        LineList text;
        const auto size = convertPicture(load.picture, kind, file.toStdU16String(), dialect, form, bytes, text);
        QVERIFY(size.has_value());

        // As the array text is saved: CR LF after every line.
        const ShowReading reading = readShowable(text.toBytes(FinalBreak::Always));
        QVERIFY2(reading.shown.has_value(), reading.message.c_str());
        QVERIFY(reading.shown->array.has_value());
        QCOMPARE(reading.shown->array->form, form);
        QCOMPARE(reading.shown->array->dialect, dialect);
        QCOMPARE(reading.shown->array->comment.kind, kind);
        // The item count read back must equal the size that convertPicture returned.
        QCOMPARE(reading.shown->array->itemCount, *size);
        // Comparing PBM bytes checks both the dimensions and every pixel at once.
        QCOMPARE(bytesOf(toPbm(reading.shown->picture)), pbmOf(load.picture));
    }

    // Every font source that converts (the test data and our own font
    // seeds, which add mikroPascal, mikroBasic and fixed-width tables), at
    // offsets 32 and 65: each cell of the sheet holds the character's code
    // and exactly the glyph pixels of the source row.
    void fontThenShow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("offset");
        QStringList paths;
        for (const QString& name : QDir(kFonts).entryList({"*.c", "*.h", "*.cpp"}, QDir::Files, QDir::Name))
            paths << kFonts + name;
        for (const QString& name : QDir(kOwnFontSeeds).entryList({"*.txt"}, QDir::Files, QDir::Name))
            paths << kOwnFontSeeds + name;
        int converting = 0;
        for (const QString& path : paths) {
            LineList lines;
            QVERIFY(lines.readFile(path.toStdU16String()));
            FontTableInfo info;
            if (recognizeFont(lines, info).outcome != RecognitionOutcome::Recognised)
                continue;
            for (const int offset : {32, 65}) {
                // convertFont rewrites the lines and info it is given, so each offset works on
                // fresh copies and the original recognition result is reused for the next offset.
                LineList converted = lines;
                FontTableInfo convertedInfo = info;
                if (convertFont(converted, convertedInfo, offset).outcome != ConversionOutcome::Converted)
                    continue;
                ++converting;
                QTest::addRow("%s/%d", qPrintable(QFileInfo(path).fileName()), offset) << path << offset;
            }
        }
        // The seven fixtures that recognition accepts and six of our seeds.
        QCOMPARE(converting, 2 * 13);
    }

    void fontThenShow()
    {
        QFETCH(QString, path);
        QFETCH(int, offset);
        LineList lines;
        QVERIFY(lines.readFile(path.toStdU16String()));
        FontTableInfo info;
        QCOMPARE(recognizeFont(lines, info).outcome, RecognitionOutcome::Recognised);
        // Taken before convertFont, because conversion rewrites the lines these glyphs are read
        // from.
        const std::vector<SourceGlyph> source = sourceGlyphs(lines, info);
        const ConversionResult conversion = convertFont(lines, info, offset);
        QCOMPARE(conversion.outcome, ConversionOutcome::Converted);

        // AsRead keeps the line endings as the file had them.
        const ShowReading reading = readShowable(lines.toBytes(FinalBreak::AsRead));
        QVERIFY2(reading.shown.has_value(), reading.message.c_str());
        const Shown& shown = *reading.shown;
        QVERIFY(shown.font.has_value() && shown.layout.has_value());
        const KorvexFontTable& font = *shown.font;
        const SheetLayout& layout = *shown.layout;
        QCOMPARE(font.fixedWidth, info.fixedWidth);
        QCOMPARE(font.height, info.height);
        QCOMPARE(font.firstCode, offset);
        QCOMPARE(font.glyphs.size(), source.size());
        // The sheet is at most kSheetColumns cells wide; a font with fewer characters gets one
        // column per character.
        QCOMPARE(layout.columns, std::min<int>(kSheetColumns, static_cast<int>(source.size())));

        const OneBitPicture& sheet = shown.picture;
        // Rounded up to whole bytes: height 8 gives 1 byte a column, height 10 gives 2.
        const int bytesPerColumn = (info.height + 7) / 8;
        int expectedInk = 0;
        for (std::size_t k = 0; k < source.size(); ++k) {
            const int code = offset + static_cast<int>(k);
            const int left = layout.cellLeft(k);
            const int top = layout.cellTop(k);
            QCOMPARE(font.glyphs[k].code, code);
            QCOMPARE(font.glyphs[k].width, source[k].width);
            // The code, in hexadecimal digits.
            for (int d = 0; d < layout.labelDigits; ++d) {
                // Digits run from most to least significant; with 2 label digits, code 65 (0x41)
                // gives 4 for d=0 (shift 4) and 1 for d=1 (shift 0).
                const int digit = (code >> (4 * (layout.labelDigits - 1 - d))) & 0xF;
                for (int y = 0; y < kTinyDigitHeight; ++y)
                    for (int x = 0; x < kTinyDigitWidth; ++x) {
                        const bool ink = tinyDigitInk(digit, x, y);
                        expectedInk += ink ? 1 : 0;
                        // Label digits sit at the top-left of the cell, each placed
                        // kTinyDigitWidth plus kTinyDigitSpacing to the right of the one before.
                        if (sheet.isInk(left + d * (kTinyDigitWidth + kTinyDigitSpacing) + x, top + y) != ink)
                            QFAIL(qPrintable(QString("label of code %1 differs at %2, %3").arg(code).arg(x).arg(y)));
                    }
            }
            // The glyph, cell by cell: nothing beyond the character's width.
            for (int y = 0; y < info.height; ++y)
                for (int x = 0; x < layout.cellWidth; ++x) {
                    const bool ink = sourceInk(source[k], x, y, bytesPerColumn);
                    expectedInk += ink ? 1 : 0;
                    // The glyph starts glyphTop rows below the cell top. Columns from the
                    // character's width up to cellWidth must be blank, since sourceInk returns
                    // false there.
                    if (sheet.isInk(left + x, top + layout.glyphTop + y) != ink)
                        QFAIL(qPrintable(QString("code %1 differs at %2, %3").arg(code).arg(x).arg(y)));
                }
            // A variable-width character's width, as a line under it.
            if (!info.fixedWidth) {
                for (int x = 0; x < layout.cellWidth; ++x)
                    QCOMPARE(sheet.isInk(left + x, top + layout.widthLineTop), x < source[k].width);
                // The width line adds one inked pixel per column of the character's width.
                expectedInk += source[k].width;
            }
        }
        // And no ink anywhere else.
        int ink = 0;
        // Adding up every pixel value of the sheet and matching it to the ink already checked
        // shows there is no stray ink outside labels, glyphs and width lines.
        for (int y = 0; y < sheet.height(); ++y)
            for (const std::uint8_t pixel : sheet.row(y))
                ink += pixel;
        QCOMPARE(ink, expectedInk);
    }
};

// Runs the tests with a core application, with no GUI application or windows.
QTEST_GUILESS_MAIN(TestShowRoundTrip)
#include "tst_showroundtrip.moc"
