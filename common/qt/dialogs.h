#pragma once
// The seam through which a window runs its modal dialogs. The program uses
// SystemDialogs, which shows Qt's file dialogs and message box; a test hands
// the window a ScriptedDialogs, which answers from a queue and records what
// was asked, without showing anything.
//
//     korvex::qtglue::ScriptedDialogs dialogs;
//     dialogs.answers << "/tmp/a.c";               // the next file dialog chooses this
//     MyWindow w(platform, dialogs);
//     ... trigger Open ...
//     QCOMPARE(dialogs.requests.last().folder, expectedFolder);
//     ... an empty answer, or none left, is a cancelled dialog ...

#include "common/linelist.h"
#include "common/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace korvex::qtglue {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;       // empty: the platform's own
    QString folder;      // where the dialog starts; empty: where the platform puts it
    QString fileName;    // the name shown at start (save dialog); may be empty
    QStringList filters; // Qt's form, "Compiler files (mP, mB, mC) (*.mpas *.mbas *.c *.h)"
    qsizetype selectedFilter = 0; // the filter selected when the dialog opens
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An open dialog for one file that exists. The chosen path in the
    // platform's form, or an empty text when the user cancels.
    virtual QString openFile(QWidget* parent, const FileDialogRequest& request) = 0;

    // A save dialog that asks before it replaces an existing file and adds no
    // extension. The chosen path, or an empty text when the user cancels.
    virtual QString saveFile(QWidget* parent, const FileDialogRequest& request) = 0;

    // A modal error box with the application's name as its title.
    virtual void errorBox(QWidget* parent, const QString& text) = 0;
};

// Qt's file dialogs and message box.
class SystemDialogs final : public Dialogs {
public:
    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
    void errorBox(QWidget* parent, const QString& text) override;
};

// For tests: file dialogs take their answers from the front of `answers`
// (an empty text or no answer left is a cancel); every request and every
// error box text is recorded.
class ScriptedDialogs final : public Dialogs {
public:
    QStringList answers;
    QList<FileDialogRequest> requests;
    QStringList errors;

    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
    void errorBox(QWidget* parent, const QString& text) override;

private:
    QString answer(const FileDialogRequest& request);
};

// Writes lines to the file the user chose in a save dialog; a failure is shown
// in an error box over parent: "Cannot save "FILE"." and the system's reason.
void saveOrReport(Dialogs& dialogs, QWidget* parent, const LineList& lines, const QString& file, FinalBreak finalBreak);

// Writes the settings file at the end of a run; a failure is shown in an
// error box of its own: "The settings could not be saved." and the reason.
// Nothing escapes, so it may run while a window is destroyed.
void saveSettingsOrReport(Dialogs& dialogs, LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform,
                          const SettingsValues& values,
                          std::filesystem::path* fileWritten = nullptr);

} // namespace korvex::qtglue
