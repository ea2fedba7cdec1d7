// Font tables made from fonts through FreeType: a BDF font made here, whose
// table must hold exactly its pixels, and the fonts of the machine, whose
// tables must hold exactly what FreeType draws.

#include "fontconv/fonttablereader.h"
#include "fontconv/typeface.h"
#include "fontconv/typefacejob.h"

#include "tests/support/bdffont.h"
#include "tests/support/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

using namespace korvex;

Q_DECLARE_METATYPE(korvex::TypefaceWidth)
Q_DECLARE_METATYPE(korvex::Dialect)
Q_DECLARE_METATYPE(korvex::TypefaceFailure)
Q_DECLARE_METATYPE(korvex::CodePage)
Q_DECLARE_METATYPE(std::optional<int>)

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

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QString kNotTaken = QStringLiteral(
    "not a font of a kind that typeface reads: TrueType (.ttf), OpenType (.otf), the first face of a TrueType or "
    "OpenType collection (.ttc), BDF (.bdf), PCF (.pcf, .pcf.gz) and Windows font (.fon, .fnt)");
const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
const QString kDejaVuSansMono = kDejaVu + "DejaVuSansMono.ttf";
const QString kDejaVuSans = kDejaVu + "DejaVuSans.ttf";
const QString kTerminus = QStringLiteral("/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf");

std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// ---- FreeType's own drawing, for the reference ----

// A font as FreeType draws it, set up as the table's rules say: a scalable
// font at round(height x units per em / (hhea ascender - hhea descender))
// pixels per em as a nominal size (which takes a bitmap strike of that size),
// a bitmap font at its strike of that height.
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
            const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
            ok_ = hhea != nullptr;
            if (!ok_)
                return;
            const double extent = hhea->Ascender - hhea->Descender;
            ppem_ = int(std::lround(pixels * double(face_->units_per_EM) / extent));
            ascent_ = int(std::lround(pixels * hhea->Ascender / extent));
            ok_ = FT_Set_Pixel_Sizes(face_, 0, FT_UInt(ppem_)) == 0;
            return;
        }
        ok_ = false;
        for (int i = 0; i < face_->num_fixed_sizes; ++i)
            if (face_->available_sizes[i].height == pixels)
                ok_ = FT_Select_Size(face_, i) == 0;
        ascent_ = int((face_->size->metrics.ascender + 32) >> 6);
    }
    ~ReferenceFont()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    int pixelsPerEm() const { return ppem_; }
    int ascent() const { return ascent_; } // rows above the baseline
    bool has(int code) const { return FT_Get_Char_Index(face_, FT_ULong(code)) != 0; }

    struct Drawing {
        std::set<std::pair<int, int>> ink; // (column, row) from the origin on the baseline, rows counted down
        int advance = 0;
        bool fromStrike = false; // the glyph came from a bitmap strike
    };

    // The character in one bit per pixel (FreeType's monochrome rendering),
    // or hinted for one bit and drawn with coverage, ink from threshold on.
    Drawing draw(int code, std::optional<int> threshold = {}) const
    {
        Drawing d;
        if (FT_Load_Char(face_, FT_ULong(code), FT_LOAD_TARGET_MONO) != 0)
            return d;
        const FT_GlyphSlot slot = face_->glyph;
        d.fromStrike = slot->format == FT_GLYPH_FORMAT_BITMAP;
        if (FT_Render_Glyph(slot, threshold ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
            return d;
        d.advance = int((slot->advance.x + 32) >> 6);
        const bool mono = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
            const unsigned char* row = slot->bitmap.buffer + y * unsigned(slot->bitmap.pitch);
            for (unsigned x = 0; x < slot->bitmap.width; ++x)
                if (mono ? (row[x / 8] & (0x80 >> (x % 8))) != 0 : row[x] >= threshold.value_or(128))
                    d.ink.insert({slot->bitmap_left + int(x), int(y) - slot->bitmap_top});
        }
        return d;
    }

private:
    QByteArray bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
    int ppem_ = 0;
    int ascent_ = 0;
};

// The table's glyphs, read back by the font table reader.
KorvexFontTable readBack(const LineList& lines, Dialect dialect)
{
    const QList<int> items = tableOf(lines, dialect).bytes;
    const std::vector<std::uint8_t> bytes(items.begin(), items.end());
    const FontTableReading reading = readFontTable(bytes);
    return reading.table.value_or(KorvexFontTable{});
}

// A glyph's ink as (column, row) pairs.
std::set<std::pair<int, int>> inkOf(const FontGlyph& glyph, const KorvexFontTable& table)
{
    std::set<std::pair<int, int>> ink;
    for (int x = 0; x < glyph.width; ++x)
        for (int y = 0; y < table.height; ++y)
            if (glyph.isInk(x, y, table.bytesPerColumn))
                ink.insert({x, y});
    return ink;
}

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
        QCOMPARE(QList<std::uint32_t>(table.warnings.missing.begin(), table.warnings.missing.end()),
                 QList<std::uint32_t>(missing.begin(), missing.end()));
        QVERIFY(table.warnings.cut.empty());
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

    // Every glyph of the table, cut to its ink, is FreeType's own drawing of
    // it (monochrome by default, a bitmap strike where the font has one at
    // the size, a bitmap font's own pixels), all on one baseline, each with
    // its origin at the cell's left edge where its ink allows.
    void tablesHoldWhatFreeTypeDraws_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<std::optional<int>>("threshold");
        QTest::addColumn<bool>("fromStrike"); // every glyph comes from a bitmap strike

        const std::pair<const char*, QString> fonts[] = {
            {"DejaVu Sans", kDejaVu + "DejaVuSans.ttf"},
            {"DejaVu Sans Mono", kDejaVu + "DejaVuSansMono.ttf"},
            {"DejaVu Serif", kDejaVu + "DejaVuSerif.ttf"},
            {"Liberation Sans", kLiberation + "LiberationSans-Regular.ttf"},
            {"Liberation Serif", kLiberation + "LiberationSerif-Regular.ttf"},
            {"Liberation Mono", kLiberation + "LiberationMono-Regular.ttf"},
            {"Noto Mono", QString("/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf")},
            {"Terminus TTF", kTerminus},
        };
        for (const auto& [name, path] : fonts)
            for (const int pixels : {8, 10, 12, 16}) {
                const bool strike = path == kTerminus && pixels >= 12; // its strikes: 12, 14, 16, ...
                QTest::addRow("%s, %d pixels", name, pixels) << path << pixels << std::optional<int>() << strike;
            }
        // Grey coverage on request.
        QTest::newRow("DejaVu Sans Mono, 16 pixels, threshold 60")
            << kDejaVuSansMono << 16 << std::optional<int>(60) << false;
        QTest::newRow("Liberation Sans, 12 pixels, threshold 128")
            << kLiberation + "LiberationSans-Regular.ttf" << 12 << std::optional<int>(128) << false;
        // Bitmap fonts of xfonts-base.
        QTest::newRow("6x13, PCF") << QString("/usr/share/fonts/X11/misc/6x13.pcf.gz") << 13 << std::optional<int>()
                                   << true;
        QTest::newRow("5x7, PCF") << QString("/usr/share/fonts/X11/misc/5x7.pcf.gz") << 7 << std::optional<int>()
                                  << true;
    }

    void tablesHoldWhatFreeTypeDraws()
    {
        QFETCH(QString, path);
        QFETCH(int, pixels);
        QFETCH(std::optional<int>, threshold);
        QFETCH(bool, fromStrike);
        const QByteArray font = readIfInstalled(path);
        if (font.isEmpty())
            QSKIP(qPrintable(path + " is not installed"));

        TypefaceRequest request;
        request.pixels = pixels;
        request.threshold = threshold;
        request.dialect = Dialect::MikroC;
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QVERIFY(table.warnings.cut.empty());
        const KorvexFontTable read = readBack(table.lines, Dialect::MikroC);
        QCOMPARE(read.height, pixels);
        QCOMPARE(read.firstCode, 32);
        QCOMPARE(read.glyphs.size(), std::size_t(96));

        const ReferenceFont reference(font, pixels);
        QVERIFY(reference.ok());
        // Where the first glyph with ink lands gives the baseline; every other
        // glyph stands on the same one.
        std::optional<int> baseline;
        int above = 0; // the reference's rows of ink above and below the baseline
        int below = 0;
        QList<int> inkless;
        for (std::size_t k = 0; k < read.glyphs.size(); ++k) {
            const int code = 32 + int(k);
            const QString name = QString("character %1 '%2'").arg(code).arg(QChar(code));
            const FontGlyph& glyph = read.glyphs[k];
            const auto ink = inkOf(glyph, read);
            if (!reference.has(code)) {
                QVERIFY2(ink.empty(), qPrintable(name));
                continue;
            }
            const ReferenceFont::Drawing drawn = reference.draw(code, threshold);
            QVERIFY2(glyph.width >= drawn.advance, qPrintable(name));
            if (code != 32 && drawn.ink.size() > 0)
                QVERIFY2(drawn.fromStrike == fromStrike, qPrintable(name + " is not from the bitmap strike"));
            if (drawn.ink.empty()) {
                QVERIFY2(ink.empty(), qPrintable(name));
                if (code != 32)
                    inkless << code;
                continue;
            }
            QVERIFY2(!ink.empty(), qPrintable(name + " has no ink"));
            int inkLeft = INT_MAX, inkRight = INT_MIN;
            for (const auto& [x, y] : drawn.ink) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                above = std::max(above, -y);
                below = std::max(below, y + 1);
            }
            // Where the reference's first ink pixel landed gives the shift.
            const int dx = ink.begin()->first - drawn.ink.begin()->first;
            const int dy = ink.begin()->second - drawn.ink.begin()->second;
            if (!baseline)
                baseline = dy;
            QVERIFY2(dy == *baseline, qPrintable(name + " is off the baseline"));
            // The cell takes the advance, or the ink's width where that is
            // more; the origin stays on its first column unless the ink
            // would leave the cell, and then moves no further than needed.
            if (!read.fixedWidth)
                QCOMPARE(glyph.width, std::max(drawn.advance, inkRight - inkLeft + 1));
            QVERIFY2(dx == std::clamp(0, -inkLeft, glyph.width - 1 - inkRight), qPrintable(name + " is off its origin"));
            const auto expected = shifted(drawn.ink, dx, dy);
            QVERIFY2(ink == expected, qPrintable(QString("%1\ntable:\n%2FreeType:\n%3")
                                                     .arg(name, picture(ink, glyph.width, pixels),
                                                          picture(expected, glyph.width, pixels))));
        }
        QVERIFY(baseline.has_value());
        // The baseline lies below the ascent's rows, moved only as far as
        // the ink needs to stay inside.
        QCOMPARE(*baseline, std::clamp(reference.ascent(), above, pixels - below));
        // Every glyph that FreeType draws without ink from an outline with
        // ink is named.
        const std::vector<std::uint32_t>& named = table.warnings.inkless;
        QCOMPARE(QList<int>(named.begin(), named.end()), inkless);
    }

    // A monospaced font's cells are as wide as its advance, unless its
    // hinting makes some glyph wider (DejaVu Sans Mono at 8 pixels: 5).
    void monospacedCellsTakeTheAdvance()
    {
        const QByteArray font = readIfInstalled(kDejaVuSansMono);
        if (font.isEmpty())
            QSKIP("Debian's fonts-dejavu-core is not installed");
        for (const int pixels : {12, 16, 24}) {
            TypefaceRequest request;
            request.pixels = pixels;
            const TypefaceTable table = makeTypeface(viewOf(font), request);
            QCOMPARE(table.failure, TypefaceFailure::None);
            const ReferenceFont reference(font, pixels);
            QCOMPARE(table.width, reference.draw('M').advance);
            QVERIFY(table.warnings.missing.empty()); // DejaVu has no DEL, a control code: not named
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
                                 << kNotTaken;
        QTest::newRow("no bytes") << QByteArray() << 8 << 32 << 127 << TypefaceFailure::NotAFont
                                  << kNotTaken;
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
        QTest::newRow("past 255 in code page 1252")
            << tiny << 8 << 128 << 256 << TypefaceFailure::RangePastCodePage
            << "the range 128-256 goes past 255, the last code of code page 1252; only the unicode code page goes "
               "further";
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

    // Glyphs that fuzz_typeface found the typeface command failing on, each
    // in a small font, with the table it must give.
    void takesDegenerateGlyphs_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("bytes");

        // A BDF glyph with a box but no pixels is an empty cell of its advance.
        QByteArray boxWithoutPixels = bdfFont(6, 2, kTiny);
        const QByteArray pixels = "BITMAP\n80\n80\n80\n80\n00\n80\n";
        QVERIFY(boxWithoutPixels.contains(pixels));
        boxWithoutPixels.replace(pixels, "");
        QTest::newRow("box without pixels")
            << boxWithoutPixels << 8 << 34 << int(TypefaceWidth::FontDefault)
            << QList<int>{0x8A, 0x02, 0x00, 0x08, 0x06, 0x21, 0x04, 0x00, 0x07, 0x00,
                          0x02, 0x00, 0x00, 0x04, 0x03, 0x00, 0x03, 0x00};

        // A glyph without advance and without ink is a cell of no columns in
        // a variable-width table: no bytes, width 0, in a table of more than
        // one byte a column too.
        QList<Picture> tall = kTiny;
        for (Picture& p : tall) { // two more blank rows at the bottom
            const QString blank(p.rows.first().size(), '.');
            p.rows << blank << blank;
        }
        tall[2].rows.clear();
        QTest::newRow("no advance, no ink, ten rows")
            << bdfFont(6, 4, tall) << 10 << 35 << int(TypefaceWidth::Variable)
            << QList<int>{0x8A, 0x03, 0x00, 0x0A, 0x06, 0x21, 0x06, 0x00, 0x0B, 0x00, 0x0C, 0x00, 0x02,
                          0x2F, 0x00, 0x00, 0x00, 0x00, 0x03, 0x98, 0x00, 0xA4, 0x00, 0x78, 0x00};
    }

    void takesDegenerateGlyphs()
    {
        QFETCH(QByteArray, font);
        QFETCH(int, pixels);
        QFETCH(int, last);
        QFETCH(int, width);
        QFETCH(QList<int>, bytes);
        TypefaceRequest request;
        request.pixels = pixels;
        request.first = 33;
        request.last = last;
        request.width = static_cast<TypefaceWidth>(width);
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QCOMPARE(tableOf(table.lines, Dialect::MikroPascal).bytes, bytes);
    }

    // 256 characters is the most; the range may end past 255.
    void takesTheLongestRange()
    {
        TypefaceRequest request;
        request.pixels = 8;
        request.first = 128;
        request.last = 383;
        request.codePage = CodePage::Unicode;
        const TypefaceTable table = makeTypeface(viewOf(bdfFont(6, 2, kTiny)), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        QCOMPARE(table.charCount, 256);
        // 128 to 159 are control codes.
        QCOMPARE(QString::fromStdString(codeList(table.warnings.missing)), QString("160-383"));
    }

    // Each code from 128 on is the character its code page gives it; a code
    // the page leaves unassigned, and a control code, is an empty cell that
    // no warning names.
    void codesAreTheirPagesCharacters_data()
    {
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("width"); // of the glyph drawn; the space's 1 for an empty cell
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("comment");

        QTest::newRow("1252: 128 is the euro sign") << CodePage::Windows1252 << 128 << 2 << false << "\u20AC";
        QTest::newRow("1252: 159 is Y with diaeresis") << CodePage::Windows1252 << 159 << 6 << false << "\u0178";
        QTest::newRow("1252: 233 is e with acute") << CodePage::Windows1252 << 233 << 5 << false << "\u00E9";
        QTest::newRow("1252: 129 is unassigned") << CodePage::Windows1252 << 129 << 1 << false << "U+0081";
        QTest::newRow("1252: 140 is OE, which the font lacks") << CodePage::Windows1252 << 140 << 1 << true << "\u0152";
        QTest::newRow("1250: 138 is S with caron") << CodePage::Windows1250 << 138 << 3 << false << "\u0160";
        QTest::newRow("1250: 131 is unassigned") << CodePage::Windows1250 << 131 << 1 << false << "U+0083";
        QTest::newRow("1251: 198 is Zhe") << CodePage::Windows1251 << 198 << 4 << false << "U+0416";
        QTest::newRow("1251: 136 is the euro sign") << CodePage::Windows1251 << 136 << 2 << false << "\u20AC";
        QTest::newRow("1251: 152 is unassigned") << CodePage::Windows1251 << 152 << 1 << false << "U+0098";
        QTest::newRow("latin-1: 233 is e with acute") << CodePage::Latin1 << 233 << 5 << false << "\u00E9";
        QTest::newRow("latin-1: 128 is a control code") << CodePage::Latin1 << 128 << 1 << false << "U+0080";
        QTest::newRow("unicode: 159 is a control code") << CodePage::Unicode << 159 << 1 << false << "U+009F";
        QTest::newRow("unicode: 352 is S with caron") << CodePage::Unicode << 352 << 3 << false << "\u0160";
        QTest::newRow("unicode: 278 is E with dot, outside the 8-bit code page")
            << CodePage::Unicode << 278 << 1 << true << "U+0116";
    }

    void codesAreTheirPagesCharacters()
    {
        QFETCH(CodePage, page);
        QFETCH(int, code);
        QFETCH(int, width);
        QFETCH(bool, warned);
        QFETCH(QString, comment);
        // Each glyph a bar as wide as tells it apart.
        const auto bar = [](int code, int w) { return Picture{code, QStringList(8, QString(w, '#'))}; };
        const QByteArray font = bdfFont(6, 2,
                                        {Picture{32, QStringList(8, ".")}, bar(0x20AC, 2), bar(0x0160, 3),
                                         bar(0x0416, 4), bar(0x00E9, 5), bar(0x0178, 6)});
        TypefaceRequest request;
        request.pixels = 8;
        request.first = 128;
        request.last = code;
        request.codePage = page;
        request.width = TypefaceWidth::Variable;
        const TypefaceTable table = makeTypeface(viewOf(font), request);
        QCOMPARE(table.failure, TypefaceFailure::None);
        const KorvexFontTable read = readBack(table.lines, Dialect::MikroPascal);
        QCOMPARE(read.glyphs.size(), std::size_t(code - 128 + 1));
        const FontGlyph& glyph = read.glyphs.back();
        QCOMPARE(glyph.width, width);
        QCOMPARE(inkOf(glyph, read).size(), std::size_t(width > 1 ? width * 8 : 0));
        QCOMPARE(std::find(table.warnings.missing.begin(), table.warnings.missing.end(), std::uint32_t(code))
                     != table.warnings.missing.end(),
                 warned);
        const QString lastRow = QString::fromStdU16String(table.lines.line(table.lines.count() - 2));
        QVERIFY2(lastRow.endsWith("Code for char " + comment), qPrintable(lastRow));
    }

    void listsTheSizes()
    {
        const TypefaceSizes bitmap = typefaceSizes(viewOf(bdfFont(8, 2, kTall)));
        QCOMPARE(bitmap.failure, TypefaceFailure::None);
        QVERIFY(!bitmap.scalable);
        QCOMPARE(bitmap.heights, std::vector<int>{10});
        const QByteArray dejaVu = readIfInstalled(kDejaVuSans);
        if (!dejaVu.isEmpty()) {
            const TypefaceSizes scalable = typefaceSizes(viewOf(dejaVu));
            QVERIFY(scalable.scalable);
            QVERIFY(scalable.heights.empty());
            QVERIFY(scalable.strikes.empty());
        }
        // A scalable font's strikes: the sizes whose pixels per em are a
        // strike's (Terminus: hhea 849 and -183 for an em of 1000).
        const QByteArray terminus = readIfInstalled(kTerminus);
        if (!terminus.isEmpty()) {
            const TypefaceSizes sizes = typefaceSizes(viewOf(terminus));
            QVERIFY(sizes.scalable);
            QList<std::pair<int, int>> strikes;
            for (const TypefaceStrike& strike : sizes.strikes)
                strikes << std::pair{strike.pixels, strike.pixelsPerEm};
            QCOMPARE(strikes.mid(0, 5), (QList<std::pair<int, int>>{{12, 12}, {14, 14}, {16, 16}, {17, 16}, {19, 18}}));
        }
        QCOMPARE(typefaceSizes("no font at all").failure, TypefaceFailure::NotAFont);
    }

    // A scalable font with bitmap strikes asked for a size none of them has:
    // the warning lists the sizes that take one, as --list-sizes does; at a
    // strike's size, and for a font without strikes, there is no warning.
    void warnsOfStrikesAtOtherSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("warned");
        QTest::newRow("Terminus, 8 pixels") << kTerminus << 8 << true;
        QTest::newRow("Terminus, 10 pixels") << kTerminus << 10 << true;
        QTest::newRow("Terminus, 12 pixels, a strike") << kTerminus << 12 << false;
        QTest::newRow("Terminus, 17 pixels, the strike of 16 per em") << kTerminus << 17 << false;
        QTest::newRow("DejaVu Sans, 8 pixels, no strikes") << kDejaVuSans << 8 << false;
    }

    void warnsOfStrikesAtOtherSizes()
    {
        QFETCH(QString, path);
        QFETCH(int, pixels);
        QFETCH(bool, warned);
        const QByteArray font = readIfInstalled(path);
        if (font.isEmpty())
            QSKIP(qPrintable(path + " is not installed"));
        TypefaceRequest request;
        request.pixels = pixels;
        const TypefaceJob job = runTypefaceJob(viewOf(font), request);
        QVERIFY(job.converted);
        std::vector<int> listed;
        for (const TypefaceStrike& strike : typefaceSizes(viewOf(font)).strikes)
            listed.push_back(strike.pixels);
        QCOMPARE(job.table.warnings.strikeSizes, warned ? listed : std::vector<int>{});
        const std::string warning = "warning: the font's bitmap strikes are for the sizes " + sizeList(listed)
            + " (--list-sizes), none for " + std::to_string(pixels)
            + ": its outlines are drawn instead, which may not look as the font should";
        QCOMPARE(std::count(job.messages.begin(), job.messages.end(), warning), warned ? 1 : 0);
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
