/*
 * Runs the modal dialogs behind the Dialogs seam and turns write failures into error boxes.
 * SystemDialogs sends both file dialogs through one QFileDialog routine and shows errors in a
 * critical message box. ScriptedDialogs records each request and error text, and answers from its
 * queue. Both save helpers catch any std::exception from writing and make it an IoResult failure,
 * so a test sees every failure in ScriptedDialogs::errors.
 */
#include "common/qt/dialogs.h"

#include "common/qt/qtglue.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <exception>

namespace korvex::qtglue {

namespace {

QString runFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    // Open and save differ only in accept mode and file mode; ExistingFile lets the open dialog
    // return only a file that exists.
    QFileDialog dialog(parent, request.title, request.folder);
    const bool open = request.kind == FileDialogRequest::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // An out-of-range selectedFilter falls back to the first filter: with two filters and
        // selectedFilter 5, the first one is selected.
        dialog.selectNameFilter(request.filters.value(request.selectedFilter, request.filters.first()));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    // A cancel or an empty selection gives an empty text, which callers take as cancelled; a
    // chosen file comes back with the platform's separators.
    return chosen.isEmpty() ? QString() : nativePath(chosen.first());
}

} // namespace

QString SystemDialogs::openFile(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request);
}

QString SystemDialogs::saveFile(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request);
}

void SystemDialogs::errorBox(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

QString ScriptedDialogs::answer(const FileDialogRequest& request)
{
    // The request is recorded before an answer is taken, so a cancelled dialog is recorded too;
    // each answer is used once.
    requests.append(request);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedDialogs::openFile(QWidget*, const FileDialogRequest& request) { return answer(request); }

QString ScriptedDialogs::saveFile(QWidget*, const FileDialogRequest& request) { return answer(request); }

void ScriptedDialogs::errorBox(QWidget*, const QString& text) { errors.append(text); }

void saveOrReport(Dialogs& dialogs, QWidget* parent, const LineList& lines, const QString& file, FinalBreak finalBreak)
{
    IoResult written;
    try {
        written = lines.write(toPath(file), finalBreak);
    } catch (const std::exception& e) {
        written = IoResult::failure(e.what());
    }
    if (!written)
        dialogs.errorBox(parent, QString("Cannot save \"%1\".\n\n%2").arg(file, QString::fromStdString(written.reason)));
}

void saveSettingsOrReport(Dialogs& dialogs, LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform,
                          const SettingsValues& values, std::filesystem::path* fileWritten)
{
    IoResult written;
    try {
        written = writeSettingsFile(lines, set, platform, values, fileWritten);
    } catch (const std::exception& e) {
        written = IoResult::failure(e.what());
    }
    if (!written)
        dialogs.errorBox(nullptr, "The settings could not be saved.\n\n" + QString::fromStdString(written.reason));
}

} // namespace korvex::qtglue
