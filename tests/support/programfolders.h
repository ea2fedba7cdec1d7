#pragma once
// The folders of one program run in a test: where the program is installed,
// the current folder and the user's configuration folder, all inside a
// temporary folder of their own, with the platform facts that the settings
// module takes (an 800 x 600 desktop at 0, 0 and "." as decimal separator).

#include "common/settings.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

struct ProgramFolders {
    QTemporaryDir dir;
    korvex::SettingsPlatform platform;

    // moreFolders are made beside prog/, cwd/ and config/.
    ProgramFolders(const QString& programName, std::initializer_list<const char*> moreFolders)
    {
        for (const char* sub : {"prog", "cwd", "config"})
            QDir().mkpath(dir.filePath(sub));
        for (const char* sub : moreFolders)
            QDir().mkpath(dir.filePath(sub));
        platform.programFile = dir.filePath("prog/" + programName).toStdU16String();
        platform.currentFolder = dir.filePath("cwd").toStdU16String();
        platform.userConfigFolder = dir.filePath("config").toStdU16String();
        platform.desktop = {0, 0, 800, 600};
        platform.decimalSeparator = u'.';
    }

    QString path(const QString& name) const { return dir.filePath(name); }
};
