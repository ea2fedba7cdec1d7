#include "fileio.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvex {
namespace fs = std::filesystem;

namespace {

std::string errnoReason(int error)
{
    return std::generic_category().message(error);
}

std::FILE* openFile(const fs::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

// Writes, flushes to the device and closes; the first failure wins. The file
// is closed also when produce throws.
IoResult writeAndClose(std::FILE* f, const std::function<void(const PieceSink&)>& produce, bool syncToDisk)
{
    int error = 0;
    try {
        produce([f, &error](std::string_view piece) {
            if (error == 0 && !piece.empty() && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size())
                error = errno ? errno : EIO;
        });
    } catch (...) {
        std::fclose(f);
        throw;
    }
    if (error == 0 && std::fflush(f) != 0)
        error = errno ? errno : EIO;
#ifdef _WIN32
    if (error == 0 && syncToDisk && _commit(_fileno(f)) != 0)
        error = errno;
#else
    if (error == 0 && syncToDisk && ::fsync(fileno(f)) != 0 && errno != EINVAL)
        error = errno;
#endif
    if (std::fclose(f) != 0 && error == 0)
        error = errno ? errno : EIO;
    return error == 0 ? IoResult::success() : IoResult::failure(errnoReason(error));
}

fs::path temporarySibling(const fs::path& target)
{
    static std::mt19937 random{std::random_device{}()};
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(random() % 1000000);
    return tmp;
}

} // namespace

std::string displayPath(const fs::path& path)
{
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

namespace {

// Opens a regular file for reading; folders, devices and pipes are refused.
std::FILE* openForReading(const fs::path& path, IoResult& result)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec) {
        result = IoResult::failure(ec.message());
        return nullptr;
    }
    if (fs::is_directory(status)) {
        result = IoResult::failure(errnoReason(EISDIR));
        return nullptr;
    }
    if (!fs::is_regular_file(status)) {
        result = IoResult::failure("Not a regular file");
        return nullptr;
    }
    errno = 0;
    std::FILE* f = openFile(path, "rb");
    if (!f)
        result = IoResult::failure(errnoReason(errno));
    return f;
}

// Closes a file that was read; a read error wins over a clean end.
IoResult closeAfterReading(std::FILE* f)
{
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    return failed ? IoResult::failure(errnoReason(error ? error : EIO)) : IoResult::success();
}

} // namespace

IoResult readWholeFile(const fs::path& path, std::string& bytes)
{
    IoResult result;
    std::FILE* f = openForReading(path, result);
    if (!f)
        return result;
    // The bytes go straight into the string, sized for the file as it is now
    // and one byte more, to see the end; a file that grows meanwhile is read
    // on to its end.
    std::string data;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec && size < data.max_size() / 2)
        data.resize(static_cast<std::size_t>(size) + 1);
    else
        data.resize(std::size_t{1} << 16);
    std::size_t got = 0;
    for (;;) {
        got += std::fread(data.data() + got, 1, data.size() - got, f);
        if (got < data.size() || std::ferror(f))
            break;
        data.resize(data.size() * 2);
    }
    data.resize(got);
    result = closeAfterReading(f);
    if (result)
        bytes = std::move(data);
    return result;
}

IoResult readFileInPieces(const fs::path& path, std::size_t pieceSize,
                          const std::function<void(std::string_view)>& consume)
{
    IoResult result;
    std::FILE* f = openForReading(path, result);
    if (!f)
        return result;
    try {
        std::string piece(pieceSize > 0 ? pieceSize : 1, '\0');
        for (;;) {
            const std::size_t got = std::fread(piece.data(), 1, piece.size(), f);
            if (got > 0)
                consume(std::string_view(piece.data(), got));
            if (got < piece.size() || std::ferror(f))
                break;
        }
    } catch (...) {
        std::fclose(f);
        throw;
    }
    return closeAfterReading(f);
}

IoResult writeFileAtomicallyInPieces(const fs::path& target, const std::function<void(const PieceSink&)>& produce)
{
    std::error_code ec;
    fs::path real = target;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        real = fs::weakly_canonical(target, ec);
        if (ec)
            return IoResult::failure(ec.message());
    }

    const auto status = fs::status(real, ec);
    const bool exists = !ec && fs::exists(status);
    if (exists && fs::is_directory(status))
        return IoResult::failure(errnoReason(EISDIR));
    if (exists && !fs::is_regular_file(status)) {
        errno = 0;
        std::FILE* f = openFile(real, "wb");
        if (!f)
            return IoResult::failure(errnoReason(errno));
        return writeAndClose(f, produce, false);
    }
    if (exists) {
        // Opening for appending truncates nothing and asks the system whether
        // this file may be written at all: a read-only file stays untouched.
        errno = 0;
        std::FILE* probe = openFile(real, "ab");
        if (!probe)
            return IoResult::failure(errnoReason(errno));
        std::fclose(probe);
    }

    fs::path tmp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        tmp = temporarySibling(real);
        errno = 0;
        f = openFile(tmp, "wbx");
        if (!f && errno != EEXIST)
            return IoResult::failure(errnoReason(errno));
    }
    if (!f)
        return IoResult::failure(errnoReason(EEXIST));

    IoResult written;
    try {
        written = writeAndClose(f, produce, true);
    } catch (...) {
        fs::remove(tmp, ec);
        throw;
    }
    if (written && exists)
        fs::permissions(tmp, fs::status(real, ec).permissions(), ec);
    if (written) {
        fs::rename(tmp, real, ec);
        if (ec)
            written = IoResult::failure(ec.message());
    }
    if (!written)
        fs::remove(tmp, ec);
    return written;
}

IoResult writeFileAtomically(const fs::path& target, std::string_view bytes)
{
    return writeFileAtomicallyInPieces(target, [bytes](const PieceSink& put) { put(bytes); });
}

IoResult writeToStream(std::FILE* stream, std::string_view bytes)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#endif
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        return IoResult::failure(errnoReason(errno ? errno : EIO));
    if (std::fflush(stream) != 0)
        return IoResult::failure(errnoReason(errno ? errno : EIO));
    return IoResult::success();
}

} // namespace korvex
