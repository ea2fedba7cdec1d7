#pragma once
// The settings file that both programs keep between runs: the main window's
// place, the last folder and file and the selected dialect, as eight
// key=value lines. It is read once when the main window is created and written
// once when it is destroyed, both times through a line list that the caller
// lends (the font converter's document, the bitmap converter's array text).
//
// Everything the platform knows comes in as plain values (SettingsPlatform),
// so every rule here runs without a window system.
//
// How a program uses it:
//
//     korvex::SettingsPlatform platform = ...;            // from the platform
//     korvex::SettingsValues values = korvex::loadSettings(lines, korvex::kFontConverterSettings, platform);
//     ... place the window at values.mainLeft, values.mainTop ...
//     ... at exit: copy the window's left and top into the values ...
//     korvex::IoResult r = korvex::writeSettingsFile(lines, korvex::kFontConverterSettings, platform, values);
//     if (!r) ... show r.reason in an error box ...

#include "common/dialect.h"
#include "common/fileio.h"
#include "common/linelist.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvex {

// The values kept in the file, with their values at program start.
struct SettingsValues {
    std::int32_t mainLeft = 189;
    std::int32_t mainTop = 107;
    std::u16string lastFile; // a file name without its folder
    std::u16string dataDir;  // where the file dialogs start
    Dialect dialect = kDefaultDialect; // stored as "Compiler"

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// What tells the two programs' files apart.
struct SettingsFileSet {
    std::u16string_view fileName;
    std::u16string_view headerLine;
};

inline constexpr SettingsFileSet kFontConverterSettings{u"Korvexfonts.ini", u"Korvexfonts initial parameters:"};
inline constexpr SettingsFileSet kBitmapConverterSettings{u"Picto2Hex.ini", u"Picto2Hex initial parameters:"};

// The bounding box of all screens, in the coordinates that window positions
// use (a screen left of the main one gives a negative left).
struct DesktopRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The facts of the platform that reading and writing the file need. Paths are
// texts in the platform's own form ("/" on Linux, "\" on Windows).
struct SettingsPlatform {
    std::u16string programFile;   // full path of the running program file
    std::u16string currentFolder; // the current working folder
    std::u16string userConfigFolder; // the user's own configuration folder; empty when there is none
    DesktopRect desktop;
    char16_t decimalSeparator = u'.'; // the user's locale's
    // The program runs from the place it was installed to (see
    // runsFromInstalledPlace): its folder belongs to the system, so the file is
    // kept only in userConfigFolder, and the file dialogs start in the current
    // folder.
    bool installed = false;
};

// The two path forms: Windows knows drives ("D:") and takes both "\" and "/"
// as separators; POSIX knows only "/".
enum class PathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// The folder of a path: the path without its last separator and the name
// after it. A folder at the root keeps its separator ("D:\", "/"); a path
// without any separator has an empty folder.
std::u16string folderOf(std::u16string_view path, PathStyle style = kNativePathStyle);

// The name after the last separator.
std::u16string fileNameOf(std::u16string_view path, PathStyle style = kNativePathStyle);

// folder + separator + name; no separator is put in when the folder already
// ends with one or (Windows) with a drive's colon, so "D:\" gives
// "D:\Korvexfonts.ini". An empty folder gives the name alone.
std::u16string joinPath(std::u16string_view folder, std::u16string_view name, PathStyle style = kNativePathStyle);

// True when the program's folder holds, at the relative path marker, a file
// that only an installation puts there (the window's desktop entry in
// "../share/applications"). A build folder has none.
bool runsFromInstalledPlace(std::u16string_view programFolder, std::u16string_view marker,
                            PathStyle style = kNativePathStyle);

// Looks the key up in the lines, from the first line down: the first line
// that holds "=" and whose text before its first "=" equals the key, ASCII
// letter case aside. Blanks count. On success value gets everything after that
// "=", untrimmed; otherwise value is left as it was.
bool findValue(const LineList& lines, std::u16string_view key, std::u16string& value);

// Reads a value text as a number. The first "." (or, when there is none, the
// first ",") stands for the decimal separator, so "300", "300.0" and "300,0"
// all read as 300 whatever the locale; then the text must be: blanks, an
// optional sign, digits with an optional decimal separator, an optional
// exponent (E or e, optional sign, digits), blanks. No thousands separators.
// On failure number is left as it was.
bool parseNumber(std::u16string_view text, char16_t decimalSeparator, double& number);

// findValue, then parseNumber on the value found.
bool findNumber(const LineList& lines, std::u16string_view key, char16_t decimalSeparator, double& number);

// Rounds to the nearest whole number, a half to the even neighbour.
double roundHalfEven(double value);

// The program's folder: the folder of platform.programFile.
std::u16string programFolder(const SettingsPlatform& platform, PathStyle style = kNativePathStyle);

// Reads the settings file into values, through lines (whose text it
// replaces). dataDir first becomes the program's folder (the current folder
// for an installed program). The file is looked for in the current folder,
// then in the program's folder (not for an installed program), then in the
// user's configuration folder. True when a file was found and read and MainLeft,
// MainTop and Compiler were all numbers; the caller then clears lastFile and
// sets the dialect to kDefaultDialect when it is false. The position is taken only
// when it lies inside the desktop (at least 100 pixels from its right and
// bottom edges); DataDir and LastFile only when 2 to 60 characters long.
// fileRead, when given, gets the file that was read (empty when none).
bool readSettingsFile(LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform,
             SettingsValues& values, std::filesystem::path* fileRead = nullptr);

// The file by this name that readSettingsFile would read, looked for in the
// same folders in the same order; empty when there is none. Files kept beside
// the settings file are found with it.
std::filesystem::path findSettingsFile(std::u16string_view fileName, const SettingsPlatform& platform);

// The settings a window starts with: readSettingsFile from the values at
// program start; when it gives false, lastFile is cleared and the dialect is
// kDefaultDialect, while what was taken before the failure (the position, the
// folder) stays.
SettingsValues loadSettings(LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform);

// Fills lines with the eight lines of the settings file and writes them
// atomically, CR LF after each, in the encoding of the last file read into
// lines. The file goes to the program's folder, or, when that cannot be
// written or the program is installed, to the user's configuration folder
// (created when missing). On
// failure the reason names each file tried with the system's reason, and no
// file is left half-written. fileWritten, when given, gets the file written
// (empty on failure).
IoResult writeSettingsFile(LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform,
                 const SettingsValues& values, std::filesystem::path* fileWritten = nullptr);

} // namespace korvex
