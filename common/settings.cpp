/*
 * Reads and writes the small settings file and supplies the path and number helpers it uses. Paths
 * are plain UTF-16 texts, split and joined by PathStyle rather than by the running system.
 * readSettingsFile takes the first existing candidate file, reads the numbers MainLeft, MainTop
 * and Compiler in that order, then the texts DataDir and LastFile. writeSettingsFile rebuilds the
 * lines from the values and tries the program folder, then the configuration folder, collecting
 * each failure's reason. Both turn exceptions from forming paths into a failed result.
 */
#include "common/settings.h"

#include "common/textchars.h"
#include "common/textcodec.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>

namespace korvex {
namespace fs = std::filesystem;

namespace {

bool isSeparator(char16_t c, PathStyle style)
{
    // '/' separates in both styles and a backslash only in Windows style, so in Posix style "a\b"
    // is one name.
    return c == u'/' || (style == PathStyle::Windows && c == u'\\');
}

char16_t preferredSeparator(PathStyle style) { return style == PathStyle::Windows ? u'\\' : u'/'; }

std::size_t lastSeparator(std::u16string_view path, PathStyle style)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isSeparator(path[i - 1], style))
            return i - 1;
    }
    return std::u16string_view::npos;
}

// Checks the number's form with the given decimal separator and gives it
// back in the form that std::from_chars reads ("." as the point).
bool numberText(std::u16string_view text, char16_t separator, std::string& out)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Only spaces are trimmed at the ends; a tab or other blank makes the form fail.
    while (i < n && text[i] == u' ')
        ++i;
    std::size_t end = n;
    while (end > i && text[end - 1] == u' ')
        --end;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        // A "+" is dropped and a "-" kept, since std::from_chars reads no leading plus.
        if (text[i] == u'-')
            out += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < end && isDecimalDigit(text[i])) {
        out += static_cast<char>(text[i++]);
        ++digits;
    }
    if (i < end && text[i] == separator) {
        out += '.';
        ++i;
        while (i < end && isDecimalDigit(text[i])) {
            out += static_cast<char>(text[i++]);
            ++digits;
        }
    }
    // Digits count across both parts, so "5." and ".5" pass while "." or "-" alone fails; an
    // exponent mark then needs its own digit, so "1e" fails.
    if (digits == 0)
        return false;
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        out += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            out += static_cast<char>(text[i++]);
        std::size_t exponentDigits = 0;
        while (i < end && isDecimalDigit(text[i])) {
            out += static_cast<char>(text[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over fails the whole text, e.g. "12px".
    return i == end;
}

// A stored position is taken only when it keeps the window on the desktop:
// strictly right of its left edge and more than 100 pixels left of its right
// edge (the same for the top and the bottom).
bool insideSpan(double value, std::int32_t start, std::int32_t length)
{
    const double first = start;
    // With start 0 and length 1920, values strictly between 0 and 1820 pass; 0 itself is refused.
    const double last = static_cast<double>(start) + static_cast<double>(length) - 100.0;
    return first < value && value < last;
}

bool isFile(const fs::path& path)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // The error_code overload keeps a missing or unreadable path from throwing; anything that
    // exists and is not a folder counts as a file.
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

fs::path toPath(const std::u16string& text) { return fs::path(text); }

// The files to look at, in order; a folder that is not known is left out.
std::vector<fs::path> candidates(const SettingsFileSet& set, const SettingsPlatform& platform, const std::u16string& programDir)
{
    // The order is the lookup priority: the current folder, then the program folder only when not
    // installed, then the user configuration folder.
    std::vector<fs::path> files;
    if (!platform.currentFolder.empty())
        files.push_back(toPath(joinPath(platform.currentFolder, set.fileName)));
    if (!platform.installed)
        files.push_back(toPath(joinPath(programDir, set.fileName)));
    if (!platform.userConfigFolder.empty())
        files.push_back(toPath(joinPath(platform.userConfigFolder, set.fileName)));
    return files;
}


} // namespace

std::u16string folderOf(std::u16string_view path, PathStyle style)
{
    const std::size_t sep = lastSeparator(path, style);
    if (sep == std::u16string_view::npos)
        return {};
    // Examples: "/name" gives "/"; in Windows style "C:\a\b" gives "C:\a" and "D:\name" gives
    // "D:\"; "name" gives an empty text.
    std::u16string_view folder = path.substr(0, sep);
    // "/name" and "D:\name": the root keeps its separator.
    if (folder.empty() || (style == PathStyle::Windows && folder.back() == u':'))
        folder = path.substr(0, sep + 1);
    return std::u16string(folder);
}

std::u16string fileNameOf(std::u16string_view path, PathStyle style)
{
    const std::size_t sep = lastSeparator(path, style);
    return std::u16string(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}

std::u16string joinPath(std::u16string_view folder, std::u16string_view name, PathStyle style)
{
    std::u16string path(folder);
    // No separator is added after an existing one or after a drive's colon, so "D:" and "x" join
    // as "D:x"; an empty folder gives the bare name.
    if (!folder.empty() && !isSeparator(folder.back(), style) && !(style == PathStyle::Windows && folder.back() == u':'))
        path += preferredSeparator(style);
    path += name;
    return path;
}

bool findValue(const LineList& lines, std::u16string_view key, std::u16string& value)
{
    for (const auto& line : lines.lines()) {
        // The key is the text before the first '='; the value is everything after it, further '='
        // included.
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string::npos)
            continue;
        // Nothing is trimmed, so "MainLeft =5" does not match; with duplicate keys the first line
        // wins.
        if (equalsIgnoringAsciiCase(std::u16string_view(line).substr(0, eq), key)) {
            value = line.substr(eq + 1);
            return true;
        }
    }
    return false;
}

bool parseNumber(std::u16string_view text, char16_t decimalSeparator, double& number)
{
    std::u16string t(text);
    // Only the first '.' or, if there is none, the first ',' becomes the locale's separator, so
    // "1.5" and "1,5" both read under either locale; a second mark makes numberText fail.
    std::size_t at = t.find(u'.');
    if (at == std::u16string::npos)
        at = t.find(u',');
    if (at != std::u16string::npos)
        t[at] = decimalSeparator;

    std::string ascii;
    if (!numberText(t, decimalSeparator, ascii))
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return false; // out of the range of a double
    number = value;
    return true;
}

bool findNumber(const LineList& lines, std::u16string_view key, char16_t decimalSeparator, double& number)
{
    std::u16string value;
    return findValue(lines, key, value) && parseNumber(value, decimalSeparator, number);
}

double roundHalfEven(double value)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 (floor -3, fmod
    // -1).
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0))
        return down + 1.0;
    return down;
}

bool runsFromInstalledPlace(std::u16string_view programFolder, std::u16string_view marker, PathStyle style)
{
    if (programFolder.empty() || marker.empty())
        return false;
    try {
        return isFile(toPath(joinPath(programFolder, marker, style)));
    } catch (const std::exception&) {
        return false;
    }
}

std::u16string programFolder(const SettingsPlatform& platform, PathStyle style)
{
    return folderOf(platform.programFile, style);
}

bool readSettingsFile(LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform, SettingsValues& values,
             fs::path* fileRead)
{
    if (fileRead)
        fileRead->clear();
    const std::u16string programDir = programFolder(platform);
    // The data folder is set before any file is looked at, so it holds even when nothing is read:
    // an installed program uses the current folder, otherwise the program's own folder.
    values.dataDir = platform.installed && !platform.currentFolder.empty() ? platform.currentFolder : programDir;
    // The positions start from the values given, which stay whenever the file lacks a number or
    // puts the window off the desktop.
    double left = values.mainLeft;
    double top = values.mainTop;

    try {
        fs::path file;
        for (const auto& candidate : candidates(set, platform, programDir)) {
            if (isFile(candidate)) {
                file = candidate;
                break;
            }
        }
        // When no candidate exists or the read fails, false is returned and only the data folder
        // has been set.
        if (file.empty() || !lines.readFile(file))
            return false;
        if (fileRead)
            *fileRead = file;

        const char16_t sep = platform.decimalSeparator;
        double number = 0;
        // Each number is read only when the one before it was: a missing or malformed MainLeft
        // leaves all three unread and ok false.
        bool ok = findNumber(lines, u"MainLeft", sep, number);
        if (ok) {
            left = roundHalfEven(number);
            ok = findNumber(lines, u"MainTop", sep, number);
        }
        if (ok) {
            top = roundHalfEven(number);
            ok = findNumber(lines, u"Compiler", sep, number);
        }
        if (ok) {
            // Only the low 8 bits are kept; fmod is exact for every double.
            double low = std::fmod(roundHalfEven(number), 256.0);
            if (low < 0)
                low += 256.0;
            values.dialect = dialectFromStored(static_cast<std::uint8_t>(low));
        }

        std::u16string text;
        // DataDir and LastFile are taken even when a number failed, but only at 2 to 60 UTF-16
        // units; otherwise the values given stay.
        if (findValue(lines, u"DataDir", text) && text.size() >= 2 && text.size() <= 60)
            values.dataDir = text;
        if (findValue(lines, u"LastFile", text) && text.size() >= 2 && text.size() <= 60)
            values.lastFile = text;

        // Positions apply only when all three numbers were read, and each axis is checked on its
        // own, so an off-screen coordinate keeps its old value while the other is taken.
        if (ok) {
            // Inside the desktop also means inside 32 bits.
            if (insideSpan(left, platform.desktop.left, platform.desktop.width))
                values.mainLeft = static_cast<std::int32_t>(left);
            if (insideSpan(top, platform.desktop.top, platform.desktop.height))
                values.mainTop = static_cast<std::int32_t>(top);
        }
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

fs::path findSettingsFile(std::u16string_view fileName, const SettingsPlatform& platform)
{
    try {
        // Uses the same search order as readSettingsFile and gives the first existing candidate,
        // or an empty path.
        for (const auto& candidate : candidates({fileName, {}}, platform, programFolder(platform)))
            if (isFile(candidate))
                return candidate;
    } catch (const std::exception&) {
        // a path the platform cannot form: no file
    }
    return {};
}

SettingsValues loadSettings(LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform)
{
    SettingsValues values;
    // On failure the last file is forgotten and the dialect reset, while the data folder and
    // positions keep what readSettingsFile left in them.
    if (!readSettingsFile(lines, set, platform, values)) {
        values.lastFile.clear();
        values.dialect = kDefaultDialect;
    }
    return values;
}

IoResult writeSettingsFile(LineList& lines, const SettingsFileSet& set, const SettingsPlatform& platform,
                 const SettingsValues& values, fs::path* fileWritten)
{
    if (fileWritten)
        fileWritten->clear();

    // The lines are rebuilt in a fixed order, and the encoding that clear keeps decides how they
    // are written.
    lines.clear();
    lines.append(std::u16string(set.headerLine));
    lines.append(u"");
    lines.append(u"MainLeft=" + decimalText(values.mainLeft));
    lines.append(u"MainTop=" + decimalText(values.mainTop));
    lines.append(u"");
    lines.append(u"LastFile=" + values.lastFile);
    lines.append(u"DataDir=" + values.dataDir);
    lines.append(u"Compiler=" + decimalText(storedValue(values.dialect)));

    std::string reasons;
    // Tries one folder: it forms the path, creates the folder when asked and writes; on failure it
    // appends one reason line and returns false so the next folder can be tried.
    auto attempt = [&](const std::u16string& folder, bool createFolder) -> bool {
        fs::path file;
        try {
            file = toPath(joinPath(folder, set.fileName));
            if (createFolder) {
                std::error_code ec;
                // A failure to create the folder is ignored here; the write that follows reports
                // it.
                fs::create_directories(toPath(folder), ec);
            }
        } catch (const std::exception& e) {
            reasons += (reasons.empty() ? "" : "\n") + std::string(e.what());
            return false;
        }
        const IoResult r = lines.write(file, FinalBreak::Always);
        if (r) {
            if (fileWritten)
                *fileWritten = file;
            return true;
        }
        // One append at a time: a joined temporary trips GCC 12's -Wrestrict.
        if (!reasons.empty())
            reasons += '\n';
        reasons.append(displayPath(file)).append(": ").append(r.reason);
        return false;
    };

    const std::u16string programDir = programFolder(platform);
    // The program folder is tried only when not installed; the configuration folder comes next,
    // skipped when it is the program folder, and created if missing.
    if (!platform.installed && attempt(programDir, false))
        return IoResult::success();
    if (!platform.userConfigFolder.empty() && platform.userConfigFolder != programDir
        && attempt(platform.userConfigFolder, true))
        return IoResult::success();
    if (reasons.empty()) // installed, and the platform names no configuration folder
        reasons = "no configuration folder for " + utf16ToUtf8(set.fileName);
    return IoResult::failure(reasons);
}

} // namespace korvex
