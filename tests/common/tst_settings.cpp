/*
 * Tests the settings file of both converters: the key look-up, number reading with either decimal
 * separator, rounding half to even, and the reading and writing of the file. Each test builds a
 * Sandbox with its own three folders, and a SettingsPlatform that points into them, so only those
 * temporary folders are touched. The read tests write a file with writeBytes, then call
 * readSettingsFile with a fresh LineList and SettingsValues and compare the fields. The write
 * tests pass the same LineList to writeSettingsFile, whose last read decides the encoding written,
 * and check where the file went and its bytes. The path helpers are checked for Windows and POSIX
 * styles.
 */
#include "common/linelist.h"
#include "common/settings.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/linelists.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>

using namespace korvex;
namespace fs = std::filesystem;

// std::string is a data column in writesEightLines and in writesInEncodingOfLastRead.
Q_DECLARE_METATYPE(std::string)

namespace {

// u16 and qs convert between QString and the std::u16string the settings code uses.
std::u16string u16(const QString& s) { return s.toStdU16String(); }
QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// A data row gives 0 for the font converter's file set, and any other number for the bitmap
// converter's.
const SettingsFileSet& fileSet(int which) { return which == 0 ? kFontConverterSettings : kBitmapConverterSettings; }

// Three folders: the program's, the current one and the user's configuration
// folder, on a desktop of 1920 x 1080 at 0,0.
struct Sandbox {
    // Each Sandbox owns a fresh temporary folder that is removed with it, so no test sees another
    // test's files.
    QTemporaryDir dir;
    QString program, current, config;

    // Makes prog, cwd and config under the temporary folder. Each test writes its own files.
    Sandbox()
    {
        program = dir.filePath("prog");
        current = dir.filePath("cwd");
        config = dir.filePath("config");
        QDir().mkpath(program);
        QDir().mkpath(current);
        QDir().mkpath(config);
    }

    // Points the platform's folders into the sandbox. programFile names a file that is never made:
    // only its folder matters, and the settings file is looked for beside it.
    SettingsPlatform platform() const
    {
        SettingsPlatform p;
        p.programFile = u16(program + "/Korvex_fonts");
        p.currentFolder = u16(current);
        p.userConfigFolder = u16(config);
        p.desktop = {0, 0, 1920, 1080};
        p.decimalSeparator = u'.';
        return p;
    }

    // Gives the path of the set's settings file in folder, for example Korvexfonts.ini for the
    // font converter's set.
    fs::path file(const QString& folder, const SettingsFileSet& set = kFontConverterSettings) const
    {
        return fs::path(u16(folder)) / fs::path(std::u16string(set.fileName));
    }
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // A key matches only at the start of a line, in any ASCII case, and must be followed straight
    // by '='. The first matching line wins, and lines without '=' are passed over. The value is
    // everything after the first '=', blanks included.
    void lookUpKey_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");

        QTest::newRow("same case") << QStringList{"MainLeft=300"} << "MainLeft" << true << "300";
        QTest::newRow("lower case") << QStringList{"mainleft=300"} << "MainLeft" << true << "300";
        QTest::newRow("upper case") << QStringList{"MAINLEFT=300"} << "MainLeft" << true << "300";
        QTest::newRow("blank before the key") << QStringList{" MainLeft=300"} << "MainLeft" << false << "";
        QTest::newRow("blank before =") << QStringList{"MainLeft =300"} << "MainLeft" << false << "";
        QTest::newRow("longer name") << QStringList{"MainLeftX=300"} << "MainLeft" << false << "";
        QTest::newRow("upper of two counts") << QStringList{"MainLeft=1", "MainLeft=2"} << "MainLeft" << true << "1";
        QTest::newRow("line without = skipped") << QStringList{"MainLeft", "x", "MainLeft=5"} << "MainLeft" << true << "5";
        QTest::newRow("value untrimmed, later = kept") << QStringList{"DataDir= /a=b "} << "DataDir" << true << " /a=b ";
        QTest::newRow("empty value is found") << QStringList{"MainLeft="} << "MainLeft" << true << "";
        QTest::newRow("header line ignored") << QStringList{"Korvexfonts initial parameters:", "", "Compiler=2"} << "Compiler" << true << "2";
        QTest::newRow("no lines") << QStringList{} << "MainLeft" << false << "";
        // İ does not fold to i, so this line does not match Compiler.
        QTest::newRow("non-ASCII letter is not folded") << QStringList{QString::fromUtf8("Compİler=1")} << "Compiler" << false << "";
    }
    void lookUpKey()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const LineList list = listOf(lines);
        // got starts as "untouched" to show that a failed look-up leaves the value alone.
        std::u16string got = u"untouched";
        QCOMPARE(findValue(list, u16(key), got), found);
        QCOMPARE(qs(got), found ? value : QString("untouched"));
    }

    // A comma reads as a decimal point whatever the locale separator is: "300,7" gives 300.7, and
    // "1,000" gives 1.0. "1.000,5" holds two separators and fails. A point works with any locale
    // separator, even one outside ASCII.
    void readsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("number");

        QTest::newRow("whole") << "300" << QChar('.') << true << 300.0;
        QTest::newRow("point, locale comma") << "300.0" << QChar(',') << true << 300.0;
        QTest::newRow("comma, locale point") << "300,7" << QChar('.') << true << 300.7;
        QTest::newRow("point, locale point") << "300.5" << QChar('.') << true << 300.5;
        QTest::newRow("other separator") << "300.5" << QChar(0x066B) << true << 300.5;
        QTest::newRow("exponent") << "1e2" << QChar('.') << true << 100.0;
        // Spaces around the number, a sign and a signed exponent are allowed, but a tab is not
        // taken as a blank.
        QTest::newRow("blanks, sign, exponent sign") << "  -12.5E-1  " << QChar('.') << true << -1.25;
        QTest::newRow("plus sign") << "+5" << QChar('.') << true << 5.0;
        QTest::newRow("only a fraction") << ".5" << QChar('.') << true << 0.5;
        QTest::newRow("first comma only") << "1,000" << QChar('.') << true << 1.0;
        QTest::newRow("thousands, locale point") << "1.000,5" << QChar('.') << false << 0.0;
        QTest::newRow("thousands, locale comma") << "1.000,5" << QChar(',') << false << 0.0;
        QTest::newRow("empty") << "" << QChar('.') << false << 0.0;
        QTest::newRow("blanks only") << "   " << QChar('.') << false << 0.0;
        QTest::newRow("letters") << "abc" << QChar('.') << false << 0.0;
        QTest::newRow("blank inside") << "12 3" << QChar('.') << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << QChar('.') << false << 0.0;
        QTest::newRow("sign alone") << "-" << QChar('.') << false << 0.0;
        // Only plain decimal text is read: hexadecimal, inf and a value beyond the range of a
        // double all fail.
        QTest::newRow("hexadecimal") << "0x10" << QChar('.') << false << 0.0;
        QTest::newRow("infinity") << "inf" << QChar('.') << false << 0.0;
        QTest::newRow("beyond a double") << "1e400" << QChar('.') << false << 0.0;
        QTest::newRow("tab is no blank") << "\t5" << QChar('.') << false << 0.0;
    }
    void readsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(bool, ok);
        QFETCH(double, number);
        // -777 shows that a failed parse leaves got unchanged.
        double got = -777.0;
        QCOMPARE(parseNumber(u16(text), separator.unicode(), got), ok);
        QCOMPARE(got, ok ? number : -777.0);
    }

    // Ties go to the even whole number: 300.5 to 300, 301.5 to 302, -1.5 to -2 and -0.5 to 0.
    // Other values go to the nearest, as 300.7 to 301.
    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("300.5") << 300.5 << 300.0;
        QTest::newRow("301.5") << 301.5 << 302.0;
        QTest::newRow("300.7") << 300.7 << 301.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.4") << -2.4 << -2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
    }
    void roundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    // What one settings file gives, starting from the values at program start.
    // An empty dataDir column stands for the program's folder.
    void readsValues_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("compiler");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("lastFile");

        // tail adds LastFile and DataDir after a broken chain, to show that they are read on their
        // own.
        const QString tail = "\r\nLastFile=Font1.c\r\nDataDir=/data/fonts\r\n";
        QTest::newRow("whole file") << "Korvexfonts initial parameters:\r\n\r\nMainLeft=300\r\nMainTop=200\r\n\r\n"
                                       "LastFile=Font1.c\r\nDataDir=/data/fonts\r\nCompiler=2\r\n"
                                    << true << 300 << 200 << 2 << "/data/fonts" << "Font1.c";
        QTest::newRow("any order and case, LF, no final break")
            << "compiler=1\nDATADIR=/x/y\nmaintop=20\nother=5\nmainleft=10" << true << 10 << 20 << 1 << "/x/y" << "";
        // MainLeft, MainTop and Compiler are taken together. If any of them is missing, empty or
        // not a number, none of the three leaves its start value (189, 107 and 0) and the read
        // gives false. LastFile and DataDir from the tail are still taken.
        QTest::newRow("MainLeft empty stops the chain")
            << "MainLeft=\r\nMainTop=200\r\nCompiler=2" + tail << false << 189 << 107 << 0 << "/data/fonts" << "Font1.c";
        QTest::newRow("MainLeft no number") << "MainLeft=abc\r\nMainTop=200\r\nCompiler=2" + tail << false << 189 << 107 << 0
                                            << "/data/fonts" << "Font1.c";
        // Here MainTop is missing, so Compiler is not read. The row's MainLeft of 300 is not kept
        // either.
        QTest::newRow("MainTop missing: Compiler not read") << "MainLeft=300\r\nCompiler=2" + tail << false << 189 << 107 << 0
                                                            << "/data/fonts" << "Font1.c";
        QTest::newRow("Compiler no number") << "MainLeft=300\r\nMainTop=200\r\nCompiler=x" + tail << false << 189 << 107
                                            << 0 << "/data/fonts" << "Font1.c";
        // The blank keeps MainLeft from matching, so the chain fails, and there is no tail to
        // read.
        QTest::newRow("blank before the key") << " MainLeft=300\r\nMainTop=200\r\nCompiler=2" << false << 189 << 107 << 0
                                              << "" << "";
        // Of two MainLeft lines, the upper one, 300, is taken.
        QTest::newRow("upper of two keys") << "MainLeft=300\r\nMainLeft=400\r\nMainTop=200\r\nCompiler=1" << true << 300
                                           << 200 << 1 << "" << "";
        // Positions are rounded half to even: 300.5 gives 300 and 301.5 gives 302.
        QTest::newRow("300.5 rounds to 300") << "MainLeft=300.5\nMainTop=301.5\nCompiler=0" << true << 300 << 302 << 0 << ""
                                             << "";
        QTest::newRow("comma and exponent") << "MainLeft=300,7\nMainTop=1e2\nCompiler=0" << true << 301 << 100 << 0 << ""
                                            << "";
        // Compiler is rounded half to even and cut to its low 8 bits, and a value that is not a
        // known dialect reads as 0. 258 gives 2 and 2.5 gives 2, while 3 and -1 give 0.
        QTest::newRow("Compiler 3 reads as 0") << "MainLeft=300\nMainTop=200\nCompiler=3" << true << 300 << 200 << 0 << ""
                                               << "";
        QTest::newRow("Compiler -1 reads as 0") << "MainLeft=300\nMainTop=200\nCompiler=-1" << true << 300 << 200 << 0
                                                << "" << "";
        QTest::newRow("Compiler 258: low 8 bits") << "MainLeft=300\nMainTop=200\nCompiler=258" << true << 300 << 200 << 2
                                                  << "" << "";
        QTest::newRow("Compiler 1.5 rounds to 2") << "MainLeft=300\nMainTop=200\nCompiler=1.5" << true << 300 << 200 << 2
                                                  << "" << "";
        QTest::newRow("Compiler 2.5 rounds to 2") << "MainLeft=300\nMainTop=200\nCompiler=2.5" << true << 300 << 200 << 2
                                                  << "" << "";
        QTest::newRow("Compiler 1e20: low bits 0") << "MainLeft=300\nMainTop=200\nCompiler=1e20" << true << 300 << 200
                                                   << 0 << "" << "";
        // dir60 is "/" followed by 59 d's, 60 characters in all. DataDir is taken only with 1 to
        // 60 characters; a longer or empty value leaves the program folder.
        const QString dir60 = "/" + QString(59, 'd');
        QTest::newRow("DataDir of 60 taken") << "DataDir=" + dir60 << false << 189 << 107 << 0 << dir60 << "";
        QTest::newRow("DataDir of 61 ignored") << "DataDir=" + dir60 + "d" << false << 189 << 107 << 0 << "" << "";
        QTest::newRow("DataDir empty ignored") << "DataDir=" << false << 189 << 107 << 0 << "" << "";
        // LastFile needs at least 2 characters to be taken.
        QTest::newRow("LastFile of 1 ignored") << "LastFile=a" << false << 189 << 107 << 0 << "" << "";
        QTest::newRow("LastFile of 2 taken") << "LastFile=a1" << false << 189 << 107 << 0 << "" << "a1";
        // A position that does not fit in 32 bits falls back to 189 and 107 without breaking the
        // chain: Compiler 1 is still taken, and the read gives true.
        QTest::newRow("position far outside 32 bits") << "MainLeft=1e12\nMainTop=-1e12\nCompiler=1" << true << 189 << 107
                                                      << 1 << "" << "";
        // The null file marks the row whose bytes readsValues builds as UTF-16LE.
        QTest::newRow("UTF-16 file") << QString() << true << 300 << 200 << 2 << "/data/zoë" << "";
    }
    void readsValues()
    {
        QFETCH(QString, file);
        QFETCH(bool, ok);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, compiler);
        QFETCH(QString, dataDir);
        QFETCH(QString, lastFile);

        Sandbox box;
        // isNull tells the UTF-16 row apart from the rows that carry their text in the file
        // column.
        if (file.isNull()) {
            // UTF-16 little-endian with its mark
            const QString text = QString::fromUtf8("MainLeft=300\r\nMainTop=200\r\nCompiler=2\r\nDataDir=/data/zoë\r\n");
            std::string bytes = "\xFF\xFE";
            // Each UTF-16 unit goes out low byte first, after the FF FE mark. This text has no
            // character past U+FFFF, so each QChar is one unit.
            for (QChar c : text) {
                bytes += static_cast<char>(c.unicode() & 0xFF);
                bytes += static_cast<char>(c.unicode() >> 8);
            }
            // Only the program folder has the file, so that file is the one read.
            writeBytes(box.file(box.program), bytes);
        } else {
            writeBytes(box.file(box.program), file.toStdString());
        }

        LineList lines;
        SettingsValues values;
        QCOMPARE(readSettingsFile(lines, kFontConverterSettings, box.platform(), values), ok);
        QCOMPARE(values.mainLeft, left);
        QCOMPARE(values.mainTop, top);
        // storedValue gives the number a dialect is written as, to compare with the Compiler
        // column.
        QCOMPARE(int(storedValue(values.dialect)), compiler);
        QCOMPARE(qs(values.dataDir), dataDir.isEmpty() ? box.program : dataDir);
        QCOMPARE(qs(values.lastFile), lastFile);
    }

    // A stored position is taken only when it lies inside the desktop and at
    // least 100 pixels from its right and bottom edges; left and top each on
    // their own.
    void keepsWindowOnDesktop_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<int>("storedLeft");
        QTest::addColumn<int>("storedTop");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");

        const QRect one(0, 0, 1920, 1080);
        // A position is taken when desktop.left < left < desktop.left + width - 100, and top
        // likewise with the height. On 1920 x 1080, left 1 and 1819 are taken, while 0 and 1820
        // are not. A rejected value gives the start value, 189 or 107.
        QTest::newRow("left 0 and top 0 rejected") << one << 0 << 0 << 189 << 107;
        QTest::newRow("left 1 accepted") << one << 1 << 1 << 1 << 1;
        QTest::newRow("left 1819, top 979 accepted") << one << 1819 << 979 << 1819 << 979;
        QTest::newRow("left 1820, top 980 rejected") << one << 1820 << 980 << 189 << 107;
        // Left and top are checked on their own: left 5000 falls back while top 500 stays.
        QTest::newRow("left rejected, top taken") << one << 5000 << 500 << 189 << 500;
        QTest::newRow("negative rejected") << one << -100 << -5 << 189 << 107;

        // The desktop spans two screens, with left running from -1920 to 1920. -1920 is the left
        // edge itself and is rejected, -1919 is taken, and 1819 is taken because it lies below
        // 1920 - 100.
        const QRect leftScreen(-1920, 0, 3840, 1080); // right edge at 1920
        QTest::newRow("second screen on the left: -100") << leftScreen << -100 << 300 << -100 << 300;
        QTest::newRow("second screen on the left: -1919") << leftScreen << -1919 << 300 << -1919 << 300;
        QTest::newRow("second screen on the left: -1920") << leftScreen << -1920 << 300 << 189 << 300;
        QTest::newRow("second screen on the left: 1819") << leftScreen << 1819 << 300 << 1819 << 300;
        QTest::newRow("beyond the right edge: 3000") << leftScreen << 3000 << 300 << 189 << 300;

        // Here top runs from -1080 to 1080. -500 is taken, while 1000 is not below 1080 - 100 =
        // 980.
        const QRect aboveScreen(0, -1080, 1920, 2160); // bottom edge at 1080
        QTest::newRow("second screen above: -500") << aboveScreen << 300 << -500 << 300 << -500;
        QTest::newRow("second screen above: 1000") << aboveScreen << 300 << 1000 << 300 << 107;
    }
    void keepsWindowOnDesktop()
    {
        QFETCH(QRect, desktop);
        QFETCH(int, storedLeft);
        QFETCH(int, storedTop);
        QFETCH(int, left);
        QFETCH(int, top);

        Sandbox box;
        // Compiler=0 completes the chain, so the positions are applied. std::to_string writes
        // negative values with their sign.
        writeBytes(box.file(box.program), "MainLeft=" + std::to_string(storedLeft) + "\nMainTop=" + std::to_string(storedTop)
                                              + "\nCompiler=0\n");
        SettingsPlatform platform = box.platform();
        // Only the desktop differs from the sandbox's platform.
        platform.desktop = {desktop.left(), desktop.top(), desktop.width(), desktop.height()};
        LineList lines;
        SettingsValues values;
        QVERIFY(readSettingsFile(lines, kFontConverterSettings, platform, values));
        QCOMPARE(values.mainLeft, left);
        QCOMPARE(values.mainTop, top);
    }

    // The current folder comes first, then the program's folder, then the
    // user's configuration folder. Each file gives its own MainLeft.
    void findsFile_data()
    {
        QTest::addColumn<bool>("inCurrent");
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<bool>("inConfig");
        QTest::addColumn<int>("left");

        // With no file found, MainLeft keeps its start value of 189.
        QTest::newRow("none") << false << false << false << 189;
        QTest::newRow("current only") << true << false << false << 10;
        QTest::newRow("program only") << false << true << false << 20;
        QTest::newRow("config only") << false << false << true << 30;
        // With all three files present, the current folder's file wins.
        QTest::newRow("current before program") << true << true << true << 10;
        QTest::newRow("program before config") << false << true << true << 20;
    }
    void findsFile()
    {
        QFETCH(bool, inCurrent);
        QFETCH(bool, inProgram);
        QFETCH(bool, inConfig);
        QFETCH(int, left);

        Sandbox box;
        if (inCurrent)
            writeBytes(box.file(box.current), "MainLeft=10\nMainTop=10\nCompiler=0\n");
        if (inProgram)
            writeBytes(box.file(box.program), "MainLeft=20\nMainTop=20\nCompiler=0\n");
        if (inConfig)
            writeBytes(box.file(box.config), "MainLeft=30\nMainTop=30\nCompiler=0\n");

        LineList lines;
        // The working list starts with a line, and lastFile with a value, to show what a read that
        // finds no file leaves alone.
        lines.append(u"text that was there");
        SettingsValues values;
        values.lastFile = u"kept";
        fs::path read;
        const bool found = inCurrent || inProgram || inConfig;
        QCOMPARE(readSettingsFile(lines, kFontConverterSettings, box.platform(), values, &read), found);
        QCOMPARE(values.mainLeft, left);
        // DataDir becomes the program folder whether or not a file is found.
        QCOMPARE(qs(values.dataDir), box.program);
        if (!found) {
            // Nothing but DataDir changed, and the working text is as it was.
            QCOMPARE(values.lastFile, u"kept");
            QCOMPARE(lines.count(), std::size_t(1));
            QVERIFY(read.empty());
        } else {
            // A found file's text replaces the working list, and every file written here starts
            // with MainLeft=.
            QCOMPARE(lines.line(0).substr(0, 9), u"MainLeft=");
        }
    }

    // The eight lines with CR LF, in the program's folder, also when the file
    // read came from the current folder; other keys and lines are dropped.
    void writesEightLines_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<std::string>("expected");
        // The two sets differ only in the header line. The order is header, blank, MainLeft,
        // MainTop, blank, LastFile, DataDir, Compiler.
        QTest::newRow("font converter") << 0
                                        << std::string("Korvexfonts initial parameters:\r\n\r\nMainLeft=-5\r\nMainTop=107\r\n\r\n"
                                                       "LastFile=Font1.c\r\nDataDir=/data/fonts\r\nCompiler=2\r\n");
        QTest::newRow("bitmap converter") << 1
                                          << std::string("Picto2Hex initial parameters:\r\n\r\nMainLeft=-5\r\nMainTop=107\r\n\r\n"
                                                         "LastFile=Font1.c\r\nDataDir=/data/fonts\r\nCompiler=2\r\n");
    }
    void writesEightLines()
    {
        QFETCH(int, set);
        QFETCH(std::string, expected);

        Sandbox box;
        // The current folder holds a file with an unknown key and a line without a key. It is
        // read, since the current folder comes first, and must then stay as it was.
        const std::string inCurrent = "Other=1\nMainLeft=300\nMainTop=200\nCompiler=1\nno key here\n";
        writeBytes(box.file(box.current, fileSet(set)), inCurrent);
        LineList lines;
        SettingsValues values;
        QVERIFY(readSettingsFile(lines, fileSet(set), box.platform(), values));
        QCOMPARE(values.mainLeft, 300);

        // These values are written: -5 shows that a negative left is written as it stands, and
        // MikroC is stored as 2.
        values.mainLeft = -5;
        values.mainTop = 107;
        values.lastFile = u"Font1.c";
        values.dataDir = u"/data/fonts";
        values.dialect = Dialect::MikroC;
        fs::path written;
        // The LineList from the read is passed back in, so the write uses the encoding that read
        // found, here 8-bit.
        const IoResult r = writeSettingsFile(lines, fileSet(set), box.platform(), values, &written);
        QVERIFY2(r.ok, r.reason.c_str());
        // written reports the program folder's file, though the read came from the current folder.
        QCOMPARE(written, box.file(box.program, fileSet(set)));
        QCOMPARE(readBytes(written), expected);
        QCOMPARE(readBytes(box.file(box.current, fileSet(set))), inCurrent);
        QVERIFY(!fs::exists(box.file(box.config, fileSet(set))));
        QCOMPARE(lines.count(), std::size_t(8)); // the settings text stays in the working list
    }

    // First run: nothing found; the file written at exit reads back the same.
    void firstRunThenRestart()
    {
        Sandbox box;
        LineList lines;
        SettingsValues values;
        // Nothing exists yet, so the read gives false and sets only DataDir, to the program
        // folder.
        QVERIFY(!readSettingsFile(lines, kFontConverterSettings, box.platform(), values));
        SettingsValues atStart;
        atStart.dataDir = u16(box.program);
        QVERIFY(values == atStart);

        values.mainLeft = 640;
        values.mainTop = 480;
        values.lastFile = u"Tiny3x5.c";
        // This path is not in the 8-bit code page, so the file must be written in a form that can
        // hold it.
        values.dataDir = u16(QString::fromUtf8("/home/user/шрифты")); // not in the 8-bit code page
        values.dialect = Dialect::MikroBasic;
        QVERIFY(writeSettingsFile(lines, kFontConverterSettings, box.platform(), values).ok);

        // A fresh list and fresh values stand for the next start of the program.
        LineList next;
        SettingsValues again;
        QVERIFY(readSettingsFile(next, kFontConverterSettings, box.platform(), again));
        // Every value comes back, the DataDir with Cyrillic letters included.
        QVERIFY(again == values);
    }

    // The file keeps the encoding of the last file read into the working list.
    void writesInEncodingOfLastRead_data()
    {
        QTest::addColumn<std::string>("read");
        QTest::addColumn<std::string>("startOfWritten");
        // With nothing read, the list writes 8-bit text, so the file starts with its header and no
        // mark.
        QTest::newRow("nothing read: 8-bit") << std::string() << std::string("Korvexfonts");
        QTest::newRow("UTF-8 mark") << std::string("\xEF\xBB\xBFx") << std::string("\xEF\xBB\xBFKorvexfonts");
        // The UTF-16 mark is written again, and the header follows as two-byte units in that byte
        // order.
        QTest::newRow("UTF-16 LE mark") << std::string("\xFF\xFEx\0", 4) << std::string("\xFF\xFEK\0o\0", 6);
        QTest::newRow("UTF-16 BE mark") << std::string("\xFE\xFF\0x", 4) << std::string("\xFE\xFF\0K\0o", 6);
    }
    void writesInEncodingOfLastRead()
    {
        QFETCH(std::string, read);
        QFETCH(std::string, startOfWritten);
        Sandbox box;
        LineList lines;
        // Only the encoding of the read matters, since its text is replaced by the eight lines.
        if (!read.empty())
            lines.readBytes(read);
        SettingsValues values;
        fs::path written;
        QVERIFY(writeSettingsFile(lines, kFontConverterSettings, box.platform(), values, &written).ok);
        const std::string bytes = readBytes(written);
        QCOMPARE(bytes.substr(0, startOfWritten.size()), startOfWritten);
    }

    // A program folder that cannot be written (here: it does not exist) sends
    // the file to the user's configuration folder, which is made when missing;
    // the next start finds it there.
    void fallsBackToConfigFolder()
    {
        Sandbox box;
        SettingsPlatform platform = box.platform();
        // This folder does not exist, so no file can be written beside the program.
        platform.programFile = u16(box.dir.filePath("missing/Korvex_fonts"));
        // This configuration folder, two levels deep, does not exist yet; the write makes it.
        platform.userConfigFolder = u16(box.config + "/Korvex/Korvex_fonts");
        LineList lines;
        SettingsValues values;
        QVERIFY(!readSettingsFile(lines, kFontConverterSettings, platform, values));
        values.mainLeft = 222;
        fs::path written;
        const IoResult r = writeSettingsFile(lines, kFontConverterSettings, platform, values, &written);
        QVERIFY2(r.ok, r.reason.c_str());
        // The file keeps the set's name inside the configuration folder.
        QCOMPARE(qs(written.u16string()), box.config + "/Korvex/Korvex_fonts/Korvexfonts.ini");

        SettingsValues next;
        // The same list is read into again. The program folder has no file, so the configuration
        // folder's file is found.
        QVERIFY(readSettingsFile(lines, kFontConverterSettings, platform, next));
        QCOMPARE(next.mainLeft, 222);
    }

    // Where the file is kept, by where the program runs from. A build folder
    // keeps it beside the program while that folder can be written. An
    // installed program keeps it only in the user's configuration folder, also
    // when its own folder can be written (the user is root): a file there is
    // neither read nor written, and the file dialogs start in the current
    // folder.
    void keepsFileByPlace_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<bool>("keptBesideProgram");

        QTest::newRow("build folder") << false << true << true;
        QTest::newRow("build folder, not writable") << false << false << false;
        QTest::newRow("installed, folder writable") << true << true << false;
        QTest::newRow("installed, folder not writable") << true << false << false;
    }
    void keepsFileByPlace()
    {
        QFETCH(bool, installed);
        QFETCH(bool, programFolderWritable);
        QFETCH(bool, keptBesideProgram);

        Sandbox box;
        SettingsPlatform platform = box.platform();
        platform.installed = installed;
        platform.userConfigFolder = u16(box.config + "/Korvex/Korvex_fonts");
        const std::string besideProgram = "MainLeft=20\nMainTop=20\nCompiler=0\n";
        if (programFolderWritable)
            writeBytes(box.file(box.program), besideProgram);
        else
            platform.programFile = u16(box.dir.filePath("missing/Korvex_fonts"));
        // programDir is where the file goes when it is kept beside the program, and where DataDir
        // starts for a program that is not installed.
        const QString programDir = qs(programFolder(platform));

        LineList lines;
        SettingsValues values;
        // Only a build folder reads the file beside the program. An installed program ignores that
        // file even when it is there.
        const bool readBesideProgram = programFolderWritable && !installed;
        QCOMPARE(readSettingsFile(lines, kFontConverterSettings, platform, values), readBesideProgram);
        QCOMPARE(values.mainLeft, readBesideProgram ? 20 : 189);
        // DataDir starts at the current folder for an installed program, and at the program's
        // folder otherwise.
        QCOMPARE(qs(values.dataDir), installed ? box.current : programDir);

        values.mainLeft = 222;
        fs::path written;
        const IoResult r = writeSettingsFile(lines, kFontConverterSettings, platform, values, &written);
        QVERIFY2(r.ok, r.reason.c_str());
        const QString expected = (keptBesideProgram ? programDir : box.config + "/Korvex/Korvex_fonts") + "/Korvexfonts.ini";
        QCOMPARE(qs(written.u16string()), expected);
        // For an installed program whose folder holds a file, that file keeps its bytes, and no
        // other entry appears beside it.
        if (programFolderWritable && !keptBesideProgram) {
            QCOMPARE(readBytes(box.file(box.program)), besideProgram); // untouched
            QCOMPARE(QDir(box.program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
        }

        SettingsValues next;
        QVERIFY(readSettingsFile(lines, kFontConverterSettings, platform, next));
        QCOMPARE(next.mainLeft, 222);
    }

    // An installed program is told by a file that only the installation puts
    // at a known place from the program's folder.
    void tellsInstalledPlace_data()
    {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("markerFile"); // made when not empty
        QTest::addColumn<bool>("installed");

        // The marker path is taken from the program folder, here
        // usr/bin/../share/applications/app.desktop.
        QTest::newRow("installed") << "usr/bin" << "usr/share/applications/app.desktop" << true;
        QTest::newRow("build folder") << "build/bin" << "" << false;
        QTest::newRow("entry of another program") << "usr/bin" << "usr/share/applications/other.desktop" << false;
        // A folder at the marker's place does not count; only a file there does.
        QTest::newRow("a folder in the entry's place") << "usr/bin" << "usr/share/applications/app.desktop/" << false;
    }
    void tellsInstalledPlace()
    {
        QFETCH(QString, programDir);
        QFETCH(QString, markerFile);
        QFETCH(bool, installed);

        QTemporaryDir root;
        QDir().mkpath(root.filePath(programDir));
        // A marker ending in '/' is made as a folder. Otherwise its parent folders are made and a
        // file is written there.
        if (markerFile.endsWith('/')) {
            QDir().mkpath(root.filePath(markerFile));
        } else if (!markerFile.isEmpty()) {
            QDir().mkpath(QFileInfo(root.filePath(markerFile)).path());
            writeBytes(fs::path(u16(root.filePath(markerFile))), "[Desktop Entry]\n");
        }
        QCOMPARE(runsFromInstalledPlace(u16(root.filePath(programDir)), u"../share/applications/app.desktop"), installed);
        // An empty program folder never counts as installed.
        QVERIFY(!runsFromInstalledPlace(u"", u"../share/applications/app.desktop"));
    }

    // Neither folder can be written: the caller gets each file with the
    // system's reason, and nothing is written anywhere.
    void reportsWhenNoFolderCanBeWritten()
    {
        Sandbox box;
        // A plain file sits where the configuration folder's parent should be, so that folder
        // cannot be made.
        writeBytes(fs::path(u16(box.dir.filePath("plainfile"))), "x");
        SettingsPlatform platform = box.platform();
        platform.programFile = u16(box.dir.filePath("missing/Korvex_fonts"));
        platform.userConfigFolder = u16(box.dir.filePath("plainfile/config"));
        LineList lines;
        // written starts non-empty to show that a failed write clears it.
        fs::path written = "something";
        const IoResult r = writeSettingsFile(lines, kFontConverterSettings, platform, SettingsValues{}, &written);
        QVERIFY(!r.ok);
        QVERIFY(written.empty());
        const QString reason = QString::fromStdString(r.reason);
        // The reason names each settings path tried, followed by ": " and the error for that path.
        QVERIFY2(reason.contains(box.dir.filePath("missing/Korvexfonts.ini") + ": "), qPrintable(reason));
        QVERIFY2(reason.contains(box.dir.filePath("plainfile/config/Korvexfonts.ini") + ": "), qPrintable(reason));
        // The temporary folder still holds only prog, cwd, config and plainfile, so no folder was
        // made.
        QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
    }

    // A write error reaches the caller with the system's reason and leaves no
    // temporary file behind.
    void writeErrorReachesCaller()
    {
        Sandbox box;
        // A folder in the file's place cannot be replaced by a file.
        QDir().mkpath(qs(box.file(box.program).u16string()));
        SettingsPlatform platform = box.platform();
        // With no configuration folder, the program folder's failure is what the caller gets.
        platform.userConfigFolder.clear();
        LineList lines;
        const IoResult r = writeSettingsFile(lines, kFontConverterSettings, platform, SettingsValues{});
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.empty());
        QVERIFY(fs::is_directory(box.file(box.program)));
        // The folder in the file's place is the only entry left, so no temporary file remains.
        QCOMPARE(QDir(box.program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1); // no leftovers
    }

    void pathForms_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("settingsFile");

        // In Windows style a drive root keeps its separator and the join adds none. Other folders
        // lose the last separator, and the join adds a backslash, even after forward slashes.
        QTest::newRow("drive root") << true << "D:\\Korvex_fonts.exe" << "D:\\" << "D:\\Korvexfonts.ini";
        QTest::newRow("drive folder") << true << "D:\\Tools\\Korvex_fonts.exe" << "D:\\Tools" << "D:\\Tools\\Korvexfonts.ini";
        QTest::newRow("forward separators") << true << "D:/Tools/Korvex_fonts.exe" << "D:/Tools" << "D:/Tools\\Korvexfonts.ini";
        QTest::newRow("drive root, forward") << true << "D:/Korvex_fonts.exe" << "D:/" << "D:/Korvexfonts.ini";
        // For a network share, the host and the share name together form the folder.
        QTest::newRow("network share") << true << "\\\\host\\share\\Korvex_fonts.exe" << "\\\\host\\share"
                                       << "\\\\host\\share\\Korvexfonts.ini";
        QTest::newRow("linux folder") << false << "/usr/bin/Korvex_fonts" << "/usr/bin" << "/usr/bin/Korvexfonts.ini";
        QTest::newRow("linux root") << false << "/Korvex_fonts" << "/" << "/Korvexfonts.ini";
        // In POSIX style only '/' separates, so backslash and colon stay part of the names.
        QTest::newRow("linux: backslash and colon are name characters") << false << "/opt/a:\\b/Korvex_fonts" << "/opt/a:\\b"
                                                                       << "/opt/a:\\b/Korvexfonts.ini";
        // A bare name has an empty folder, and joining onto it gives the bare file name.
        QTest::newRow("no folder") << false << "Korvex_fonts" << "" << "Korvexfonts.ini";
    }
    void pathForms()
    {
        QFETCH(bool, windows);
        QFETCH(QString, programFile);
        QFETCH(QString, folder);
        QFETCH(QString, settingsFile);
        const PathStyle style = windows ? PathStyle::Windows : PathStyle::Posix;
        const std::u16string dir = folderOf(u16(programFile), style);
        QCOMPARE(qs(dir), folder);
        QCOMPARE(qs(joinPath(dir, kFontConverterSettings.fileName, style)), settingsFile);
        // fileNameOf gives the text after the last separator, with the extension kept.
        QCOMPARE(qs(fileNameOf(u16(programFile), style)), windows ? QString("Korvex_fonts.exe") : QString("Korvex_fonts"));
    }

    // The program's folder at the root of the file system: DataDir keeps the
    // separator and the file is looked for right under the root.
    void programAtRoot()
    {
        Sandbox box;
        SettingsPlatform platform = box.platform();
        // The program sits at the root, while the current folder is still searched first.
        platform.programFile = u"/Korvex_fonts";
        platform.currentFolder = u16(box.current);
        writeBytes(box.file(box.current), "MainLeft=300\nMainTop=200\nCompiler=1\n");
        LineList lines;
        SettingsValues values;
        fs::path read;
        QVERIFY(readSettingsFile(lines, kFontConverterSettings, platform, values, &read));
        // DataDir keeps the root's separator instead of becoming empty.
        QCOMPARE(values.dataDir, u"/");
        // The file is read from the current folder, which is searched before the program's.
        QCOMPARE(read, box.file(box.current));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
