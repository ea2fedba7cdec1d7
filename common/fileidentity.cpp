/*
 * Gives a file an identity string, its volume or device number and its file index joined by ":",
 * so that two paths, or a path and standard input, can be compared for being one file. Windows
 * reads it from an open handle, other systems from stat. Nothing comes back when the file cannot
 * be reached, or when standard input is no disk file.
 */
#include "common/fileidentity.h"

#ifdef _WIN32
#include "common/windowsapi.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvex {

#ifdef _WIN32
namespace {

std::optional<std::string> identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    // The 64-bit index comes in two 32-bit halves: high 1 and low 5 give 4294967301.
    const auto index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index);
}

} // namespace

std::optional<std::string> fileIdentity(const std::filesystem::path& path)
{
    // Opened for no access at all, sharing everything: a file that another
    // program holds open is still told apart. Folders need the backup flag.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    auto identity = identityOf(file);
    CloseHandle(file);
    return identity;
}

std::optional<std::string> standardInputIdentity()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Only a disk file gets an identity; a pipe, console or missing handle gives nothing.
    if (input == nullptr || input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_DISK)
        return std::nullopt;
    return identityOf(input);
}
#else
namespace {

std::string identityOf(const struct stat& info)
{
    return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":"
        + std::to_string(static_cast<unsigned long long>(info.st_ino));
}

} // namespace

std::optional<std::string> fileIdentity(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::optional<std::string> standardInputIdentity()
{
    struct stat info {};
    // Only a regular file counts, as only a disk file does on Windows.
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identityOf(info);
}
#endif

} // namespace korvex
