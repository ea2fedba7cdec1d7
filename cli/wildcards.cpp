/*
 * Expands operands that have * or ? in their last path part into the names of matching files in
 * that folder. hasWildcard searches only after lastPartStart, so any * or ? in a folder name is
 * taken literally. expandWildcards lists the folder through the FolderLister it is given and keeps
 * entries that are neither folders nor hidden and whose names match. It sorts those names and puts
 * the operand's own folder text in front of each. Matching works on UTF-16 names, and listFolder
 * is the lister for the platform the code is built for.
 */
#include "cli/wildcards.h"

#include "common/textchars.h"
#include "common/textcodec.h"

#include <algorithm>

#ifdef _WIN32
#include "common/windowsapi.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace korvex::cli {
namespace {

// Where the last part of a path begins: after the last / or \, else after a
// drive's "X:" (which names the current folder of that drive).
std::size_t lastPartStart(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos)
        return separator + 1;
    // With no separator, "C:*.bmp" gives 2, so the drive stays in the folder part; "ab" gives 0.
    const bool drive = path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive ? 2 : 0;
}

// A surrogate pair counts as one character, so a ? or one step of a * takes both of its units.
std::size_t characterLength(std::u16string_view text, std::size_t i) { return startsSurrogatePair(text, i) ? 2 : 1; }

} // namespace

bool hasWildcard(std::string_view operand)
{
    // Only the last part is searched, so a * or ? in a folder name is taken literally.
    return operand.find_first_of("*?", lastPartStart(operand)) != std::string_view::npos;
}

bool matchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    // Left to right; at a mismatch the last * takes one more character of the
    // name and the rest of the pattern is tried again from there.
    constexpr std::size_t kNoStar = std::u16string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t afterStar = kNoStar;
    std::size_t starTakesUpTo = 0;
    // For "a*c" and "abxc": a matches; the * sets afterStar to 2 and starTakesUpTo to 1; c fails
    // against b, then against x, so the star takes up to 2, then 3; c then matches c, and the name
    // ends with p at 3, the pattern's end.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            afterStar = ++p;
            starTakesUpTo = n;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            ++p;
            n += characterLength(name, n);
        } else if (p < pattern.size() && asciiLower(pattern[p]) == asciiLower(name[n])) {
            ++p;
            ++n;
        } else if (afterStar != kNoStar) {
            starTakesUpTo += characterLength(name, starTakesUpTo);
            p = afterStar;
            n = starTakesUpTo;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::vector<std::u16string> matchingNames(std::u16string_view pattern, const std::vector<FolderEntry>& entries)
{
    std::vector<std::u16string> names;
    for (const FolderEntry& entry : entries)
        if (!entry.folder && !entry.hidden && matchesWildcard(pattern, entry.name))
            names.push_back(entry.name);
    // Sorted by UTF-16 units, so the expansion has a fixed order whatever order the listing gives.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> expandWildcards(const std::vector<std::string>& operands, FolderLister list)
{
    std::vector<std::string> expanded;
    expanded.reserve(operands.size());
    for (const std::string& operand : operands) {
        if (!hasWildcard(operand)) {
            expanded.push_back(operand);
            continue;
        }
        const std::string_view folder = std::string_view(operand).substr(0, lastPartStart(operand));
        const auto entries = list(folder);
        const std::vector<std::u16string> names
            = entries ? matchingNames(utf8ToUtf16(std::string_view(operand).substr(folder.size())), *entries)
                      : std::vector<std::u16string>();
        // A pattern with no matches, or a folder that could not be listed, stays as typed.
        if (names.empty())
            expanded.push_back(operand);
        for (const std::u16string& name : names)
            expanded.push_back(std::string(folder) + utf16ToUtf8(name));
    }
    return expanded;
}

#ifdef _WIN32
std::optional<std::vector<FolderEntry>> listFolder(std::string_view folder)
{
    // Every name of the folder, matched here by its long name alone: a
    // pattern given to FindFirstFileW also matches the generated 8.3 short
    // names, so that *.bmp would find x.bmpx (short name X~1.BMP).
    const std::u16string query = utf8ToUtf16(folder) + u"*";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(reinterpret_cast<const wchar_t*>(query.c_str()), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional(std::vector<FolderEntry>()) : std::nullopt;
    std::vector<FolderEntry> entries;
    do {
        const DWORD attributes = found.dwFileAttributes;
        entries.push_back({std::u16string(reinterpret_cast<const char16_t*>(found.cFileName)),
                           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}
#else
std::optional<std::vector<FolderEntry>> listFolder(std::string_view folder)
{
    // An empty folder part means the current folder.
    const std::string path = folder.empty() ? std::string(".") : std::string(folder);
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // stat follows symbolic links, so a link to a folder counts as a folder; an entry that
        // stat cannot read counts as a file.
        const bool isFolder = ::stat((path + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        // A leading dot marks a name as hidden, which also keeps "." and ".." and dot files out of
        // every match.
        entries.push_back({utf8ToUtf16(name), isFolder, name.starts_with('.')});
    }
    ::closedir(dir);
    return entries;
}
#endif

} // namespace korvex::cli
