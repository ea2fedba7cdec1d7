#pragma once
// What the file modules share: the result of reading or writing, the path as
// messages show it, and opening a file by its name on every system.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace korvex {

// The outcome of reading or writing a file: success(), or failure() with the
// system's reason ("Permission denied"). A result made by neither is a
// failure without a reason, so that nothing counts as done by default.
struct IoResult {
    bool ok = false; // true only through success()
    std::string reason;

    static IoResult success() { return {true, {}}; }
    static IoResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// Where the bytes of a file go, piece by piece, in order.
using PieceSink = std::function<void(std::string_view)>;

// The path as UTF-8 text, for messages.
std::string displayPath(const std::filesystem::path& path);

// The system's reason for an error number ("No such file or directory").
std::string errnoReason(int error);

// Opens a file with an fopen mode ("rb", "wb", "ab"); on Windows by its
// UTF-16 name, so that any name the file system holds can be opened. Nothing
// (and errno set) on failure.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// Creates a file that must not exist yet and opens it for writing, in binary;
// nothing, with errno EEXIST, when the name is taken. On Windows too the file
// can be removed while it is open (there a file is opened without that right
// unless asked), as an interrupt's handler does from a thread of its own.
std::FILE* createNewFile(const std::filesystem::path& path);

#ifdef _WIN32
// The error number that the C runtime gives for the usual Windows errors
// (access denied, not found, disk full, name taken); 0 for any other.
int errnoOfWindowsError(unsigned long error);
#endif

} // namespace korvex
