#include "settingsholder.h"

#include <QString>

#include <exception>

namespace korvex::bitmapwindow {

SettingsHolder::SettingsHolder(const SettingsPlatform& platform, SettingsValues& values, qtglue::Dialogs& dialogs)
    : platform_(platform), values_(values), dialogs_(dialogs)
{
    setUp();
}

SettingsHolder::~SettingsHolder() { saveSettings(); }

bool SettingsHolder::setUp()
{
    bool ok = false;
    try {
        ok = readSettingsFile(lines_, kBitmapConverterSettings, platform_, values_);
    } catch (const std::exception&) {
        ok = false; // a settings file that cannot be read counts as none
    }
    if (!ok) {
        values_.lastFile.clear();
        values_.compiler = CompilerKind::MikroPascal;
    }
    return ok;
}

void SettingsHolder::saveSettings()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The array text is replaced by the settings text; the list keeps the
    // encoding of the settings file as it was read at start.
    IoResult written;
    try {
        written = writeSettingsFile(lines_, kBitmapConverterSettings, platform_, values_);
    } catch (const std::exception& e) {
        written = IoResult::failure(e.what()); // runs in a destructor: nothing may escape
    }
    if (!written)
        dialogs_.errorBox(nullptr, "The settings could not be saved.\n\n" + QString::fromStdString(written.reason));
}

} // namespace korvex::bitmapwindow
