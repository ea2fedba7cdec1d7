#pragma once
// The holder of the bitmap converter's line list. It lives from the main
// window's creation to the end of the program and lends its line list to two
// users in turn: the settings file, read through it when the holder is made
// and written through it when the holder is destroyed, and, in between, the
// array text of the conversions, which goes to the clipboard and is saved.

#include "dialogs.h"
#include "linelist.h"
#include "settings.h"

namespace korvex::bitmapwindow {

class SettingsHolder {
public:
    // Runs setUp: the settings are read into values. platform, values
    // and dialogs must outlive the holder.
    SettingsHolder(const SettingsPlatform& platform, SettingsValues& values, qtglue::Dialogs& dialogs);
    // Runs saveSettings: the settings are written.
    ~SettingsHolder();

    SettingsHolder(const SettingsHolder&) = delete;
    SettingsHolder& operator=(const SettingsHolder&) = delete;

    // Reads the settings file through the line list. When no valid settings
    // were read, LastFile is cleared and the compiler is mikroPascal. True
    // when the settings were valid.
    bool setUp();
    // Writes the settings file through the line list, with the values as they
    // are now; a failure is shown in an error box with the system's reason.
    void saveSettings();

    // The line list ("lines"): the settings text at start and at the end,
    // the array text in between.
    LineList& lines() { return lines_; }
    const LineList& lines() const { return lines_; }

private:
    const SettingsPlatform& platform_;
    SettingsValues& values_;
    qtglue::Dialogs& dialogs_;
    LineList lines_;
    bool destroyed_ = false;
};

} // namespace korvex::bitmapwindow
