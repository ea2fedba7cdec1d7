// What korvex-convert must never do: write over one of its inputs, let two
// inputs write the same output, start work on a wrong command line, die when
// memory runs out, or leave temporary files behind when it is interrupted.
// Each command line runs in a folder of its own, made from a list of files.

#include "tests/support/robustness.h"

#include "cli/batch.h"
#include "cli/commandline.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <map>

#ifndef _WIN32
#include <signal.h>
#endif

using namespace robust;

namespace {

const QString kFontFixture = kFixtures + "/fonts/01_mC_Tiny3x5.c";
const QString kBmpFixture = kFixtures + "/bmp/size_8x8_frame_1bpp.bmp";

// Makes the files of a case in folder. Each entry is "path=kind": kind is
// font or bmp (a fixture's bytes), old (a few bytes of text), or dir (an
// empty folder); "path@target" is a symbolic link and "path#target" a hard
// link, target relative to folder.
bool makeFiles(const QString& folder, const QStringList& entries)
{
    // Each entry splits at the first '=', '@' or '#', so every entry must carry one of them. Names
    // and targets are relative to folder, for example "out/b.c#in/a.c" hard-links out/b.c to
    // in/a.c.
    const QDir root(folder);
    for (const QString& entry : entries) {
        const qsizetype at = entry.indexOf(QRegularExpression("[=@#]"));
        const QString name = entry.left(at);
        const QChar how = entry[at];
        const QString what = entry.mid(at + 1);
        // The entry's parent folders are made first, so a name such as "fonts/a.c" needs no
        // separate "fonts=dir" entry.
        root.mkpath(QFileInfo(root.filePath(name)).path());
        bool made = false;
        if (how == '@') {
            // The link is made at name and points at folder joined with the target. Because the
            // link holds that full path, it resolves no matter which directory the converter runs
            // in.
            made = QFile::link(root.filePath(what), root.filePath(name));
        } else if (how == '#') {
#ifdef _WIN32
            // Hard links are not made here, so such an entry fails. commandLines skips those rows
            // on Windows before it gets this far.
            made = false;
#else
            // POSIX link() returns 0 on success. encodeName turns each path into the local 8-bit
            // form the system call expects.
            made = ::link(QFile::encodeName(root.filePath(what)).constData(),
                          QFile::encodeName(root.filePath(name)).constData()) == 0;
#endif
        } else if (what == "dir") {
            // "dir" is checked before the file case, so it makes an empty folder and not a file.
            made = root.mkpath(name);
        } else {
            // Any kind other than font or bmp, such as "old", gets the same short text. That text
            // lets tests check that an earlier file kept its bytes.
            const QByteArray bytes = what == "font" ? readAll(kFontFixture)
                : what == "bmp"                   ? readAll(kBmpFixture)
                                                  : QByteArray("old contents\n");
            made = writeAll(root.filePath(name), bytes);
        }
        // Makes the entries in order and stops at the first failure. Files made before it stay on
        // disk.
        if (!made)
            return false;
    }
    return true;
}

// Names of the files in folder and below, with no temporary file among them.
QStringList temporaryFilesIn(const QString& folder)
{
    QStringList found;
    // Matches files whose names start with ".kvx", in folder and every subfolder. QDir::Hidden is
    // needed because on Unix a dot name is hidden and would otherwise be skipped.
    QDirIterator it(folder, {".kvx*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // The list holds full paths. Callers require it to be empty, so a failure prints the leftover
    // paths.
    return found;
}


} // namespace

// Each case runs the converter in its own numbered folder under one temporary directory, so files
// from one case never meet another.
class TestCliSafety : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Counts folders across every test function and data row and is never reset. This keeps case
    // folders unique for the whole run.
    int caseNumber = 0;

    QString newCaseFolder()
    {
        // Pre-increment makes the first folder "case1".
        const QString folder = dir.filePath("case" + QString::number(++caseNumber));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // Stops the run at once if the temporary directory could not be made, since every case builds
    // its files inside it.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A table of command lines: the files they need, the exit status, what
    // standard error must say, the files that must keep their bytes, the
    // files that must exist afterwards and those that must not.
    void commandLines_data()
    {
        // Entries use the makeFiles syntax, and all paths are relative to the case folder.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // These files are compared byte for byte before and after the run.
        QTest::addColumn<QStringList>("unchanged");
        QTest::addColumn<QStringList>("existing");
        // These must not exist at all, neither as a file nor as a folder.
        QTest::addColumn<QStringList>("absent");

        // Outputs that are inputs: refused for that file, exit 1.
        QTest::newRow("bitmap --output is its own input")
            << QStringList{"same.bmp=bmp"} << QStringList{"bitmap", "--area", "--output", "same.bmp", "same.bmp"} << 1
            << "not written: the output same.bmp is the input same.bmp" << QStringList{"same.bmp"} << QStringList{}
            << QStringList{};
        // With more than one input, each line of standard error starts with its input's name, so
        // the expected text carries the "fonts/b.c: " prefix.
        QTest::newRow("font --output-dir is the sources' own folder")
            << QStringList{"fonts/a.c=font", "fonts/b.c=font"}
            << QStringList{"font", "--output-dir", "fonts", "fonts/a.c", "fonts/b.c"} << 1
            << "fonts/b.c: not written: the output fonts/b.c is the input fonts/b.c"
            << QStringList{"fonts/a.c", "fonts/b.c"} << QStringList{} << QStringList{};
        // alias is a symbolic link to fonts, so alias/a.c and fonts/a.c are spelt differently but
        // name one file. The refusal shows the check goes by the file, not by the spelling.
        QTest::newRow("--output-dir given as a different path to the sources' folder")
            << QStringList{"fonts/a.c=font", "alias@fonts"}
            << QStringList{"font", "--output-dir", "alias", "fonts/a.c"} << 1
            << "not written: the output alias/a.c is the input fonts/a.c" << QStringList{"fonts/a.c"}
            << QStringList{} << QStringList{};
        // link.c resolves to a.c, so writing through it would overwrite the input.
        QTest::newRow("--output is a symbolic link to the input")
            << QStringList{"a.c=font", "link.c@a.c"} << QStringList{"font", "--output", "link.c", "a.c"} << 1
            << "not written: the output link.c is the input a.c" << QStringList{"a.c"} << QStringList{}
            << QStringList{};
        // out/b.c is a hard link to in/a.c, so writing it would change in/a.c. Only b.c is
        // refused; a.c still reaches out/a.c, which the existing column checks.
        QTest::newRow("the output is a hard link to another input; the other file goes on")
            << QStringList{"in/a.c=font", "in/b.c=font", "out/b.c#in/a.c"}
            << QStringList{"font", "--output-dir", "out", "in/a.c", "in/b.c"} << 1
            << "in/b.c: not written: the output out/b.c is the input in/a.c" << QStringList{"in/a.c", "in/b.c"}
            << QStringList{"out/a.c"} << QStringList{};
        // Name clashes: nothing written, exit 2.
        QTest::newRow("two pictures of one name into one folder")
            << QStringList{"a/pic.bmp=bmp", "b/pic.bmp=bmp", "out=dir", "out/keep.txt=old"}
            << QStringList{"bitmap", "--area", "--output-dir", "out", "a/pic.bmp", "b/pic.bmp"} << 2
            << "korvex-convert: 'a/pic.bmp' and 'b/pic.bmp' would both be written to out/pic.txt; nothing was written"
            << QStringList{"out/keep.txt"} << QStringList{} << QStringList{"out/pic.txt"};
        // first.bmp comes first and has no clash, yet out/first.txt must be absent. So clashes are
        // found before any file is converted. pic.bmp and ./pic.bmp name one file, but they still
        // count as a clash.
        QTest::newRow("one picture given twice, another converted first")
            << QStringList{"pic.bmp=bmp", "first.bmp=bmp", "out=dir"}
            << QStringList{"bitmap", "--area", "--output-dir", "out", "first.bmp", "pic.bmp", "./pic.bmp"} << 2
            << "'pic.bmp' and './pic.bmp' would both be written to out/pic.txt" << QStringList{}
            << QStringList{} << QStringList{"out/pic.txt", "out/first.txt"};
        // With three inputs the names are joined as "a, b and c" and the verb becomes "all". The
        // old out/f.c keeps its bytes.
        QTest::newRow("three fonts of one name")
            << QStringList{"a/f.c=font", "b/f.c=font", "c/f.c=font", "out/f.c=old"}
            << QStringList{"font", "--output-dir", "out", "a/f.c", "b/f.c", "c/f.c"} << 2
            << "'a/f.c', 'b/f.c' and 'c/f.c' would all be written to out/f.c" << QStringList{"out/f.c"}
            << QStringList{} << QStringList{};
        // The output name drops everything after the last dot and adds .txt, so pic.bmp and
        // pic.dib both map to out/pic.txt.
        QTest::newRow("pictures whose names differ only after the last dot")
            << QStringList{"pic.bmp=bmp", "pic.dib=bmp", "out=dir"}
            << QStringList{"bitmap", "--icon", "--output-dir", "out", "pic.bmp", "pic.dib"} << 2
            << "would both be written to out/pic.txt" << QStringList{} << QStringList{} << QStringList{"out/pic.txt"};

        // Usage faults: found once, before any work, exit 2.
        QTest::newRow("empty --output")
            << QStringList{"a.c=font"} << QStringList{"font", "--output", "", "a.c"} << 2
            << "korvex-convert: --output needs a file name" << QStringList{"a.c"} << QStringList{} << QStringList{};
        // An empty value after "=" is refused just like an empty separate argument.
        QTest::newRow("empty --output=")
            << QStringList{"pic.bmp=bmp"} << QStringList{"bitmap", "--icon", "--output=", "pic.bmp"} << 2
            << "korvex-convert: --output needs a file name" << QStringList{"pic.bmp"} << QStringList{}
            << QStringList{};
        // The absent column also checks that the folder is not created.
        QTest::newRow("missing --output-dir")
            << QStringList{"a.c=font", "b.c=font"} << QStringList{"font", "--output-dir", "nowhere", "a.c", "b.c"} << 2
            << "korvex-convert: --output-dir nowhere: no such folder" << QStringList{} << QStringList{}
            << QStringList{"nowhere"};
        // The file named by --output-dir keeps its bytes.
        QTest::newRow("--output-dir is a file")
            << QStringList{"a.c=font", "plain=old"} << QStringList{"font", "--output-dir", "plain", "a.c"} << 2
            << "korvex-convert: --output-dir plain: not a folder" << QStringList{"plain"} << QStringList{}
            << QStringList{};

        // What still works.
        QTest::newRow("outputs beside their inputs under other names")
            << QStringList{"pics/a.bmp=bmp", "pics/b.bmp=bmp"}
            << QStringList{"bitmap", "--icon", "--output-dir", "pics", "pics/a.bmp", "pics/b.bmp"} << 0
            << "pics/b.bmp: Converted to mP array of 8 bytes" << QStringList{"pics/a.bmp", "pics/b.bmp"}
            << QStringList{"pics/a.txt", "pics/b.txt"} << QStringList{};
        // Only a.c must keep its bytes; out/a.c only has to exist once its old contents are
        // replaced.
        QTest::newRow("an old output is replaced")
            << QStringList{"a.c=font", "out/a.c=old"} << QStringList{"font", "--output-dir", "out", "a.c"} << 0
            << "Font file successfully converted." << QStringList{"a.c"} << QStringList{"out/a.c"} << QStringList{};
    }

    void commandLines()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, unchanged);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, absent);

#ifdef _WIN32
        // Skips the whole row on Windows when any entry needs a symbolic or hard link.
        for (const QString& f : files)
            if (f.contains('@') || f.contains('#'))
                QSKIP("needs links");
#endif
        const QString folder = newCaseFolder();
        QVERIFY(makeFiles(folder, files));
        // Takes a snapshot of each protected file, keyed by its relative name, before the
        // converter runs.
        std::map<QString, QByteArray> before;
        for (const QString& name : unchanged)
            before[name] = readAll(folder + "/" + name);

        // Runs in the case folder, so the relative paths in args and in the expected messages
        // resolve there.
        const Run r = runConvert(args, folder);
        QCOMPARE(r.exitCode, status);
        // Matched with contains, so a row may give only a fragment of standard error.
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A usage refusal must print exactly two newline-ended lines and nothing more.
        if (status == korvex::cli::kExitUsage)
            QCOMPARE(r.err.count('\n'), 2); // one message and the hint
        for (const QString& name : unchanged)
            QVERIFY2(readAll(folder + "/" + name) == before[name], qPrintable(name + " changed"));
        for (const QString& name : existing)
            QVERIFY2(QFileInfo(folder + "/" + name).isFile(), qPrintable(name + " is missing"));
        for (const QString& name : absent)
            QVERIFY2(!QFileInfo::exists(folder + "/" + name), qPrintable(name + " was made"));
        // Checked for every row, refusals included: no run may leave a temporary file anywhere in
        // its folder.
        QCOMPARE(temporaryFilesIn(folder), QStringList());
    }

    // The same usage faults through the command library, in this process:
    // refused before any file is opened.
    void usageFaultsInProcess_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"typesetter"};
        // missing.c need not exist, because the refusal must come before any input is opened.
        QTest::newRow("empty --output") << QStringList{"font", "--output=", "missing.c"};
        QTest::newRow("missing --output-dir") << QStringList{"bitmap", "--icon", "--output-dir", "/nonexistent/x", "a.bmp"};
        // "bitmap" is given with no kind option such as --icon or --area.
        QTest::newRow("bitmap without kind") << QStringList{"bitmap", "a.bmp"};
    }

    void usageFaultsInProcess()
    {
        QFETCH(QStringList, args);
        // Each argument is converted to a std::string by toStdString, in UTF-8, for the library
        // call.
        std::vector<std::string> arguments;
        for (const QString& a : args)
            arguments.push_back(a.toStdString());
        // runCommandLine runs in this test's own process and must return kExitUsage for every row.
        QCOMPARE(korvex::cli::runCommandLine(arguments), korvex::cli::kExitUsage);
    }

    void everyCommandHasAUsage()
    {
        // Goes through each command that commands() lists. Each one needs a non-empty name, and
        // its usage text must contain "korvex-convert <name>".
        for (const korvex::cli::Command& command : korvex::cli::commands()) {
            QVERIFY(!command.name.empty());
            QVERIFY2(command.usage().find("korvex-convert " + std::string(command.name)) != std::string_view::npos,
                     command.name.data());
        }
    }

    // After the window's fixed message, the command line says why, on one
    // more line.
    void reasons_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("err");

        const QByteArray frame = readAll(kBmpFixture); // 8 x 8, 1 bit, 94 bytes
        QByteArray twoBits = readAll(kFixtures + "/bmp/size_1x1_black_24bpp.bmp");
        // Byte 28 of a .bmp is the low byte of the info header's bits-per-pixel field. Setting it
        // to 2 gives the 1 x 1 picture an unsupported depth.
        twoBits[28] = 2;
        QByteArray font = readAll(kFontFixture);
        font.replace("FontSize : 3 x 5", "FontSize : 3x8");

        QTest::newRow("empty file") << QByteArray() << "bitmap" << "Device dependent bitmap!\nthe file is empty\n";
        // The length is given because the literal holds zero bytes; without it QByteArray would
        // stop at the first one.
        QTest::newRow("PNG cut in its header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x08\0\0\0\x08", 24) << "bitmap"
                             << "Error reading file!\nPNG header (IHDR) missing or invalid\n";
        QTest::newRow("GIF cut in its colour table") << QByteArray("GIF89a\x08\0\x08\0\x80\0\0", 13) << "bitmap"
                             << "Error reading file!\nthe file is cut short\n";
        QTest::newRow("GIF of another version") << QByteArray("GIF88a\x08\0\x08\0\x80\0\0", 13) << "bitmap"
                             << "Error reading file!\nthis GIF picture is of a version other than 87a and 89a\n";
        QTest::newRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) << "bitmap"
                              << "Error reading file!\nthis is a JPEG picture, not a .bmp, PNG or GIF picture\n";
        QTest::newRow("WebP") << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << "bitmap"
                              << "Error reading file!\nthis is a WebP picture, not a .bmp, PNG or GIF picture\n";
        // The four bytes "RIFF" alone, with no WEBP tag after them, are reported as text and not
        // as WebP.
        QTest::newRow("RIFF alone") << QByteArray("RIFF") << "bitmap"
                                    << "Error reading file!\nthis is a text file, not a .bmp, PNG or GIF picture\n";
        QTest::newRow("text") << QByteArray("const logo = 1;\r\n") << "bitmap"
                              << "Error reading file!\nthis is a text file, not a .bmp, PNG or GIF picture\n";
        // With no known signature, the message names the signatures it looked for.
        QTest::newRow("unknown bytes") << QByteArray("\x01\x02\x03\x04", 4) << "bitmap"
                                       << "Error reading file!\nthis is not a .bmp, PNG or GIF picture: it begins with neither \"BM\" nor the PNG or GIF signature\n";
        // The fixture is 94 bytes in all, so its headers call for 94; cutting it to 70 leaves the
        // pixels short.
        QTest::newRow("cut in the pixels") << frame.left(70) << "bitmap"
                                           << "Error reading file!\nthe file is cut short: its headers call for 94 "
                                              "bytes, the file has 70\n";
        // 54 is the 14-byte file header plus the 40-byte info header. At 30 bytes even the headers
        // are incomplete.
        QTest::newRow("cut in the headers") << frame.left(30) << "bitmap"
                                            << "Error reading file!\nthe file is cut short: its headers call for 54 "
                                               "bytes, the file has 30\n";
        // This fixture and the next are .bmp files whose compression field is not plain,
        // uncompressed pixels.
        QTest::newRow("RLE4") << readAll(kFixtures + "/bmp/rle4_10x12.bmp") << "bitmap"
                              << "Device dependent bitmap!\nit uses RLE4 compression; save it as an uncompressed .bmp\n";
        QTest::newRow("JPEG compression") << readAll(kFixtures + "/bmp/bad_compression_4_jpeg.bmp") << "bitmap"
                                          << "Error reading file!\nit uses JPEG compression; save it as an "
                                             "uncompressed .bmp\n";
        QTest::newRow("2 bits per pixel") << twoBits << "bitmap"
                                          << "Error reading file!\nit has 2 bits per pixel with no compression; save "
                                             "it as an uncompressed .bmp of 1, 4, 8, 16, 24 or 32 bits per pixel\n";
        QTest::newRow("font size 3x8") << font << "font"
                                       << "Application error!\nline 10: a '//GLCD FontSize : W x H' line belongs "
                                          "here, found '//GLCD FontSize : 3x8' ('' is not a whole number)\n";
    }

    // The input is always named "in", with no extension, so its type must come from its bytes and
    // not its name.
    void reasons()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, command);
        QFETCH(QString, err);
        const QString folder = newCaseFolder();
        QVERIFY(writeAll(folder + "/in", bytes));
        // Bitmap rows all use --icon; font rows use no options.
        const QStringList args = command == "font" ? QStringList{"font", "in"} : QStringList{"bitmap", "--icon", "in"};
        const Run r = runConvert(args, folder);
        // Unlike commandLines, standard error must match exactly, with each line prefixed by the
        // input's name.
        QCOMPARE(r.err, namedLines("in", err));
        QCOMPARE(r.exitCode, 1);
        // Nothing may reach standard output when the file is refused.
        QVERIFY(r.out.isEmpty());
    }

    // An output name of 255 bytes, the most a file system allows: the
    // temporary file beside it has a short name of its own.
    void longestOutputName_data()
    {
        QTest::addColumn<bool>("intoFolder");
        QTest::newRow("--output") << false;
        QTest::newRow("--output-dir") << true;
    }

    void longestOutputName()
    {
        QFETCH(bool, intoFolder);
        const QString folder = newCaseFolder();
        // 251 'n's plus ".txt" make 255 ASCII bytes. The input uses the same stem with ".bmp", so
        // both ways of naming the output reach this name.
        const QString name = QString(251, 'n') + ".txt"; // 255 bytes
        QVERIFY(writeAll(folder + "/" + QString(251, 'n') + ".bmp", readAll(kBmpFixture)));
        const QStringList args = intoFolder
            ? QStringList{"bitmap", "--icon", "--output-dir", "out", QString(251, 'n') + ".bmp"}
            : QStringList{"bitmap", "--icon", "--output", "out/" + name, QString(251, 'n') + ".bmp"};
        // out must exist before the run. Its order relative to building args does not matter.
        QVERIFY(QDir(folder).mkpath("out"));
        const Run r = runConvert(args, folder);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // "array [8] of byte" is text the converted output must contain.
        QVERIFY(readAll(folder + "/out/" + name).contains("array [8] of byte"));
        // Exactly one file, hidden ones included, may be in out. No temporary file beside the long
        // name survives.
        QCOMPARE(QDir(folder + "/out").entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // Out of memory is one file's error: with an address-space limit, a
    // font source too large for it fails with its message and the files
    // before and after it are converted and in place. A huge picture needs
    // no memory at all and is refused with its usual message.
    void outOfMemory_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("font source of 160 MB under 200 MB")
            << "font" << "big.c: not enough memory to convert big.c\n";
        QTest::newRow("768 MB picture under 200 MB") << "bitmap"
                                                      << "big.bmp: Icon size is too big!\nbig.bmp: the picture is 16000 x 16000; an icon is 1 to 240 wide and 1 to 128 high\n";
    }

    void outOfMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer the limit would stop the process before the test means it to, so
        // the case is skipped.
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
#endif
#ifdef _WIN32
        // The address-space limit relies on setrlimit, which Windows does not have.
        QSKIP("needs setrlimit");
#else
        QFETCH(QString, command);
        QFETCH(QString, message);
        const QString folder = newCaseFolder();
        QVERIFY(QDir(folder).mkpath("out"));
        const bool font = command == "font";
        const QString ext = font ? ".c" : ".bmp";
        // a and c are small copies of the fixture placed before and after big in the batch, so the
        // test can show that the files around the failure still convert.
        for (const char* small : {"a", "c"})
            QVERIFY(writeAll(folder + "/" + QString(small) + ext, readAll(font ? kFontFixture : kBmpFixture)));
        QFile big(folder + "/big" + ext);
        QVERIFY(big.open(QIODevice::WriteOnly));
        if (font) {
            // One font whose rows repeat until the file holds 160 MB.
            const QByteArray fixture = readAll(kFontFixture);
            // Finds the first data row: firstRow is its first "0x", rowEnd is just past its
            // newline, and rowStart is just after the newline before it.
            const qsizetype firstRow = fixture.indexOf("0x");
            const qsizetype rowEnd = fixture.indexOf('\n', firstRow) + 1;
            const qsizetype rowStart = fixture.lastIndexOf('\n', firstRow) + 1;
            // Writes the fixture up to and including its first row, so the font head stays valid.
            QVERIFY(big.write(fixture.left(rowEnd)) > 0);
            // That one row is repeated 16384 times per write, so the 160 MB is reached in fewer,
            // larger writes.
            const QByteArray rows = fixture.mid(rowStart, rowEnd - rowStart).repeated(1 << 14);
            // Stops at the first size of at least 167,772,160 bytes, so the file may run slightly
            // over.
            while (big.size() < 160LL * 1024 * 1024)
                QVERIFY(big.write(rows) == rows.size());
            // The rest of the fixture closes the array after all the copied rows.
            QVERIFY(big.write(fixture.mid(rowEnd)) > 0);
        } else {
            // 16000 x 16000 at 24 bits; the pixel bytes are a hole in the file.
            QByteArray header = readAll(kFixtures + "/bmp/size_1x1_black_24bpp.bmp").left(54);
            // Writes a 32-bit value into the header low byte first, as .bmp stores numbers.
            const auto put32 = [&header](int at, quint32 v) {
                for (int i = 0; i < 4; ++i)
                    header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
            };
            // Bytes 18 and 22 of a .bmp hold the info header's width and height.
            put32(18, 16000);
            put32(22, 16000);
            QVERIFY(big.write(header) == 54);
            // Each row is 16000 pixels x 3 bytes = 48000 bytes, already a multiple of 4, so no
            // padding is needed. With 16000 rows the file becomes 54 + 768,000,000 bytes, and the
            // extended bytes read as zero.
            QVERIFY(big.resize(54 + 48000LL * 16000));
        }
        big.close();

        const QStringList args = font ? QStringList{"font", "--output-dir", "out", "a.c", "big.c", "c.c"}
                                      : QStringList{"bitmap", "--icon", "--output-dir", "out", "a.bmp", "big.bmp",
                                                    "c.bmp"};
        // The 200 MB limit is 209,715,200 bytes and applies only to the child process, not to the
        // test.
        ChildSetup limited;
        limited.addressSpaceLimit = 200ll * 1024 * 1024;
        limited.workingDir = folder;
        // Runs with the child setup, so the relative names in args resolve in the case folder.
        const Run r = runProgram(args, limited);
        // The big file is removed right after the run, before any check can fail and end the test
        // early.
        QFile::remove(big.fileName());
        // Status 1 is expected because only the middle file fails.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        const QStringList outputs = font ? QStringList{"a.c", "c.c"} : QStringList{"a.txt", "c.txt"};
        // entryList sorts by name. Exactly the two small outputs must be there: no output from big
        // and no hidden leftovers.
        QCOMPARE(QDir(folder + "/out").entryList(QDir::Files | QDir::Hidden), outputs);
        // a and c come from the same font fixture, so their outputs must match. For bitmaps the
        // "|| !font" makes the check pass as it stands.
        QVERIFY(readAll(folder + "/out/" + outputs.first()) == readAll(folder + "/out/" + outputs.last()) || !font);
#endif
    }

    // A signal in the middle of a batch of 2,000 files: the outputs already
    // in place stay whole, no temporary file is left, and the status is
    // 128 + the signal's number.
    void interrupted_data()
    {
        // On Windows no rows are added, and the test skips itself.
        QTest::addColumn<int>("signalNumber");
#ifndef _WIN32
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
    }

    void interrupted()
    {
#ifdef _WIN32
        QSKIP("sends POSIX signals");
#else
        QFETCH(int, signalNumber);
        const QString folder = newCaseFolder();
        QVERIFY(QDir(folder).mkpath("in"));
        QVERIFY(QDir(folder).mkpath("out"));
        const QByteArray font = readAll(kFontFixture);
        QStringList args{"font", "--output-dir", "out"};
        // Names are padded to four digits, f0000 to f1999, so their sorted order matches the order
        // on the command line.
        for (int i = 0; i < 2000; ++i) {
            const QString name = QString("in/f%1.c").arg(i, 4, 10, QChar('0'));
            QVERIFY(writeAll(folder + "/" + name, font));
            args << name;
        }
        // What each output holds when whole.
        const Run single = runConvert({"font", "in/f0000.c"}, folder);
        QCOMPARE(single.exitCode, 0);

        // A QProcess is used directly so the test can send a signal while the batch runs.
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(kConvertProgram, args);
        QVERIFY(p.waitForStarted());
        // The signal goes when the first group is in place and the next is
        // being written.
        QDir out(folder + "/out");
        QElapsedTimer waited;
        waited.start();
        // Polls every 200 microseconds until a finished "f*.c" appears in out, the process ends,
        // or 60 seconds pass. The pattern does not match names starting with ".kvx".
        while (p.state() == QProcess::Running && out.entryList({"f*.c"}, QDir::Files).isEmpty()
               && waited.elapsed() < 60000)
            QThread::usleep(200);
        // If the batch already finished, the signal would prove nothing, so the case fails here.
        QVERIFY2(p.state() == QProcess::Running, "the batch ended before the signal could be sent");
        ::kill(static_cast<pid_t>(p.processId()), signalNumber);
        // The converter must notice the signal and exit within 60 seconds.
        QVERIFY(p.waitForFinished(60000));
        // NormalExit means the program handled the signal and exited on its own. Being killed by
        // the signal would show up as a crash instead.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // For example, SIGTERM is 15 on Linux, so the expected status there is 143.
        QCOMPARE(p.exitCode(), 128 + signalNumber);

        // Checked again after the interruption: the program must delete its temporary files before
        // it exits.
        QCOMPARE(temporaryFilesIn(folder), QStringList());
        const QStringList done = out.entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!done.isEmpty());
        // At least one file but fewer than all 2000 were converted, which shows the signal came
        // mid-batch.
        QVERIFY2(done.size() < 2000, "every file was converted before the signal");
        for (const QString& name : done)
            QVERIFY2(readAll(out.filePath(name)) == single.out, qPrintable(name + " is not whole"));
#endif
    }
};

// Builds main() with a QCoreApplication and runs every private slot of TestCliSafety.
QTEST_GUILESS_MAIN(TestCliSafety)
#include "tst_cli_safety.moc"
