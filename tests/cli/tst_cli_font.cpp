// korvex-convert font, run as a program.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

const QString kProgram = QStringLiteral(KORVEX_BIN_DIR "/korvex-convert");
const QString kFonts = QStringLiteral(KORVEX_FIXTURE_DIR "/fonts/");
const QString kNotAFont = "Doesn't seem to be a proper font file from GLCD Font Creator 1.1.0 - mE Edition!";

Run run(const QStringList& args, const QString& stdoutFile = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(kProgram, args);
    Run r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r; // a crash or a hang: exit code -1
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Lines of ASCII text as the converter writes them: CR LF after each line,
// the last one only when asked.
QByteArray crlf(const QStringList& lines, bool finalBreak)
{
    QByteArray out = lines.join("\r\n").toLatin1();
    if (finalBreak)
        out += "\r\n";
    return out;
}

enum Dialect { Pascal, Basic, C };

struct DialectTexts {
    QString comment;
    QString hex;
    QString end;
};

DialectTexts textsOf(Dialect d)
{
    switch (d) {
    case Pascal:
        return {"//", "$", "        );"};
    case Basic:
        return {"'", "$", "        )"};
    case C:
        break;
    }
    return {"//", "0x", "        };"};
}

QString declaration(Dialect d, const QString& name, int size, bool converted)
{
    const QString sep = converted ? ":" : " :";
    switch (d) {
    case Pascal:
        return "const " + name + sep + " array[" + QString::number(size) + "] of byte = (";
    case Basic:
        return "const " + name + " as byte[" + QString::number(size) + "] = (";
    case C:
        break;
    }
    return "const unsigned short " + name + "[] = {";
}

QStringList headOf(const DialectTexts& t, const QString& warning, const QString& second, const QString& name, const QString& size)
{
    return {t.comment + warning, second, "", t.comment + "GLCD FontName : " + name, t.comment + "GLCD FontSize : " + size, ""};
}

QStringList convertedHeadOf(const DialectTexts& t, const QString& name, const QString& size)
{
    return headOf(t, "WARNING: This font requires Korvex library", t.comment + "         and cannot be used with mE's GLCD libs.",
                  name, size);
}

// Worked example 1: a variable-width font of two characters, widths 3 and 2.
QStringList example1(Dialect d)
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    return headOf(t, "WARNING: This Font Require X-GLCD Lib.", t.comment + "         You can not use it with MikroE GLCD Lib.",
                  "Tiny3x8", "3 x 8")
        + QStringList{declaration(d, "Tiny3x8", 8, false),
                      "        " + h + "03, " + h + "7E, " + h + "09, " + h + "7E,  " + t.comment + " Code for char A",
                      "        " + h + "02, " + h + "7F, " + h + "49, " + h + "00   " + t.comment + " Code for char B", t.end};
}

QStringList example1Converted(Dialect d, int offset)
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    const QString header = offset == 32 ? "        " + h + "82, " + h + "02, " + h + "00, " + h + "08,"
                                        : "        " + h + "8A, " + h + "02, " + h + "00, " + h + "08, " + h + "06, " + h + "41,";
    // The cut item and its blank become blanks, and so does the comma before it.
    const QString cut(2 + h.size() + 4 + 1, ' ');
    return convertedHeadOf(t, "Tiny3x8", "3 x 8")
        + QStringList{declaration(d, "Tiny3x8", offset == 32 ? 15 : 17, true),
                      header,
                      "        " + h + "04, " + h + "00, " + t.comment + "   1",
                      "        " + h + "08, " + h + "00, " + t.comment + "   2",
                      "        " + h + "03, " + h + "7E, " + h + "09, " + h + "7E,  " + t.comment + " Code for char A",
                      "        " + h + "02, " + h + "7F, " + h + "49" + cut + t.comment + " Code for char B", t.end};
}

// Worked example 2: a fixed-width font of two characters, 2 x 8.
QStringList example2(Dialect d)
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    return headOf(t, "WARNING: This Font is usable only with MikroE GLCD Lib.", "(any text)", "Fix2x8", "2 x 8")
        + QStringList{declaration(d, "Fix2x8", 4, false), "        " + h + "7E, " + h + "09,  " + t.comment + " Code for char A",
                      "        " + h + "7F, " + h + "49   " + t.comment + " Code for char B", t.end};
}

QStringList example2Converted(Dialect d, int offset)
{
    const DialectTexts t = textsOf(d);
    const QString h = t.hex;
    const QString header = offset == 32 ? "        " + h + "81, " + h + "02, " + h + "02, " + h + "08,"
                                        : "        " + h + "89, " + h + "02, " + h + "02, " + h + "08, " + h + "06, " + h + "41,";
    return convertedHeadOf(t, "Fix2x8", "2 x 8")
        + QStringList{declaration(d, "Fix2x8", offset == 32 ? 8 : 10, true), header,
                      "        " + h + "7E, " + h + "09,  " + t.comment + " Code for char A",
                      "        " + h + "7F, " + h + "49   " + t.comment + " Code for char B", t.end};
}

// Lines as raw bytes, split at CR LF, CR or LF.
QList<QByteArray> rawLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

} // namespace

class TestCliFont : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void workedExamples_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("finalBreak");
        QTest::addColumn<QStringList>("expected");

        const QList<std::pair<const char*, Dialect>> dialects{{"mikroPascal", Pascal}, {"mikroBasic", Basic}, {"mikroC", C}};
        for (const auto& [name, d] : dialects) {
            for (const int offset : {32, 65}) {
                for (const bool finalBreak : {true, false}) {
                    const QByteArray tail = QByteArray::number(offset) + (finalBreak ? ", final break" : ", no final break");
                    QTest::addRow("example 1, %s, offset %s", name, tail.constData())
                        << example1(d) << offset << finalBreak << example1Converted(d, offset);
                    QTest::addRow("example 2, %s, offset %s", name, tail.constData())
                        << example2(d) << offset << finalBreak << example2Converted(d, offset);
                }
            }
        }
    }
    void workedExamples()
    {
        QFETCH(QStringList, source);
        QFETCH(int, offset);
        QFETCH(bool, finalBreak);
        QFETCH(QStringList, expected);

        const QString input = path("example.mpas");
        writeAll(input, crlf(source, finalBreak));
        const Run r = offset == 32 ? run({"font", input}) : run({"font", "--offset", QString::number(offset), input});
        QCOMPARE(r.err, QString("Font file successfully converted.\n"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, crlf(expected, finalBreak));
    }

    // The first worked example exactly as it reads in mikroPascal with the
    // font offset 65, line by line.
    void workedExampleAsWritten()
    {
        const QStringList expected = example1Converted(Pascal, 65);
        QCOMPARE(expected[0], QString("//WARNING: This font requires Korvex library"));
        QCOMPARE(expected[1], QString("//         and cannot be used with mE's GLCD libs."));
        QCOMPARE(expected[6], QString("const Tiny3x8: array[17] of byte = ("));
        QCOMPARE(expected[7], QString("        $8A, $02, $00, $08, $06, $41,"));
        QCOMPARE(expected[8], QString("        $04, $00, //   1"));
        QCOMPARE(expected[11], QString("        $02, $7F, $49        // Code for char B"));
        QCOMPARE(example1Converted(C, 65)[11], QString("        0x02, 0x7F, 0x49         // Code for char B"));
        QCOMPARE(example1Converted(Basic, 65)[8], QString("        $04, $00, '   1"));
    }

    // The real font sources: the outcome their README gives; every line
    // outside the warning lines and the table comes back byte for byte.
    void realSources_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("charCount");
        QTest::addColumn<int>("firstDataLine");
        QTest::addColumn<QString>("arrayName");

        const QString ok = "Font file successfully converted.\n";
        QTest::newRow("01") << "01_mC_Tiny3x5.c" << 0 << ok << 96 << 12 << "Tiny3x5";
        QTest::newRow("03") << "03_mC_Fixedsys8x14.c" << 0 << ok << 96 << 12 << "Fixedsys8x14";
        QTest::newRow("05") << "05_mC_ArialMonoSAP10x16_lowerhex.c" << 0 << ok << 96 << 12 << "Arial_monospaced_for_SAP10x16";
        QTest::newRow("06") << "06_mC_TerminalCtrlHex8x12.c" << 0 << ok << 128 << 12 << "Terminal_Ctrl_Hex8x12";
        QTest::newRow("10") << "10_mC_FlatUIicons33x33.c" << 0 << ok << 98 << 12 << "flat_ui_pro_icons33x33";
        QTest::newRow("12") << "12_mC_IBMPlexMono12x24.c" << 0
                            << ok + "Font table size reduced from 7992 to 6418 bytes.\n" << 216 << 12 << "IBM_Plex_Mono12x24";
        QTest::newRow("15") << "15_mC_ArcadePix9x11_commentline.c" << 1 << kNotAFont + "\n" << 0 << 0 << "";
        QTest::newRow("22") << "22_mC_LiberationSans11x14_progmem.h" << 0
                            << ok + "Font table size reduced from 276 to 262 bytes.\n" << 12 << 23 << "Liberation_Sans11x14_46_to_57";
        QTest::newRow("27") << "27_mC_fontC64_mikroe_tabs_widthbyte.cpp" << 1 << kNotAFont + "\n" << 0 << 0 << "";
    }
    void realSources()
    {
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(int, charCount);
        QFETCH(int, firstDataLine);
        QFETCH(QString, arrayName);

        const Run r = run({"font", kFonts + file});
        QCOMPARE(r.err, message);
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY(r.out.isEmpty());
            return;
        }
        const QList<QByteArray> in = rawLines(readAll(kFonts + file));
        const QList<QByteArray> out = rawLines(r.out);
        QVERIFY(r.out.endsWith("\r\n"));
        QVERIFY(!r.out.contains("\r\r") && !QByteArray(r.out).replace("\r\n", "").contains('\n'));
        QCOMPARE(out.size(), in.size() + 1 + charCount);
        QCOMPARE(out[firstDataLine - 1], "const unsigned short " + arrayName.toLatin1() + "[] = {");
        const QByteArray count = QByteArray::number(charCount, 16).toUpper().rightJustified(2, '0');
        QVERIFY(out[firstDataLine].startsWith("        0x82, 0x" + count + ", 0x00, 0x"));
        const int tableEnd = firstDataLine + charCount; // first line after the data rows, before conversion
        for (int i = 0; i < in.size(); ++i) {
            const bool warning = in[i].startsWith("//WARNING") || (i > 0 && in[i - 1].startsWith("//WARNING"));
            const int o = i < firstDataLine ? i : i + 1 + charCount;
            if (i >= firstDataLine && i < tableEnd) {
                // A cut row keeps its comment in its column.
                QCOMPARE(out[o].indexOf("//"), in[i].indexOf("//"));
                continue;
            }
            if (warning || i == firstDataLine - 1)
                continue;
            QVERIFY2(out[o] == in[i], qPrintable(QString("line %1 changed").arg(i)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliFont)
#include "tst_cli_font.moc"
