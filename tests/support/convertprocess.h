#pragma once
// Running korvex-convert as a program from the command-line tests (with the
// file helpers of files.h).

#include "tests/support/files.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct ConvertRun {
    int exitCode = -1; // -1: the program did not start, crashed or hung (err says which)
    QByteArray out;
    QString err;
};

inline const QString kConvertProgram = QStringLiteral(KORVEX_PROGRAM_KORVEX_CONVERT);

// A program that could not be started, with the system's reason; printed as
// a warning too, so that the test's log tells why whatever it checks first.
inline QString startFailure(const QProcess& p)
{
    const QString reason = "could not start " + p.program() + ": " + p.errorString();
    qWarning("%s", qPrintable(reason));
    return reason;
}

// What a started korvex-convert gave once it ends: its exit status (-1 when
// it did not start, or did not end normally within two minutes), standard
// output and error.
inline ConvertRun finishedRun(QProcess& p)
{
    ConvertRun r;
    if (!p.waitForStarted(120000)) {
        r.err = startFailure(p);
        return r;
    }
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs korvex-convert with args, in workingDir when given, with its standard
// output sent to stdoutFile when given.
inline ConvertRun runConvert(const QStringList& args, const QString& workingDir = {}, const QString& stdoutFile = {})
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(kConvertProgram, args);
    return finishedRun(p);
}


// A refused file's messages as korvex-convert prints them: each line after
// the file's name as given ("FILE: ").
inline QString namedLines(const QString& file, const QString& text)
{
    QString named;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        named += file + ": " + line + "\n";
    return named;
}
