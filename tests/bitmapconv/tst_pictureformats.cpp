// The lists of picture formats that a user reads are made from the format
// table: today's texts stay byte for byte, and the page and the documents,
// which are written by hand, name every format of the table.

#include "bitmapconv/pictureformats.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <string>

using namespace korvex;

namespace {

// A source file's text with every run of blanks and line breaks made one
// space, so that a phrase wrapped over two lines is still found.
QString sourceText(const QString& relativePath)
{
    QFile file(QStringLiteral(KORVEX_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

class TestPictureFormats : public QObject {
    Q_OBJECT

private slots:
    // The texts that the formats' rows make, as the programs have always
    // written them.
    void listsKeepTheirBytes()
    {
        QCOMPARE(q(pictureExtensions("and")), QStringLiteral(".bmp, .png and .gif"));
        QCOMPARE(q(notAPictureText()), QStringLiteral("not a .bmp, PNG or GIF picture"));
        QCOMPARE(q(signaturesText()), QStringLiteral("neither \"BM\" nor the PNG or GIF signature"));
        QStringList filters;
        for (const std::string& filter : pictureFileFilters())
            filters << q(filter);
        QCOMPARE(filters, QStringList({"bitmap (*.bmp)", "PNG image (*.png)", "GIF image (*.gif)", "Pictures (*.bmp *.png *.gif)"}));
        QCOMPARE(q(pictureAcceptList()), QStringLiteral(".bmp,.png,.gif,image/bmp,image/png,image/gif"));
    }

    // Every row reads its files, and exactly one takes the files that no
    // other row recognises by their first bytes (the BMP reader, whose
    // refusal names what such a file is).
    void everyRowReads()
    {
        std::size_t takesTheRest = 0;
        for (const PictureFormat& format : pictureFormats()) {
            QVERIFY2(format.read != nullptr, format.name.data());
            takesTheRest += format.recognises == nullptr ? 1 : 0;
        }
        QCOMPARE(takesTheRest, std::size_t{1});
    }

    // Every hand-written list of formats names every row: a new format that
    // they miss fails here.
    void handWrittenListsNameEveryFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        const QString page = QStringLiteral("web/page/index.html");
        QTest::newRow("page: accept") << page << "accept=\"" + q(pictureAcceptList()) + "\"";
        QTest::newRow("page: label") << page << "Pictures (" + q(pictureExtensions("or")) + ")";
        QTest::newRow("README: refusal") << "README.md" << q(notAPictureText());
        for (const std::string& filter : pictureFileFilters())
            QTest::addRow("README: %s", filter.c_str()) << "README.md" << "\"" + q(filter) + "\"";
        const QString windowsNotes = QStringLiteral("packaging/windows/README.txt");
        const QString convertAll = QStringLiteral("packaging/windows/convert-all.bat");
        QTest::newRow("Windows notes: formats") << windowsNotes << "turns " + q(pictureExtensions("and")) + " pictures";
        QTest::newRow("convert-all.bat: formats") << convertAll << "(" + q(pictureExtensions("and")) + ")";
        QTest::newRow("convert-all.bat: none found") << convertAll << "no " + q(pictureExtensions("or")) + " picture";
        QString names;
        for (const PictureFormat& format : pictureFormats()) {
            for (const std::string_view extension : format.extensions) {
                if (extension.empty())
                    continue;
                const QString e = q(std::string(extension));
                names += (names.isEmpty() ? "" : ", ") + ("NAME." + e);
                // One pattern a format, given when a picture's own name ends in it.
                QTest::addRow("convert-all.bat: *.%s", qPrintable(e))
                    << convertAll << "for %%F in (*." + e + ") do if /i \"%%~xF\"==\"." + e + "\"";
            }
        }
        names.replace(names.lastIndexOf(QStringLiteral(", ")), 2, QStringLiteral(" and "));
        QTest::newRow("Windows notes: outputs") << windowsNotes << "for each " + names;
        for (const PictureFormat& format : pictureFormats()) {
            for (const std::string_view extension : format.extensions) {
                if (extension.empty())
                    continue;
                const QString dotted = "." + q(std::string(extension));
                for (const char* file : {"README.md", "packaging/korvex-convert.1", "packaging/Picto2Hex.1"})
                    QTest::addRow("%s: %s", file, qPrintable(dotted)) << QString(file) << dotted;
            }
        }
    }
    void handWrittenListsNameEveryFormat()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const QString text = sourceText(file);
        QVERIFY2(!text.isEmpty(), qPrintable(file + " cannot be read"));
        QVERIFY2(text.contains(expected), qPrintable(file + " does not name " + expected));
    }
};

QTEST_GUILESS_MAIN(TestPictureFormats)
#include "tst_pictureformats.moc"
