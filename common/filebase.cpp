/*
 * Turns paths and error numbers into message text and opens files by name. createNewFile creates
 * the file only when the name is free. On Windows, files are opened by their wide name. For a new
 * file there, a system handle becomes a C runtime descriptor and then a FILE, and Windows error
 * codes are mapped onto errno values, so callers read errno on every system.
 */
#include "common/filebase.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include "common/windowsapi.h"
#endif

namespace korvex {

std::string displayPath(const std::filesystem::path& path)
{
    // In C++20 u8string returns char8_t units; copying them unit by unit keeps the UTF-8 bytes in
    // a plain std::string.
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::string errnoReason(int error)
{
    return std::generic_category().message(error);
}

std::FILE* openFile(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::FILE* createNewFile(const std::filesystem::path& path)
{
#ifdef _WIN32
    // The C runtime that MinGW links (msvcrt) knows no "x" in fopen modes, and
    // its open never lets a file be removed while open.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = errnoOfWindowsError(GetLastError());
        // An unmapped Windows error reads as EIO, so errno is never left 0 after a failure here.
        errno = error != 0 ? error : EIO;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (!file) {
        const int error = errno != 0 ? errno : EMFILE;
        // Before a descriptor exists the handle must be closed by itself; once _open_osfhandle
        // succeeded, _close closes the handle with it. The created file is then deleted so the
        // name stays free.
        if (fd < 0)
            CloseHandle(handle);
        else
            _close(fd);
        DeleteFileW(path.c_str());
        errno = error;
    }
    return file;
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

#ifdef _WIN32
int errnoOfWindowsError(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_INVALID_NAME:
        return EINVAL;
    default:
        return 0;
    }
}
#endif

} // namespace korvex
