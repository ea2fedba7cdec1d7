// Writes that fail: korvex-convert's outputs (the converted font, the array
// text, standard output) and the settings file that both windows write at
// exit, into a read-only folder, over a read-only file, onto a full device
// and onto a disk that fills up in the middle of the write. Every case must
// leave the old file whole and the folder as it was, report the system's
// reason, and (korvex-convert) end with status 1.

#include "tests/support/robustness.h"

#include "common/linelist.h"
#include "common/settings.h"

#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

using namespace robust;
namespace fs = std::filesystem;

namespace {

enum class Fault {
    ReadOnlyFolder,    // the output's folder may not be written
    ReadOnlyFile,      // the old file may not be written; its folder may
    FullDevice,        // the output is /dev/full (or a link to it)
    DiskFillsUp,       // the file may grow only to 64 bytes: the write stops halfway
    FullFileSystem,    // a small file system with no room left
};

// What the old output file holds before each write.
const QByteArray kOldOutput = "the previous output\r\nkept whole\r\n";

// The system's reason that each fault must bring back.
int errorOf(Fault fault)
{
    switch (fault) {
    case Fault::ReadOnlyFolder:
    case Fault::ReadOnlyFile:
        return EACCES;
    case Fault::FullDevice:
    case Fault::FullFileSystem:
        return ENOSPC;
    case Fault::DiskFillsUp:
        break;
    }
    return EFBIG;
}

// A small file system that is full, mounted on folder. It is a tmpfs of
// 64 KiB in a mount namespace of this test process alone, so nothing outside
// the test sees it and it goes with the process. Only root may mount; the
// reason why it cannot be made otherwise.
QString mountSmallFileSystem(const QString& folder)
{
#ifdef __linux__
    if (!runningAsRoot())
        return "only root can mount a file system; the row that fills the disk halfway covers the same write";
    static const int unshared = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return errno;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
    }();
    if (unshared != 0)
        return "no mount namespace of our own: " + systemReason(unshared);
    if (::mount("korvex-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=64k,mode=0755") != 0)
        return "cannot mount a small tmpfs: " + systemReason(errno);
    return {};
#else
    (void)folder;
    return "needs Linux's tmpfs";
#endif
}

void unmount(const QString& folder)
{
#ifdef __linux__
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
#else
    (void)folder;
#endif
}

// Why /dev/full cannot stand in for a full disk here, or nothing: some
// containers make it writable by root alone.
QString fullDeviceMissing()
{
    const QFileInfo device("/dev/full");
    if (!device.exists())
        return "no /dev/full on this system";
    if (!device.isWritable())
        return "this user may not write /dev/full on this system";
    return {};
}

// Fills the file system that holds folder until not one byte more fits.
bool fillUp(const QString& folder)
{
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Top up what the last block left: single bytes until none fits.
    QFile rest(folder + "/rest");
    if (rest.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        while (rest.write("x", 1) == 1) {
        }
    }
    return true;
}

// The folder that a case writes into, with the fault in place; the setup
// the writing process needs. Undoes itself.
class FaultyFolder {
public:
    FaultyFolder(const QString& base, Fault fault, const QString& fileName, const QByteArray& oldContent)
        : folder_(base + "/out"), fault_(fault)
    {
        QDir().mkpath(folder_);
        file_ = folder_ + "/" + fileName;
        switch (fault) {
        case Fault::FullFileSystem:
            skipReason_ = mountSmallFileSystem(folder_);
            if (!skipReason_.isEmpty())
                return;
            mounted_ = true;
            writeAll(file_, oldContent);
            fillUp(folder_);
            break;
        case Fault::FullDevice:
            skipReason_ = fullDeviceMissing();
            if (!skipReason_.isEmpty())
                return;
            QFile::link("/dev/full", file_);
            break;
        case Fault::ReadOnlyFolder:
            writeAll(file_, oldContent);
            setMode(folder_, kFolderReadOnly);
            setup_ = unprivileged();
            break;
        case Fault::ReadOnlyFile:
            writeAll(file_, oldContent);
            setMode(file_, kReadOnly);
            setMode(folder_, kFolderForAll);
            setup_ = unprivileged();
            break;
        case Fault::DiskFillsUp:
            writeAll(file_, oldContent);
            setup_ = fileSizeLimit(64);
            break;
        }
        before_ = snapshot(folder_);
    }

    ~FaultyFolder()
    {
        if (mounted_)
            unmount(folder_);
        setMode(folder_, kFolderOpen);
        QFile::setPermissions(file_, kFileOpen);
        QDir(folder_).removeRecursively();
    }

    const QString& skipReason() const { return skipReason_; }
    const QString& file() const { return file_; }
    const QString& folder() const { return folder_; }
    const ChildSetup& setup() const { return setup_; }
    QStringList before() const { return before_; }
    QString reason() const { return systemReason(errorOf(fault_)); }

private:
    QString folder_;
    QString file_;
    Fault fault_;
    ChildSetup setup_;
    QString skipReason_;
    QStringList before_;
    bool mounted_ = false;
};

// One settings file as a previous run of the program wrote it.
const QByteArray kOldSettings = "Korvexfonts initial parameters:\r\n\r\nMainLeft=300\r\nMainTop=200\r\n\r\n"
                                "LastFile=Tiny3x5.c\r\nDataDir=/home/user/fonts\r\nCompiler=2\r\n";

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestWriteFailures : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString fontInput;
    QString bitmapInput;

    QString base(const QString& name) const
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Every user must reach the inputs: the tests that run as root write as
        // nobody (and run a copy of the program that nobody may reach).
        QVERIFY(setMode(dir.path(), kFolderOpen));
        fontInput = dir.filePath("Tiny3x5.c");
        bitmapInput = dir.filePath("shapes.bmp");
        QVERIFY(QFile::copy(kFixtures + "/fonts/01_mC_Tiny3x5.c", fontInput));
        QVERIFY(QFile::copy(kFixtures + "/bmp/size_128x64_shapes_1bpp.bmp", bitmapInput));
        QVERIFY(setMode(fontInput, kFileOpen));
        QVERIFY(setMode(bitmapInput, kFileOpen));
    }

    // korvex-convert's output to a file (--output), into a folder
    // (--output-dir) and to standard output.
    void commandLineOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("target");

        const struct {
            const char* name;
            Fault fault;
            const char* target;
        } cases[] = {
            {"read-only folder, --output", Fault::ReadOnlyFolder, "file"},
            {"read-only folder, --output-dir", Fault::ReadOnlyFolder, "folder"},
            {"read-only file, --output", Fault::ReadOnlyFile, "file"},
            {"read-only file, --output-dir", Fault::ReadOnlyFile, "folder"},
            {"/dev/full, --output", Fault::FullDevice, "device"},
            {"link to /dev/full, --output-dir", Fault::FullDevice, "folder"},
            {"/dev/full, standard output", Fault::FullDevice, "stdout"},
            {"disk fills up halfway, --output", Fault::DiskFillsUp, "file"},
            {"disk fills up halfway, --output-dir", Fault::DiskFillsUp, "folder"},
            {"full file system, --output", Fault::FullFileSystem, "file"},
            {"full file system, --output-dir", Fault::FullFileSystem, "folder"},
        };
        for (const char* command : {"font", "bitmap"}) {
            for (const auto& c : cases)
                QTest::addRow("%s: %s", command, c.name) << QString(command) << c.fault << QString(c.target);
        }
    }

    void commandLineOutput()
    {
        QFETCH(QString, command);
        QFETCH(Fault, fault);
        QFETCH(QString, target);

#ifdef _WIN32
        QSKIP("the faults are set up with POSIX calls");
#endif
        const bool font = command == "font";
        const QString input = font ? fontInput : bitmapInput;
        // The output's name in --output-dir: the font keeps its name, the
        // array text takes ".txt".
        const QString outputName = font ? "Tiny3x5.c" : "shapes.txt";
        FaultyFolder out(base(QTest::currentDataTag()), fault, outputName, kOldOutput);
        if (!out.skipReason().isEmpty())
            QSKIP(qPrintable(out.skipReason()));

        QStringList args{command};
        if (!font)
            args << "--screen" << "--packed";
        QString stdoutFile;
        if (target == "file")
            args << "--output" << out.file();
        else if (target == "folder")
            args << "--output-dir" << out.folder();
        else if (target == "device")
            args << "--output" << "/dev/full";
        else
            stdoutFile = "/dev/full";
        args << input;

        const Run r = runProgram(args, out.setup(), stdoutFile);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("cannot write") && r.err.contains(out.reason()), qPrintable(r.err));
        QVERIFY2(!r.err.contains("successfully") && !r.err.contains("Converted to"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // The old file is whole and nothing was left behind.
        QCOMPARE(snapshot(out.folder()), out.before());
        QCOMPARE(readAll(input), readAll(font ? kFixtures + "/fonts/01_mC_Tiny3x5.c"
                                              : kFixtures + "/bmp/size_128x64_shapes_1bpp.bmp"));
    }

    // A folder of several outputs: a failed one does not stop the others,
    // and the status is still 1.
    void failedOutputAmongOthers()
    {
#ifdef _WIN32
        QSKIP("needs /dev/full");
#endif
        if (const QString missing = fullDeviceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QString folder = base("among others");
        const QString second = dir.filePath("Second.c");
        QVERIFY(QFile::copy(fontInput, second));
        QVERIFY(setMode(second, kFileOpen));
        QVERIFY(QFile::link("/dev/full", folder + "/Tiny3x5.c"));

        const Run r = runProgram({"font", "--output-dir", folder, fontInput, second});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(fontInput + ": cannot write") && r.err.contains(systemReason(ENOSPC)), qPrintable(r.err));
        QVERIFY2(r.err.contains(second + ": Font file successfully converted."), qPrintable(r.err));
        QVERIFY(QFileInfo(folder + "/Second.c").isFile());
    }

    // The settings file at exit (the settings module's save), and a document
    // saved through its line list (what the windows' Save does): the same
    // faults, the same promises. The next start reads the old settings.
    void coreWrites_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<Fault>("fault");

        const struct {
            const char* name;
            Fault fault;
        } cases[] = {
            {"read-only folder", Fault::ReadOnlyFolder},
            {"read-only file", Fault::ReadOnlyFile},
            {"link to /dev/full", Fault::FullDevice},
            {"disk fills up halfway", Fault::DiskFillsUp},
            {"full file system", Fault::FullFileSystem},
        };
        for (const char* writer : {"settings", "document"}) {
            for (const auto& c : cases)
                QTest::addRow("%s: %s", writer, c.name) << QString(writer) << c.fault;
        }
    }

    void coreWrites()
    {
        QFETCH(QString, writer);
        QFETCH(Fault, fault);

#ifdef _WIN32
        QSKIP("the faults are set up with POSIX calls");
#endif
        const bool settings = writer == "settings";
        const QByteArray old = settings ? kOldSettings : kOldOutput;
        FaultyFolder out(base(QTest::currentDataTag()), fault, settings ? "Korvexfonts.ini" : "saved.c", old);
        if (!out.skipReason().isEmpty())
            QSKIP(qPrintable(out.skipReason()));

        korvex::SettingsPlatform platform;
        platform.programFile = (out.folder() + "/Korvex_fonts").toStdU16String();
        platform.desktop = {0, 0, 1920, 1080};
        korvex::SettingsValues values;
        values.mainLeft = 640;
        values.lastFile = u"Other.c";
        values.compiler = korvex::CompilerKind::MikroBasic;

        const korvex::IoResult r = runInChild(out.setup(), [&] {
            korvex::LineList lines;
            if (settings)
                return korvex::writeSettingsFile(lines, korvex::kFontConverterSettings, platform, values);
            lines.readBytes(kOldOutput.toStdString());
            lines.append(u"a longer text than fits in the 64 bytes that the disk has room for");
            return lines.write(fs::path(out.file().toStdU16String()), korvex::FinalBreak::AsRead);
        });
        QVERIFY(!r.ok);
        const QString reason = QString::fromStdString(r.reason);
        QVERIFY2(reason.contains(out.reason()), qPrintable(reason));
        if (settings)
            QVERIFY2(reason.startsWith(out.file() + ": "), qPrintable(reason)); // names the file it tried
        QCOMPARE(snapshot(out.folder()), out.before());

        if (settings && fault != Fault::FullDevice) {
            korvex::LineList lines;
            korvex::SettingsValues next;
            QVERIFY(korvex::readSettingsFile(lines, korvex::kFontConverterSettings, platform, next));
            QCOMPARE(next.mainLeft, 300);
            QCOMPARE(next.lastFile, std::u16string(u"Tiny3x5.c"));
        }
    }

    // Neither the program's folder nor the user's configuration folder can be
    // written: the reason names both files, and both old files stay whole.
    void settingsWithNoFolderToWrite()
    {
#ifdef _WIN32
        QSKIP("the faults are set up with POSIX calls");
#endif
        const QString program = base("no folder/program");
        const QString config = base("no folder/config");
        QVERIFY(writeAll(program + "/Korvexfonts.ini", kOldSettings));
        QVERIFY(writeAll(config + "/Korvexfonts.ini", kOldSettings));
        QVERIFY(setMode(program, kFolderReadOnly));
        QVERIFY(setMode(config, kFolderReadOnly));
        const QStringList programBefore = snapshot(program);
        const QStringList configBefore = snapshot(config);

        korvex::SettingsPlatform platform;
        platform.programFile = (program + "/Korvex_fonts").toStdU16String();
        platform.userConfigFolder = config.toStdU16String();
        const korvex::IoResult r = runInChild(unprivileged(), [&] {
            korvex::LineList lines;
            return korvex::writeSettingsFile(lines, korvex::kFontConverterSettings, platform, korvex::SettingsValues{});
        });
        setMode(program, kFolderOpen);
        setMode(config, kFolderOpen);
        QVERIFY(!r.ok);
        const QString reason = QString::fromStdString(r.reason);
        QVERIFY2(reason.contains(program + "/Korvexfonts.ini: " + systemReason(EACCES)), qPrintable(reason));
        QVERIFY2(reason.contains(config + "/Korvexfonts.ini: " + systemReason(EACCES)), qPrintable(reason));
        QCOMPARE(snapshot(program), programBefore);
        QCOMPARE(snapshot(config), configBefore);
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_cli_failures.moc"
