#pragma once
// What the write-failure and hostile-input tests share: running
// korvex-convert (or a piece of the core) in a process of its own with a
// fault set up in it; the file helpers come from convertprocess.h.
//
// Root may write into read-only files and folders, and tests run as root in
// CI; so when the tests run as root, the writing process drops to the user
// nobody first, and the permission bits stop it as they stop any user. The
// build may lie where nobody cannot go (a clone in root's home folder), so a
// program run as nobody is a copy in a folder of its own that every user may
// enter (programFor).

#include "tests/support/convertprocess.h"
#include "common/fileio.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace robust {

const QString kFixtures = QStringLiteral(KORVEX_TEST_DATA_DIR);

constexpr QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kFolderReadOnly = kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                                     QFileDevice::ExeGroup | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kFolderOpen = kFolderReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser;
// Writable by every user: a folder in which nobody may replace files.
constexpr QFileDevice::Permissions kFolderForAll = kFolderOpen | QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions kFileOpen = kReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser;

// The system's text for an error number, as the programs report it.
inline QString systemReason(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// Names and contents of everything in a folder, to show that nothing was
// added, removed or changed (a temporary file left behind, say).
inline QStringList snapshot(const QString& folder)
{
    QStringList entries;
    const auto infos = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    for (const QFileInfo& info : infos) {
        QString entry = info.fileName();
        if (info.isSymLink())
            entry += " -> " + info.symLinkTarget();
        else if (info.isFile())
            entry += " = " + QString::fromLatin1(readAll(info.filePath()).toHex());
        entries << entry;
    }
    return entries;
}

// What the process that writes gets before it starts.
struct ChildSetup {
    bool dropToNobody = false;   // root only: run as nobody
    long long fileSizeLimit = -1; // the largest file it may write, in bytes; -1 for no limit
    long long addressSpaceLimit = -1; // the most memory it may map, in bytes; -1 for no limit
    QString workingDir;               // where it runs; empty for the test's own folder
#ifndef _WIN32
    uid_t uid = 65534;
    gid_t gid = 65534;
#endif
};

inline bool runningAsRoot()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// The setup that makes read-only files and folders read-only for the writer.
inline ChildSetup unprivileged()
{
    ChildSetup setup;
    setup.dropToNobody = runningAsRoot();
#ifndef _WIN32
    if (const passwd* nobody = ::getpwnam("nobody")) {
        setup.uid = nobody->pw_uid;
        setup.gid = nobody->pw_gid;
    }
#endif
    return setup;
}

inline ChildSetup fileSizeLimit(long long bytes)
{
    ChildSetup setup;
    setup.fileSizeLimit = bytes;
    return setup;
}

#ifndef _WIN32
// Runs in the child between fork and exec (or the child's work): only calls
// that are safe there.
inline void applyInChild(const ChildSetup& setup)
{
    if (setup.fileSizeLimit >= 0) {
        // A write past the limit then fails with EFBIG, as on a full disk,
        // instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(125);
    }
    if (setup.addressSpaceLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(setup.addressSpaceLimit), static_cast<rlim_t>(setup.addressSpaceLimit)};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(125);
    }
    if (setup.dropToNobody) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(setup.gid) != 0 || ::setuid(setup.uid) != 0) {
            static const char message[] = "test: cannot become the user nobody\n";
            [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
            ::_exit(126);
        }
    }
}
#endif

using Run = ConvertRun;

// The korvex-convert that a child with this setup starts: the build's own, or
// for a child that drops to nobody a copy in a temporary folder that every
// user may enter, made once (the program links no library of the build).
// Empty, with a warning that says why, when the copy cannot be made.
inline QString programFor(const ChildSetup& setup)
{
    if (!setup.dropToNobody)
        return kConvertProgram;
    static const QString copy = [] {
        static QTemporaryDir folder(QDir::tempPath() + "/korvex-nobody-XXXXXX");
        const QString program = folder.filePath("korvex-convert");
        if (!folder.isValid() || !QFile::copy(kConvertProgram, program)
            || !QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                                         | QFileDevice::ExeGroup)
            || !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup)) {
            qWarning("cannot copy %s to a folder that the user nobody may enter (%s)", qPrintable(kConvertProgram),
                     qPrintable(folder.path()));
            return QString();
        }
        return program;
    }();
    return copy;
}

// Runs korvex-convert. The wait is only a guard against a hang (a read that
// blocks on a pipe, say): how long a run takes is not tested here.
inline Run runProgram(const QStringList& args, const ChildSetup& setup = {}, const QString& stdoutFile = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    if (!setup.workingDir.isEmpty())
        p.setWorkingDirectory(setup.workingDir);
#ifndef _WIN32
    p.setChildProcessModifier([setup] { applyInChild(setup); });
#endif
    p.start(programFor(setup), args);
    Run r;
    if (!p.waitForStarted(600000)) {
        r.err = startFailure(p);
        return r;
    }
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        r.err = "did not end";
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    return r;
}

// Runs a write of the core in a child process with the setup applied, and
// gives back its result; the test process keeps its own rights and limits.
inline korvex::IoResult runInChild(const ChildSetup& setup, const std::function<korvex::IoResult()>& write)
{
#ifdef _WIN32
    (void)setup;
    return write();
#else
    int channel[2];
    if (::pipe(channel) != 0)
        return korvex::IoResult::failure("test: no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        applyInChild(setup);
        const korvex::IoResult r = write();
        const std::string message = (r.ok ? "1" : "0") + r.reason;
        std::size_t sent = 0;
        while (sent < message.size()) {
            const ssize_t n = ::write(channel[1], message.data() + sent, message.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || message.empty())
        return korvex::IoResult::failure("test: the child did not report (status " + std::to_string(status) + ")");
    return message[0] == '1' ? korvex::IoResult::success() : korvex::IoResult::failure(message.substr(1));
#endif
}

inline bool setMode(const QString& path, QFileDevice::Permissions permissions)
{
    return QFile::setPermissions(path, permissions);
}

} // namespace robust
