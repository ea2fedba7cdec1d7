// Font tables made from fonts through FreeType: a BDF font made here, whose
// table must hold exactly its pixels, and DejaVu Sans Mono, whose table must
// hold exactly what FreeType draws.

#include "fontconv/typeface.h"

#include "tests/support/bdffont.h"
#include "tests/support/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QRegularExpression>
#include <QTest>

#include <set>
#include <utility>

using namespace korvex;

Q_DECLARE_METATYPE(korvex::TypefaceWidth)
Q_DECLARE_METATYPE(korvex::Dialect)
Q_DECLARE_METATYPE(korvex::TypefaceFailure)

namespace {

// ---- Reading the table back, independently of the code under test ----

struct Table {
    QList<int> bytes;
    QStringList rows; // the table's rows, comments included
};

// Every item of the rows between the declaration and the closing line,
// comments left out.
Table tableOf(const LineList& lines, Dialect dialect)
{
    Table table;
    const QString comment = dialect == Dialect::MikroBasic ? "'" : "//";
    static const QRegularExpression item("(?:0x|\\$)([0-9A-F]{2})\\b");
    bool inTable = false;
    for (const std::u16string& l : lines.lines()) {
        const QString line = QString::fromStdU16String(l);
        if (!inTable) {
            inTable = line.startsWith("const ");
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed == ");" || trimmed == ")" || trimmed == "};")
            break;
        table.rows << line;
        const QString data = line.left(line.indexOf(comment) < 0 ? line.size() : line.indexOf(comment));
        for (const auto& m : item.globalMatch(data))
            table.bytes << m.captured(1).toInt(nullptr, 16);
    }
    return table;
}

// One character of a Korvex font table: its width and its ink.
struct Glyph {
    int width = 0;
    std::set<std::pair<int, int>> ink; // (column, row)
};

struct Decoded {
    bool fixedWidth = false;
    int first = 32;
    int height = 0;
    QList<Glyph> glyphs;
};

Decoded decode(const QList<int>& b)
{
    Decoded d;
    const int type = b.value(0);
    d.fixedWidth = (type & 0x07) == 1;
    const int count = b.value(1);
    const int width = b.value(2);
    d.height = b.value(3);
    int at = 4;
    if (type & 0x08) {
        d.first = b.value(5);
        at = 6;
    }
    const int bytesPerColumn = (d.height + 7) / 8;
    for (int k = 0; k < count; ++k) {
        Glyph g;
        int record = 0;
        if (d.fixedWidth) {
            g.width = width;
            record = at + k * width * bytesPerColumn;
        } else {
            const int offset = b.value(at + 2 * k) | (b.value(at + 2 * k + 1) << 8);
            g.width = b.value(at + offset);
            record = at + offset + 1;
        }
        for (int x = 0; x < g.width; ++x)
            for (int y = 0; y < d.height; ++y)
                if (b.value(record + x * bytesPerColumn + y / 8) & (1 << (y % 8)))
                    g.ink.insert({x, y});
        d.glyphs << g;
    }
    return d;
}

const QString kDejaVuSansMono = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// ---- FreeType's own drawing, for the reference ----

class ReferenceFont {
public:
    ReferenceFont(const QByteArray& bytes, int pixels) : bytes_(bytes)
    {
        ok_ = FT_Init_FreeType(&library_) == 0
            && FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.constData()), bytes_.size(), 0,
                                  &face_)
                == 0;
        if (!ok_)
            return;
        if (FT_IS_SCALABLE(face_)) {
            FT_Size_RequestRec request{};
            request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
            request.height = pixels * 64;
            ok_ = FT_Request_Size(face_, &request) == 0;
            return;
        }
        ok_ = false;
        for (int i = 0; i < face_->num_fixed_sizes; ++i)
            if (face_->available_sizes[i].height == pixels)
                ok_ = FT_Select_Size(face_, i) == 0;
    }
    ~ReferenceFont()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    bool has(int code) const { return FT_Get_Char_Index(face_, FT_ULong(code)) != 0; }

    // The ink of the character, hinted for one bit and drawn with coverage:
    // (column, row) from the origin on the baseline, rows counted down.
    std::set<std::pair<int, int>> ink(int code, int threshold, int* advance) const
    {
        std::set<std::pair<int, int>> ink;
        if (FT_Load_Char(face_, FT_ULong(code), FT_LOAD_TARGET_MONO) != 0
            || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return ink;
        const FT_GlyphSlot slot = face_->glyph;
        *advance = int((slot->advance.x + 32) >> 6);
        const bool mono = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
            const unsigned char* row = slot->bitmap.buffer + y * unsigned(slot->bitmap.pitch);
            for (unsigned x = 0; x < slot->bitmap.width; ++x)
                if (mono ? (row[x / 8] & (0x80 >> (x % 8))) != 0 : row[x] >= threshold)
                    ink.insert({slot->bitmap_left + int(x), int(y) - slot->bitmap_top});
        }
        return ink;
    }

private:
    QByteArray bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

std::set<std::pair<int, int>> shifted(const std::set<std::pair<int, int>>& ink, int dx, int dy)
{
    std::set<std::pair<int, int>> out;
    for (const auto& [x, y] : ink)
        out.insert({x + dx, y + dy});
    return out;
}

QString picture(const std::set<std::pair<int, int>>& ink, int width, int height)
{
    QString out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out += ink.count({x, y}) ? '#' : '.';
        out += '\n';
    }
    return out;
}

} // namespace

class TestTypeface : public QObject {
    Q_OBJECT

private slots:
    // The table of a BDF font holds its pixels, byte for byte.
    void bitmapFontPixelForPixel_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<TypefaceWidth>("width");
        QTest::addColumn<Dialect>("dialect");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QList<int>>("missing");

        const QByteArray tiny = bdfFont(6, 2, kTiny);
        QTest::newRow("variable width, from the space")
            << tiny << 8 << 32 << 35 << TypefaceWidth::FontDefault << Dialect::MikroPascal
            << QList<int>{0x82, 0x04, 0x00, 0x08,                         // header
                          0x08, 0x00, 0x0B, 0x00, 0x0E, 0x00, 0x13, 0x00, // offsets 8, 11, 14, 19
                          0x02, 0x00, 0x00,                               // space
                          0x02, 0x2F, 0x00,                               // !
                          0x04, 0x03, 0x00, 0x03, 0x00,                   // "
                          0x03, 0x98, 0xA4, 0x78}                         // # reaching below the baseline
            << QList<int>{};
        QTest::newRow("fixed width, mikroC")
            << tiny << 8 << 32 << 35 << TypefaceWidth::Fixed << Dialect::MikroC
            << QList<int>{0x81, 0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x2F, 0x00, 0x00, 0x00,
                          0x03, 0x00, 0x03, 0x00, 0x98, 0xA4, 0x78, 0x00}
            << QList<int>{};
        QTest::newRow("offset 33, a missing character, mikroBasic")
            << tiny << 8 << 33 << 36 << TypefaceWidth::Variable << Dialect::MikroBasic
            << QList<int>{0x8A, 0x04, 0x00, 0x08, 0x06, 0x21,                 // header with the offset pair
                          0x08, 0x00, 0x0B, 0x00, 0x10, 0x00, 0x14, 0x00,     // offsets 8, 11, 16, 20
                          0x02, 0x2F, 0x00, 0x04, 0x03, 0x00, 0x03, 0x00,     // ! and "
                          0x03, 0x98, 0xA4, 0x78, 0x02, 0x00, 0x00}           // # and $, empty, as wide as the space
            << QList<int>{36};
        const QByteArray mono = bdfFont(6, 2, kTiny, true, 4);
        QTest::newRow("a monospaced font is fixed-width by default")
            << mono << 8 << 32 << 35 << TypefaceWidth::FontDefault << Dialect::MikroPascal
            << QList<int>{0x81, 0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x2F, 0x00, 0x00, 0x00,
                          0x03, 0x00, 0x03, 0x00, 0x98, 0xA4, 0x78, 0x00}
            << QList<int>{};
        QTest::newRow("a monospaced font asked for variable width")
            << mono << 8 << 34 << 35 << TypefaceWidth::Variable << Dialect::MikroPascal
            << QList<int>{0x8A, 0x02, 0x00, 0x08, 0x06, 0x22, 0x04, 0x00, 0x09, 0x00,
                          0x04, 0x03, 0x00, 0x03, 0x00, 0x04, 0x98, 0xA4, 0x78, 0x00}
            << QList<int>{};
        QTest::newRow("two bytes a column")
            << bdfFont(8, 2, kTall) << 10 << 73 << 73 << TypefaceWidth::FontDefault << Dialect::MikroC
            << QList<int>{0x8A, 0x01, 0x00, 0x0A, 0x06, 0x49, 0x02, 0x00, 0x02, 0xFF, 0x03, 0x00, 0x02}
            << QList<int>{};
    }

    void bitmapFontPixelForPixel()
    {
        QFETCH(QByteArray, font);
        QFETCH(int, pixels);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(TypefaceWidth, width);
        QFETCH(Dialect, dialect);
        QFETCH(QList<int>, expected);
        QFETCH(QList<int>, missing);

        TypefaceRequest request;
        request.pixels = pixels;
        request.first = first;
        request.last = last;
        request.width = width;
        request.dialect = dialect;
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        const Table read = tableOf(table.lines, dialect);
        QCOMPARE(read.bytes, expected);
        QCOMPARE(table.tableSize, expected.size());
        QCOMPARE(QList<std::uint32_t>(table.missing.begin(), table.missing.end()),
                 QList<std::uint32_t>(missing.begin(), missing.end()));
        QVERIFY(table.cut.empty());
        // One comment row for each character.
        int commented = 0;
        for (const QString& row : read.rows)
            commented += row.contains(" Code for char ") ? 1 : 0;
        QCOMPARE(commented, last - first + 1);
    }

    // The whole text, as the font converter writes a converted source.
    void writesTheConvertedSource()
    {
        const QByteArray font = bdfFont(6, 2, kTiny);
        TypefaceRequest request;
        request.pixels = 8;
        request.first = 33;
        request.last = 35;
        request.name = "My Tiny";
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QStringList text;
        for (const std::u16string& l : table.lines.lines())
            text << QString::fromStdU16String(l);
        const QStringList expected = {
            "//WARNING: This font requires Korvex library",
            "//         and cannot be used with mE's GLCD libs.",
            "",
            "//Drawn by korvex-convert typeface from Tiny Regular, 8 pixels high",
            "",
            "//GLCD FontName : My Tiny",
            "//GLCD FontSize : 4 x 8",
            "",
            "const My_Tiny: array[24] of byte = (",
            "        $8A, $03, $00, $08, $06, $21,",
            "        $06, $00, //   1",
            "        $09, $00, //   2",
            "        $0E, $00, //   3",
            "        $02, $2F, $00,            // Code for char !",
            "        $04, $03, $00, $03, $00,  // Code for char \"",
            "        $03, $98, $A4, $78        // Code for char #",
            "        );",
        };
        QCOMPARE(text, expected);
    }

    // Every glyph of the table is FreeType's drawing of it at the threshold
    // (a bitmap font's own pixels), all on one baseline, each with its origin
    // at the cell's left edge where its ink allows.
    void tablesHoldWhatFreeTypeDraws_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("fixedWidth");

        QTest::newRow("DejaVu Sans Mono, 8 pixels") << kDejaVuSansMono << 8 << 128 << true;
        QTest::newRow("DejaVu Sans Mono, 12 pixels") << kDejaVuSansMono << 12 << 128 << true;
        QTest::newRow("DejaVu Sans Mono, 16 pixels") << kDejaVuSansMono << 16 << 128 << true;
        QTest::newRow("DejaVu Sans Mono, 16 pixels, threshold 60") << kDejaVuSansMono << 16 << 60 << true;
        QTest::newRow("DejaVu Sans, 12 pixels, variable width") << kDejaVuSans << 12 << 128 << false;
        // Bitmap fonts of xfonts-base, where the machine has them.
        QTest::newRow("6x13, PCF") << QString("/usr/share/fonts/X11/misc/6x13.pcf.gz") << 13 << 128 << true;
        QTest::newRow("5x7, PCF") << QString("/usr/share/fonts/X11/misc/5x7.pcf.gz") << 7 << 128 << true;
    }

    void tablesHoldWhatFreeTypeDraws()
    {
        QFETCH(QString, path);
        QFETCH(int, pixels);
        QFETCH(int, threshold);
        QFETCH(bool, fixedWidth);
        const QByteArray font = readAll(path);
        if (font.isEmpty())
            QSKIP(qPrintable(path + " is not installed"));

        TypefaceRequest request;
        request.pixels = pixels;
        request.threshold = threshold;
        request.dialect = Dialect::MikroC;
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QCOMPARE(table.fixedWidth, fixedWidth);
        QVERIFY(table.cut.empty());
        const Decoded decoded = decode(tableOf(table.lines, Dialect::MikroC).bytes);
        QCOMPARE(decoded.height, pixels);
        QCOMPARE(decoded.first, 32);
        QCOMPARE(decoded.glyphs.size(), 96);

        const ReferenceFont reference(font, pixels);
        QVERIFY(reference.ok());
        std::optional<int> baseline;
        for (int k = 0; k < decoded.glyphs.size(); ++k) {
            const int code = 32 + k;
            const Glyph& glyph = decoded.glyphs[k];
            if (!reference.has(code)) {
                QVERIFY2(glyph.ink.empty(), qPrintable(QString("character %1").arg(code)));
                continue;
            }
            int advance = 0;
            const auto ink = reference.ink(code, threshold, &advance);
            QVERIFY2(glyph.width >= advance, qPrintable(QString("character %1").arg(code)));
            if (ink.empty()) {
                QVERIFY2(glyph.ink.empty(), qPrintable(QString("character %1").arg(code)));
                continue;
            }
            QVERIFY2(!glyph.ink.empty(), qPrintable(QString("character %1 has no ink").arg(code)));
            // Where the reference's first ink pixel landed gives the shift.
            const int dx = glyph.ink.begin()->first - ink.begin()->first;
            const int dy = glyph.ink.begin()->second - ink.begin()->second;
            if (!baseline)
                baseline = dy;
            QVERIFY2(dy == *baseline, qPrintable(QString("character %1 is off the baseline").arg(code)));
            // The cell takes the advance, or the ink's width where that is
            // more; the origin stays on its first column unless the ink
            // would leave the cell, and then moves no further than needed.
            const int inkLeft = ink.begin()->first;
            const int inkRight = ink.rbegin()->first;
            if (!fixedWidth)
                QCOMPARE(glyph.width, std::max(advance, inkRight - inkLeft + 1));
            QVERIFY2(dx == std::clamp(0, -inkLeft, glyph.width - 1 - inkRight),
                     qPrintable(QString("character %1 is off its origin").arg(code)));
            const auto expected = shifted(ink, dx, dy);
            QVERIFY2(glyph.ink == expected,
                     qPrintable(QString("character %1\ntable:\n%2FreeType:\n%3")
                                    .arg(code)
                                    .arg(picture(glyph.ink, glyph.width, pixels), picture(expected, glyph.width, pixels))));
        }
        QVERIFY(baseline.has_value());
    }

    // A monospaced font's cells are as wide as its advance, unless its
    // hinting makes some glyph wider (DejaVu Sans Mono at 8 pixels: 5).
    void monospacedCellsTakeTheAdvance()
    {
        const QByteArray font = readAll(kDejaVuSansMono);
        if (font.isEmpty())
            QSKIP("Debian's fonts-dejavu-core is not installed");
        for (const int pixels : {12, 16, 24}) {
            TypefaceRequest request;
            request.pixels = pixels;
            const TypefaceTable table = makeTypeface(viewOf(font), request);
            QCOMPARE(table.failure, TypefaceFailure::None);
            const ReferenceFont reference(font, pixels);
            int advance = 0;
            reference.ink('M', 128, &advance);
            QCOMPARE(table.width, advance);
            QCOMPARE(table.missing, std::vector<std::uint32_t>{127}); // DejaVu has no DEL
        }
    }

    void refusesWhatNoTableCanHold_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<TypefaceFailure>("failure");
        QTest::addColumn<QString>("message");

        const QByteArray tiny = bdfFont(6, 2, kTiny);
        const QByteArray notAFont = "//WARNING: This Font Require X-GLCD Lib.\r\nconst unsigned short F[] = {\r\n";
        QList<Picture> wide = kTiny;
        wide << Picture{36, {QString(300, '#'), QString(300, '.'), QString(300, '.'), QString(300, '.'),
                             QString(300, '.'), QString(300, '.'), QString(300, '.'), QString(300, '.')}};
        const QByteArray wideFont = bdfFont(6, 2, wide);

        QTest::newRow("no font") << notAFont << 8 << 32 << 127 << TypefaceFailure::NotAFont
                                 << "not a font that FreeType can read";
        QTest::newRow("no bytes") << QByteArray() << 8 << 32 << 127 << TypefaceFailure::NotAFont
                                  << "not a font that FreeType can read";
        QTest::newRow("a size the bitmap font lacks")
            << bdfFont(6, 2, kTiny) << 9 << 32 << 35 << TypefaceFailure::NoSuchSize
            << "the bitmap font has no 9 pixel size; its sizes are 8";
        QTest::newRow("size 0") << tiny << 0 << 32 << 35 << TypefaceFailure::SizeOutOfRange
                                << "no table can be 0 pixels high: the height must be 1 to 255";
        QTest::newRow("size 256") << tiny << 256 << 32 << 35 << TypefaceFailure::SizeOutOfRange
                                  << "no table can be 256 pixels high: the height must be 1 to 255";
        QTest::newRow("empty range") << tiny << 8 << 40 << 39 << TypefaceFailure::EmptyRange
                                     << "the range 40-39 is empty";
        QTest::newRow("257 characters") << tiny << 8 << 32 << 288 << TypefaceFailure::TooManyChars
                                        << "the range 32-288 holds more than 256 characters";
        QTest::newRow("first below the space") << tiny << 8 << 31 << 40 << TypefaceFailure::FirstOutOfRange
                                               << "the first character must be 32 to 128, the table's offset, not 31";
        QTest::newRow("first above 128") << tiny << 8 << 129 << 140 << TypefaceFailure::FirstOutOfRange
                                         << "the first character must be 32 to 128, the table's offset, not 129";
        QTest::newRow("a glyph 300 pixels wide")
            << wideFont << 8 << 32 << 36 << TypefaceFailure::GlyphTooWide
            << "character 36 '$', 300 pixels: a table's characters are at most 255 pixels wide";
    }

    void refusesWhatNoTableCanHold()
    {
        QFETCH(QByteArray, font);
        QFETCH(int, pixels);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(TypefaceFailure, failure);
        QFETCH(QString, message);
        TypefaceRequest request;
        request.pixels = pixels;
        request.first = first;
        request.last = last;
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, failure);
        QCOMPARE(QString::fromStdString(typefaceFailureText(table.failure, table.detail)), message);
        QVERIFY(table.lines.empty());
    }

    // A BDF glyph with a box but no pixels (found by fuzz_typeface) is an
    // empty cell of its advance.
    void takesAGlyphWithoutPixels()
    {
        QByteArray font = bdfFont(6, 2, kTiny);
        const QByteArray pixels = "BITMAP\n80\n80\n80\n80\n00\n80\n";
        QVERIFY(font.contains(pixels));
        font.replace(pixels, "");
        TypefaceRequest request;
        request.pixels = 8;
        request.first = 33;
        request.last = 34;
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QCOMPARE(tableOf(table.lines, Dialect::MikroPascal).bytes,
                 (QList<int>{0x8A, 0x02, 0x00, 0x08, 0x06, 0x21, 0x04, 0x00, 0x07, 0x00, 0x02, 0x00, 0x00, 0x04, 0x03,
                             0x00, 0x03, 0x00}));
    }

    // 256 characters is the most; the range may end past 255.
    void takesTheLongestRange()
    {
        TypefaceRequest request;
        request.pixels = 8;
        request.first = 128;
        request.last = 383;
        const TypefaceTable table = makeTypeface(viewOf(bdfFont(6, 2, kTiny)), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QCOMPARE(table.missing.size(), std::size_t(256));
        QCOMPARE(QString::fromStdString(codeList(table.missing)), QString("128-383"));
    }

    void listsTheSizes()
    {
        const TypefaceSizes bitmap = typefaceSizes(viewOf(bdfFont(8, 2, kTall)));
        QCOMPARE(bitmap.failure, TypefaceFailure::None);
        QVERIFY(!bitmap.scalable);
        QCOMPARE(bitmap.heights, std::vector<int>{10});
        const QByteArray dejaVu = readAll(kDejaVuSans);
        if (!dejaVu.isEmpty()) {
            const TypefaceSizes scalable = typefaceSizes(viewOf(dejaVu));
            QVERIFY(scalable.scalable);
            QVERIFY(scalable.heights.empty());
        }
        QCOMPARE(typefaceSizes("no font at all").failure, TypefaceFailure::NotAFont);
    }

    void writesCodeLists_data()
    {
        QTest::addColumn<QList<std::uint32_t>>("codes");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<std::uint32_t>{} << "";
        QTest::newRow("one") << QList<std::uint32_t>{127} << "127";
        QTest::newRow("runs and singles") << QList<std::uint32_t>{33, 34, 35, 40, 127, 128} << "33-35, 40, 127-128";
    }

    void writesCodeLists()
    {
        QFETCH(QList<std::uint32_t>, codes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(codeList(std::vector<std::uint32_t>(codes.begin(), codes.end()))), text);
    }
};

QTEST_APPLESS_MAIN(TestTypeface)
#include "tst_typeface.moc"
