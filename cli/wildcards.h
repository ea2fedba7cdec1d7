#pragma once
// Wildcards in the FILEs of a command line on Windows. A Unix shell expands
// *.bmp before the program starts; cmd.exe and PowerShell hand it over as it
// is, so korvex-convert.exe expands it itself. Only operands are expanded
// (the argument reader knows them), never an option's value: --text "2*3"
// stays text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

// One name in a folder, as the system lists it.
struct FolderEntry {
    std::u16string name; // the long name, never a generated 8.3 short name
    bool folder = false;
    bool hidden = false; // hidden or system on Windows (desktop.ini, Thumbs.db); a dot name elsewhere
};

// Whether the last part of a path (after the last / or \, or after a drive's
// "X:") holds * or ?. Windows names cannot hold either, so a quoted operand
// is expanded as well.
bool hasWildcard(std::string_view operand);

// Whether name matches pattern: * stands for any run of characters, none
// included, ? for exactly one character (a surrogate pair is one). Letters A
// to Z match in either case, as Windows file names do; every other character
// matches only itself.
bool matchesWildcard(std::u16string_view pattern, std::u16string_view name);

// The names of the entries that pattern matches, folders and hidden entries
// left out, sorted by their UTF-16 code units.
std::vector<std::u16string> matchingNames(std::u16string_view pattern, const std::vector<FolderEntry>& entries);

// Lists a folder given as written before the pattern ("" the current folder,
// "pics\\", "C:"); nothing when it cannot be listed.
using FolderLister = std::optional<std::vector<FolderEntry>> (*)(std::string_view folder);

// Each operand whose last part holds a wildcard becomes the matching names,
// each with the folder part as written; an operand that matches nothing, or
// whose folder cannot be listed, stays as it is, so that its error names it.
// Standard input (-) and operands without a wildcard stay as they are.
std::vector<std::string> expandWildcards(const std::vector<std::string>& operands, FolderLister list);

// The system's listing of a folder (FindFirstFileW on Windows, readdir
// elsewhere).
std::optional<std::vector<FolderEntry>> listFolder(std::string_view folder);

// Whether this build expands wildcards in operands: on Windows only, where
// no shell does it.
#ifdef _WIN32
inline constexpr bool kExpandsWildcards = true;
#else
inline constexpr bool kExpandsWildcards = false;
#endif

} // namespace korvex::cli
