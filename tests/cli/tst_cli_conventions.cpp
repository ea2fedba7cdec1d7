// korvex-convert behaves like the tools it sits beside: "-" is standard input
// and standard output, pipes and FIFOs are read like files (up to a limit),
// --help and -h print the usage asked for, --quiet leaves out the messages of
// files converted without fault, and ./run.sh keeps the caller's folder.

#include "tests/support/bdffont.h"
#include "tests/support/convertprocess.h"

#include "cli/commandline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Folder of the test data, fixed at build time by the KORVEX_TEST_DATA_DIR macro; the fonts and
// pictures below are read from it.
const QString kFixtures = QStringLiteral(KORVEX_TEST_DATA_DIR);
// Expected wording of the first line of a refused font, compared verbatim in several rows, so any
// change to the program's message must be made here too.
const QString kNotAFont = "Doesn't seem to be a proper font file from GLCD Font Creator 1.1.0 - mE Edition!";
// Why a text without the font tool's warning line is refused.
const QString kNoWarning = "no '//WARNING: This Font Require X-GLCD Lib.' line, nor another warning line of the font tool";
// Second line of every usage error (exit status 2), appended after the line that names the fault.
const QString kHint = "Try 'korvex-convert --help'.\n";
// 64 MiB, that is 64 << 20 = 67,108,864 bytes: the most read from a pipe. Rows feed exactly this
// many bytes and one byte more, to check both sides of the bound.
constexpr qsizetype kLimit = qsizetype{64} << 20;

// Fixtures are read afresh on each call. They are used both to fill the temporary folder and as
// standard input, so a file run and a stdin run see the same bytes.
QByteArray frameBmp() { return readAll(kFixtures + "/bmp/size_8x8_frame_1bpp.bmp"); }
QByteArray tinyFont() { return readAll(kFixtures + "/fonts/01_mC_Tiny3x5.c"); }

// Finds the command by name in korvex::cli::commands() and returns its usage text as bytes. An
// unknown name gives a placeholder text instead, so a comparison with it fails rather than
// crashing.
QByteArray usageOf(std::string_view command)
{
    for (const korvex::cli::Command& c : korvex::cli::commands())
        if (c.name == command)
            return QByteArray(c.usage().data(), static_cast<qsizetype>(c.usage().size()));
    return "<no such command>";
}

// One successful run of each command of the table: its options and its input
// (a file of the test's folder), and whether more than one input needs
// --output-dir. A command of the table without a run here fails
// everyCommandSharesTheConventions, so that a new command is checked too.
struct CommandRun {
    // Matched against Command::name by runOf.
    const char* name;
    QStringList options;
    // Relative to the test's temporary folder, where initTestCase creates it.
    QString input;
    // When set, the batch in everyCommandSharesTheConventions adds "--output-dir out" before its
    // inputs.
    bool batchNeedsFolder;
    // False for a command tried with missing.file alone, as typeface is.
    bool severalInputs = true;
};
// Each input named here exists once initTestCase has run; frame.txt is written by the program
// itself in that step.
const CommandRun kCommandRuns[] = {
    {"font", {}, "tiny.c", true},
    {"bitmap", {"--icon"}, "frame.bmp", true},
    {"show", {}, "frame.txt", false},
    {"typeface", {"--size", "8"}, "tiny.bdf", false, false},
};

// Linear search by name; nullptr makes everyCommandSharesTheConventions fail with a message that
// names the command.
const CommandRun* runOf(std::string_view command)
{
    for (const CommandRun& run : kCommandRuns)
        if (command == run.name)
            return &run;
    return nullptr;
}

// Runs korvex-convert in folder with input on its standard input.
ConvertRun runWithInput(const QStringList& args, const QString& folder, const QByteArray& input)
{
    // A default ConvertRun is returned when the program does not start, so the row then fails on
    // its comparisons.
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(kConvertProgram, args);
    if (!p.waitForStarted())
        return {};
    // Written in pieces, as a pipe takes them; the program may stop reading.
    for (qsizetype at = 0; at < input.size() && p.state() == QProcess::Running; at += 1 << 20) {
        // Pieces of 1 MiB (1 << 20). The loop also stops once the program leaves the Running
        // state, as in the rows past the limit where it quits after 64 MiB; this way the test does
        // not keep writing into a pipe nobody reads.
        p.write(input.mid(at, 1 << 20));
        // Waits until the piece is taken, or until 60 s pass without progress, before the next one
        // is queued. This keeps at most one piece in the write buffer.
        while (p.bytesToWrite() > 0 && p.waitForBytesWritten(60000)) {
        }
    }
    // Gives the program end of file; without it, a program reading standard input to its end would
    // wait for ever.
    p.closeWriteChannel();
    return finishedRun(p);
}

#ifndef _WIN32
// Opens the writing end of a FIFO once the program opens its reading end;
// -1 when the program ends without opening it (rather than waiting for ever).
int openWhenRead(const QString& fifo, QProcess& reader)
{
    // The path in the local 8-bit encoding that open() expects.
    const QByteArray name = QFile::encodeName(fifo);
    for (;;) {
        // On a FIFO, a nonblocking open for writing fails with ENXIO while no process has it open
        // for reading, instead of blocking. That is why this loop polls.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        // Any error other than ENXIO is final. Otherwise waitForFinished(10) both spaces the tries
        // 10 ms apart and notices when the program has ended, which returns -1.
        if (errno != ENXIO || reader.state() == QProcess::NotRunning || reader.waitForFinished(10))
            return -1;
    }
}
#endif

} // namespace

// Every test shares the one temporary folder dir, filled once by initTestCase; rows run the
// program with it as the working folder and name files relative to it.
class TestCliConventions : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Fixtures: a real font and picture, bad.c (a CRLF text that is no font), text.bmp (text under
    // a picture's name), empty.bmp of zero bytes, a small BDF font, and an out folder for
    // --output-dir.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeAll(dir.filePath("frame.bmp"), frameBmp()));
        QVERIFY(writeAll(dir.filePath("tiny.c"), tinyFont()));
        QVERIFY(writeAll(dir.filePath("bad.c"), "no font here\r\n"));
        QVERIFY(writeAll(dir.filePath("text.bmp"), "hello\n"));
        QVERIFY(writeAll(dir.filePath("empty.bmp"), ""));
        QVERIFY(writeAll(dir.filePath("tiny.bdf"), bdfFont(6, 2, {{33, {"#", "#", "#", " ", "#"}}})));
        QVERIFY(QDir(dir.path()).mkpath("out"));
        // frame.txt comes from the program under test. The show rows therefore read the current
        // bitmap output, and if this conversion fails, every show row fails too.
        QCOMPARE(runConvert({"bitmap", "--icon", "--output", "frame.txt", "frame.bmp"}, dir.path()).exitCode, 0);
    }

    // One table: the arguments, what standard input holds, the expected
    // standard output and standard error, and the exit status. Where sameAs
    // is given, standard output must be what that command line gives for the
    // same bytes in a file, and an error of "=" its standard error too; an
    // output beginning with "~" need only contain the rest.
    void commandLines_data()
    {
        // Added in the order the rows stream their values; each newRow below must give exactly
        // these six, in this order.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("sameAs");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");

        // An empty sameAs means the row's own out and err are expected literally.
        const QStringList none;
        // Serves as empty standard input and as an empty expected output alike.
        const QByteArray nothing;

        // Standard input and standard output.
        QTest::newRow("picture on stdin, named with --name")
            << QStringList{"bitmap", "--area", "--name", "frame.bmp", "-"} << frameBmp()
            << QStringList{"bitmap", "--area", "frame.bmp"} << nothing << "=" << 0;
        // Without --name, a picture read from "-" is named stdin, both in the array and in the
        // messages.
        QTest::newRow("picture on stdin is called stdin")
            << QStringList{"bitmap", "--icon", "-"} << frameBmp() << none
            << QByteArray("~// GLCD icon name: stdin  8x8\r\n") << "stdin  8x8\nConverted to mP array of 8 bytes\n" << 0;
        QTest::newRow("--name for a file")
            << QStringList{"bitmap", "--icon", "--name=logo", "frame.bmp"} << nothing << none
            << QByteArray("~const logo: array [8] of byte = (") << "logo  8x8\nConverted to mP array of 8 bytes\n" << 0;
        QTest::newRow("font on stdin") << QStringList{"font", "-"} << tinyFont() << QStringList{"font", "tiny.c"}
                                       << nothing << "=" << 0;
        // The same bytes in text.bmp give the reference refusal, so stdin must be refused with the
        // same messages and status 1.
        QTest::newRow("text on stdin, refused as the same file is")
            << QStringList{"bitmap", "--area", "-"} << QByteArray("hello\n") << QStringList{"bitmap", "--area", "text.bmp"}
            << nothing << "=" << 1;
        QTest::newRow("empty stdin") << QStringList{"bitmap", "--icon", "-"} << nothing
                                     << QStringList{"bitmap", "--icon", "empty.bmp"} << nothing << "=" << 1;
        QTest::newRow("no font on stdin") << QStringList{"font", "-"} << QByteArray("no font here\r\n")
                                          << QStringList{"font", "bad.c"} << nothing << "=" << 1;
#ifndef _WIN32
        // Standard output is a pipe here: /dev/stdout leads to it through
        // /proc, where it has no name to open; it is opened as named.
        QTest::newRow("--output /dev/stdout into a pipe")
            << QStringList{"font", "--output", "/dev/stdout", "tiny.c"} << nothing << QStringList{"font", "tiny.c"}
            << nothing << "=" << 0;
        QTest::newRow("--output /dev/stdout, picture from stdin")
            << QStringList{"bitmap", "--area", "--name", "frame.bmp", "--output=/dev/stdout", "-"} << frameBmp()
            << QStringList{"bitmap", "--area", "frame.bmp"} << nothing << "=" << 0;
#endif
        // Exactly 64 MiB is read in full and then refused as no font, so the limit is inclusive.
        // The next row, one byte longer, gets the read error instead.
        QTest::newRow("stdin of the limit exactly") << QStringList{"font", "-"} << QByteArray(kLimit, 'x') << none
                                                    << nothing << "-: " + kNotAFont + "\n-: " + kNoWarning + "\n" << 1;
        QTest::newRow("stdin beyond the limit")
            << QStringList{"font", "-"} << QByteArray(kLimit + 1, 'x') << none << nothing
            << "-: cannot read standard input: it holds more than 64 MiB, the most read from a pipe; give it as a file\n"
            << 1;
        // A valid picture followed by 64 MiB of zero bytes is past the limit. "Error reading
        // file!" comes first, then the limit message.
        QTest::newRow("picture beyond the limit")
            << QStringList{"bitmap", "--icon", "-"} << frameBmp() + QByteArray(kLimit, '\0') << none << nothing
            << "-: Error reading file!\n-: cannot read standard input: it holds more than 64 MiB, the most read from a "
               "pipe; give it as a file\n"
            << 1;
        // frame.txt as written by initTestCase, given on stdin and compared with show run on the
        // file.
        QTest::newRow("array on stdin, shown") << QStringList{"show", "-"} << readAll(dir.filePath("frame.txt"))
                                               << QStringList{"show", "frame.txt"} << nothing << "=" << 0;
        QTest::newRow("show: stdin of the limit exactly")
            << QStringList{"show", "-"} << QByteArray(kLimit, 'x') << none << nothing
            << "-: not an array text or a Korvex font table: no constant array in the text (a line \"const ... = (\" "
               "or \"const ... = {\")\n"
            << 1;
        QTest::newRow("show: stdin beyond the limit")
            << QStringList{"show", "-"} << QByteArray(kLimit + 1, 'x') << none << nothing
            << "-: cannot read standard input: it holds more than 64 MiB, the most read from a pipe; give it as a file\n"
            << 1;
        QTest::newRow("--output - is standard output")
            << QStringList{"bitmap", "--icon", "--output", "-", "frame.bmp"} << nothing
            << QStringList{"bitmap", "--icon", "frame.bmp"} << nothing << "=" << 0;
        QTest::newRow("--output=- from stdin") << QStringList{"font", "--output=-", "-"} << tinyFont()
                                               << QStringList{"font", "tiny.c"} << nothing << "=" << 0;
        // Both inputs go into out; every message is prefixed with its input's name, "-" for
        // standard input.
        QTest::newRow("stdin into a folder, among files")
            << QStringList{"bitmap", "--icon", "--output-dir", "out", "frame.bmp", "-"} << frameBmp() << none << nothing
            << "frame.bmp: frame.bmp  8x8\nframe.bmp: Converted to mP array of 8 bytes\n-: stdin  8x8\n-: Converted "
               "to mP array of 8 bytes\n"
            << 0;
        // A usage error (status 2), found before any input is read, so empty stdin suffices.
        QTest::newRow("stdin twice") << QStringList{"font", "--output-dir", "out", "-", "-"} << nothing << none
                                     << nothing << "korvex-convert: standard input (-) can be read only once\n" + kHint
                                     << 2;
        QTest::newRow("--name with two files")
            << QStringList{"bitmap", "--icon", "--name", "x", "--output-dir", "out", "frame.bmp", "text.bmp"}
            << nothing << none << nothing << "korvex-convert: --name names one picture; give one FILE\n" + kHint << 2;
        QTest::newRow("--name empty") << QStringList{"bitmap", "--icon", "--name=", "frame.bmp"} << nothing << none
                                      << nothing << "korvex-convert: --name needs a name\n" + kHint << 2;
        QTest::newRow("--output - and --output-dir")
            << QStringList{"font", "--output", "-", "--output-dir", "out", "tiny.c"} << nothing << none << nothing
            << "korvex-convert: --output and --output-dir cannot be used together\n" + kHint << 2;

        // Help where people look for it.
        const QByteArray overview = "~Usage:\n  korvex-convert font [--offset N]";
        // The leading "~" makes this a containment check on the start of the general usage.
        QTest::newRow("--help") << QStringList{"--help"} << nothing << none << overview << "" << 0;
        QTest::newRow("-h") << QStringList{"-h"} << nothing << none << overview << "" << 0;
        QTest::newRow("help") << QStringList{"help"} << nothing << none << overview << "" << 0;
        QTest::newRow("font --help") << QStringList{"font", "--help"} << nothing << none << usageOf("font") << "" << 0;
        QTest::newRow("font -h") << QStringList{"font", "-h"} << nothing << none << usageOf("font") << "" << 0;
        QTest::newRow("help font") << QStringList{"help", "font"} << nothing << none << usageOf("font") << "" << 0;
        QTest::newRow("bitmap --help") << QStringList{"bitmap", "--help"} << nothing << none << usageOf("bitmap") << ""
                                       << 0;
        QTest::newRow("bitmap -h among other options")
            << QStringList{"bitmap", "--area", "-h", "frame.bmp"} << nothing << none << usageOf("bitmap") << "" << 0;
        QTest::newRow("help bitmap") << QStringList{"help", "bitmap"} << nothing << none << usageOf("bitmap") << ""
                                     << 0;
        // After "--", "--help" is only a file name. It does not exist, so this is a file fault
        // (status 1), not help.
        QTest::newRow("--help after -- is a file")
            << QStringList{"font", "--", "--help"} << nothing << none << nothing
            << "--help: cannot read --help: No such file or directory\n" << 1;

        // A wrong command line: a one-line hint on standard error.
        QTest::newRow("nothing") << QStringList{} << nothing << none << nothing
                                 << "korvex-convert: no command given\n" + kHint << 2;
        QTest::newRow("unknown command") << QStringList{"fonts"} << nothing << none << nothing
                                         << "korvex-convert: unknown command 'fonts'\n" + kHint << 2;
        QTest::newRow("help for an unknown command") << QStringList{"help", "fonts"} << nothing << none << nothing
                                                     << "korvex-convert: unknown command 'fonts'\n" + kHint << 2;
        QTest::newRow("unknown option") << QStringList{"font", "--loud", "tiny.c"} << nothing << none << nothing
                                        << "korvex-convert: unknown option '--loud' for the font command\n" + kHint
                                        << 2;

        // --quiet: only faults are told.
        QTest::newRow("--quiet, converted") << QStringList{"bitmap", "--icon", "--quiet", "frame.bmp"} << nothing
                                            << QStringList{"bitmap", "--icon", "frame.bmp"} << nothing << "" << 0;
        // A font from the fixture folder, converted into out; with --quiet even its size line is
        // left out of standard error.
        QTest::newRow("--quiet, converted with a size line")
            << QStringList{"font", "--quiet", "--output-dir", "out",
                           kFixtures + "/fonts/22_mC_LiberationSans11x14_progmem.h"}
            << nothing << none << nothing << "" << 0;
        QTest::newRow("--quiet, refused") << QStringList{"font", "--quiet", "bad.c"} << nothing << none << nothing
                                          << "bad.c: " + kNotAFont + "\nbad.c: " + kNoWarning + "\n" << 1;
        QTest::newRow("--quiet in a batch")
            << QStringList{"font", "--output-dir", "out", "--quiet", "tiny.c", "bad.c"} << nothing << none << nothing
            << "bad.c: " + kNotAFont + "\nbad.c: " + kNoWarning + "\n" << 1;
        // --quiet keeps every line of each refusal, in the order the inputs were given.
        QTest::newRow("--quiet, refused picture keeps its reason")
            << QStringList{"bitmap", "--quiet", "--screen", "--output-dir", "out", "frame.bmp", "text.bmp"} << nothing
            << none << nothing
            << "frame.bmp: Doesn't look like GLCD screen :(\nframe.bmp: the picture is 8 x 8; a screen is 102, 128, 160 or 240 wide and 8, 16, ... 128 high\n"
               "text.bmp: Error reading file!\ntext.bmp: this is a text "
               "file, not a .bmp, PNG or GIF picture\n"
            << 1;
    }

    // Each row runs once through runWithInput; rows with sameAs also run their reference command
    // first.
    void commandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, sameAs);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);
        QFETCH(int, status);

        // The reference run uses the same folder, so the files it names are the fixtures of
        // initTestCase.
        if (!sameAs.isEmpty()) {
            const ConvertRun expected = runConvert(sameAs, dir.path());
            // Standard output must then equal the file run's byte for byte. For an err of "=",
            // each line's leading file name ending in .bmp or .c is replaced by "-: ", so
            // "text.bmp: Error reading file!" is expected as "-: Error reading file!".
            out = expected.out;
            // Standard input is named "-" where the file is named.
            if (err == "=")
                err = QString(expected.err).replace(QRegularExpression(QStringLiteral("^[^\n]*?\\.(bmp|c): "),
                                                              QRegularExpression::MultilineOption),
                                           QStringLiteral("-: "));
        }
        const ConvertRun r = runWithInput(args, dir.path(), input);
        // Standard error is always compared exactly; only standard output may use the "~" form.
        QCOMPARE(r.err, err);
        if (out.startsWith('~'))
            QVERIFY2(r.out.contains(out.mid(1)), r.out.left(400).constData());
        else
            QCOMPARE(r.out, out);
        QCOMPARE(r.exitCode, status);
    }

    // What every command of the table shares, checked for each row: -h,
    // --help and "help NAME" print its usage; an unknown option is a usage
    // error that names the command; "--" ends the options; --quiet leaves out
    // the messages of a file done without fault; exit statuses 0, 1 and 2;
    // a failed file's messages go through the common output queue, which
    // names the file before each line.
    void everyCommandSharesTheConventions_data()
    {
        // One row per command of the program's own table, so a command added there is tested here
        // without any edit to this list.
        QTest::addColumn<QString>("command");
        for (const korvex::cli::Command& c : korvex::cli::commands())
            QTest::newRow(c.name.data()) << QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()));
    }
    void everyCommandSharesTheConventions()
    {
        QFETCH(QString, command);
        // A command without an entry in kCommandRuns fails here instead of being skipped.
        const CommandRun* run = runOf(command.toStdString());
        if (!run)
            QFAIL(qPrintable("kCommandRuns has no run of the " + command + " command"));
        const QByteArray usage = usageOf(command.toStdString());
        const QString name = command;

        // Four forms of help, the last with -h among the command's real options and input. Each
        // must print exactly the usage, nothing on standard error, and no conversion.
        for (const QStringList& help : {QStringList{name, "--help"}, QStringList{name, "-h"}, QStringList{"help", name},
                                        QStringList{name} + run->options + QStringList{"-h", run->input}}) {
            const ConvertRun r = runConvert(help, dir.path());
            QVERIFY2(r.out == usage && r.err.isEmpty() && r.exitCode == 0, qPrintable(help.join(' ') + ": " + r.err));
        }

        // The valid input is given too, so the error can only come from option parsing.
        const ConvertRun unknown = runConvert(QStringList{name} + run->options + QStringList{"--loud", run->input}, dir.path());
        QCOMPARE(unknown.err, "korvex-convert: unknown option '--loud' for the " + name + " command\n" + kHint);
        QVERIFY(unknown.out.isEmpty());
        QCOMPARE(unknown.exitCode, 2);

        // After "--" a name that begins with "-" is a file, not an option.
        const ConvertRun dashed = runConvert(QStringList{name} + run->options + QStringList{"--", "-missing"}, dir.path());
        // After "--", "-missing" is a file: the error names it, never speaks of an option, and the
        // status is 1.
        QVERIFY2(dashed.err.contains("-missing") && !dashed.err.contains("option"), qPrintable(dashed.err));
        QCOMPARE(dashed.exitCode, 1);
        // Without "--", the same word is an option, so it is a usage error with status 2.
        const ConvertRun undashed = runConvert(QStringList{name} + run->options + QStringList{"-missing"}, dir.path());
        QCOMPARE(undashed.exitCode, 2);

        // A plain run tells its progress on standard error; the quiet run must drop all of it
        // while writing the same standard output.
        const ConvertRun done = runConvert(QStringList{name} + run->options + QStringList{run->input}, dir.path());
        QCOMPARE(done.exitCode, 0);
        QVERIFY2(!done.err.isEmpty(), "a file done without fault is told");
        const ConvertRun quiet = runConvert(QStringList{name} + run->options + QStringList{"--quiet", run->input}, dir.path());
        QCOMPARE(quiet.err, QString());
        QCOMPARE(quiet.out, done.out);
        QCOMPARE(quiet.exitCode, 0);

        // A file that cannot be read, among others where the command takes
        // several: each of its lines names it, and the others are done.
        QStringList failing = QStringList{name} + run->options;
        // E.g. font gives "font --output-dir out tiny.c missing.file", while typeface gives
        // "typeface --size 8 missing.file".
        if (run->batchNeedsFolder)
            failing << "--output-dir" << "out";
        if (run->severalInputs)
            failing << run->input;
        failing << "missing.file";
        const ConvertRun failed = runConvert(failing, dir.path());
        QCOMPARE(failed.exitCode, 1);
        // Every non-empty line of standard error must begin with the name of one of the inputs.
        const QStringList lines = failed.err.split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines)
            QVERIFY2(line.startsWith("missing.file: ") || (run->severalInputs && line.startsWith(run->input + ": ")),
                     qPrintable(line));
        // Both names must appear at least once, so the good input is done and told too; with a
        // single input, only missing.file is required.
        QVERIFY2(failed.err.contains("missing.file: ") && (!run->severalInputs || failed.err.contains(run->input + ": ")),
                 qPrintable(failed.err));
    }

    // A FIFO and process substitution are read as the same bytes in a file.
    void namedPipes_data()
    {
        // Commands tried on a FIFO, each with a file of the folder whose bytes are written into
        // it.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("font") << QStringList{"font"} << "tiny.c";
        QTest::newRow("show") << QStringList{"show"} << "frame.txt";
    }

    void namedPipes()
    {
#ifdef _WIN32
        QSKIP("needs POSIX FIFOs and bash");
#else
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        const QByteArray bytes = readAll(dir.filePath(file));
        const ConvertRun expected = runConvert(args + QStringList{file}, dir.path());
        QCOMPARE(expected.exitCode, 0);

        // A name per command, e.g. font.fifo, in the shared folder; mkfifo fails if the name
        // already exists, so the two rows need different names.
        const QString fifo = dir.filePath(args.first() + ".fifo");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // The program must be started first: the writer's nonblocking open only succeeds once the
        // program has opened the FIFO for reading.
        p.start(kConvertProgram, args + QStringList{args.first() + ".fifo"});
        QVERIFY(p.waitForStarted());
        {
            const int fd = openWhenRead(fifo, p);
            // On failure, the program's standard error tells why it never opened the FIFO.
            QVERIFY2(fd >= 0, p.readAllStandardError().constData());
            QFile writer;
            // AutoCloseHandle closes the descriptor when writer leaves the block, which gives the
            // reader end of file. Unbuffered sends each write straight to the FIFO.
            QVERIFY(writer.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle));
            QCOMPARE(writer.write(bytes), bytes.size());
        }
        // Waited only after the block, because the program cannot finish before the FIFO's writing
        // end is closed.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), expected.out);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), expected.err);

        // Process substitution needs bash; without it, the rest of the row is skipped after the
        // FIFO part has passed.
        if (QStandardPaths::findExecutable("bash").isEmpty())
            QSKIP("no bash for process substitution");
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        // bash -c runs the script with $0 set to the program path, quoted so spaces survive.
        // "<(cat FILE)" hands the program a path to a pipe carrying the file's bytes.
        shell.start("bash", {"-c", "\"$0\" " + args.join(' ') + " <(cat " + file + ")", kConvertProgram});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(shell.readAllStandardOutput(), expected.out);
        QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), expected.err);
#endif
    }

    // ./run.sh runs the program where the caller stands, with the build
    // found beside the script.
    void runScriptKeepsTheFolder()
    {
#ifdef _WIN32
        QSKIP("run.sh is a bash script");
#else
        // Source folder, fixed at build time, where run.sh and its build folder lie.
        const QString source = QStringLiteral(KORVEX_SOURCE_DIR);
        // Runs only when build/bin/korvex-convert under the source folder is the very program
        // under test, compared by canonical path.
        if (QFileInfo(source + "/build/bin/korvex-convert").canonicalFilePath()
            != QFileInfo(kConvertProgram).canonicalFilePath())
            QSKIP("run.sh builds the dev preset in build/, which is not this build");
        // A fresh folder, so the relative paths below resolve only if run.sh keeps the caller's
        // working folder.
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkpath("sub"));
        QVERIFY(writeAll(here.filePath("sub/mine.bmp"), frameBmp()));
        QProcess p;
        p.setWorkingDirectory(here.path());
        p.start("bash", {source + "/run.sh", "korvex-convert", "bitmap", "--icon", "--output", "sub/mine.txt",
                         "sub/mine.bmp"});
        // 300000 ms, five minutes, to allow for the script's build step.
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The array name comes from the input's file name, mine.bmp giving mine_bmp.
        QVERIFY(readAll(here.filePath("sub/mine.txt")).contains("const mine_bmp: array [8] of byte"));
#endif
    }
};

// Runs the test slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCliConventions)
#include "tst_cli_conventions.moc"
