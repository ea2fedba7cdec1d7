/*
 * Reads regular files whole, in pieces or at chosen offsets, and reads streams up to a byte limit.
 * The path-based readers of regular files go through openForReading, which checks the path's
 * status before opening, so folders, devices and pipes fail early. readWholeFile and
 * readFileInPieces finish through closeAfterReading, which turns a stream error into a failure
 * after closing. Streams go through readStream instead, which stops as soon as one byte past the
 * limit arrives. FilePartReader keeps one open file and the length measured when it opened, and
 * clamps later reads to that length.
 */
#include "common/fileread.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

namespace korvex {
namespace fs = std::filesystem;

namespace {

// Opens a regular file for reading; folders, devices and pipes are refused.
std::FILE* openForReading(const fs::path& path, IoResult& result)
{
    std::error_code ec;
    // The error_code form turns a missing or unreachable path into a failure carrying the system's
    // message instead of an exception.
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
    // errno is taken before fclose, which may change it.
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
    // A 10-byte file gets an 11-byte buffer, so fread returns 10 < 11 and the loop ends after one
    // read. If the file has grown, the buffer fills, doubles to 22 and reading goes on. When the
    // size is unknown or huge, reading starts with 64 KiB.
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
        // A small file needs no piece larger than itself (and one byte to see
        // its end); fresh memory costs as much as reading it.
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        // A pieceSize of 0 is taken as 1 so that fread always has room. A 100-byte file read in 1
        // MiB pieces gets a 101-byte buffer.
        std::size_t bufferSize = pieceSize > 0 ? pieceSize : 1;
        if (!ec && size < bufferSize)
            bufferSize = static_cast<std::size_t>(size) + 1;
        std::string piece(bufferSize, '\0');
        for (;;) {
            const std::size_t got = std::fread(piece.data(), 1, piece.size(), f);
            if (got > 0)
                consume(std::string_view(piece.data(), got));
            // A full read loops again, even at the exact end, where the next read returns 0 and
            // consume is not called.
            if (got < piece.size() || std::ferror(f))
                break;
        }
    } catch (...) {
        // Closed before rethrowing, so a consume that throws leaves no file open.
        std::fclose(f);
        throw;
    }
    return closeAfterReading(f);
}

bool isStream(const fs::path& path)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

IoResult readStream(std::FILE* stream, std::size_t limit, std::string& bytes)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#endif
    std::string data;
    std::string piece(std::size_t{1} << 16, '\0');
    for (;;) {
        errno = 0;
        // One byte more than the limit allows tells a stream that holds more.
        const std::size_t room = limit - data.size() + 1;
        const std::size_t got = std::fread(piece.data(), 1, std::min(piece.size(), room), stream);
        if (got > limit - data.size()) {
            const std::size_t mib = limit >> 20;
            // A limit below 1 MiB is reported in bytes, since its MiB count would be 0.
            return IoResult::failure("it holds more than " + (mib > 0 ? std::to_string(mib) + " MiB" : std::to_string(limit) + " bytes")
                                     + ", the most read from a pipe; give it as a file");
        }
        data.append(piece.data(), got);
        // A short read means the end or an error; ferror tells them apart.
        if (got < std::min(piece.size(), room)) {
            if (std::ferror(stream))
                return IoResult::failure(errnoReason(errno ? errno : EIO));
            break;
        }
    }
    bytes = std::move(data);
    return IoResult::success();
}

IoResult readStreamFile(const fs::path& path, std::size_t limit, std::string& bytes)
{
    errno = 0;
    std::FILE* f = openFile(path, "rb");
    if (!f)
        return IoResult::failure(errnoReason(errno ? errno : ENOENT));
    IoResult result;
    try {
        result = readStream(f, limit, bytes);
    } catch (...) {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    return result;
}

FilePartReader::~FilePartReader()
{
    if (file_)
        std::fclose(file_);
}

IoResult FilePartReader::open(const fs::path& path)
{
    IoResult result;
    // On failure file_ stays null, and read then fails with EBADF.
    file_ = openForReading(path, result);
    if (!file_)
        return result;
    // The length of what was opened, not of what the path names now.
#ifdef _WIN32
    const bool atEnd = _fseeki64(file_, 0, SEEK_END) == 0;
    const long long end = atEnd ? _ftelli64(file_) : -1;
#else
    const bool atEnd = ::fseeko(file_, 0, SEEK_END) == 0;
    const long long end = atEnd ? static_cast<long long>(::ftello(file_)) : -1;
#endif
    // ftell gives -1 on failure, so a failed seek or tell both land here.
    if (end < 0)
        return IoResult::failure(errnoReason(errno ? errno : EIO));
    size_ = static_cast<std::uint64_t>(end);
    return IoResult::success();
}

IoResult FilePartReader::read(std::uint64_t offset, std::size_t length, std::string& bytes)
{
    bytes.clear();
    if (!file_)
        return IoResult::failure(errnoReason(EBADF));
    // Reading at or past the end, or reading nothing, succeeds with empty bytes.
    if (offset >= size_ || length == 0)
        return IoResult::success();
    // With size 100, offset 90 and length 50, length becomes 10.
    if (length > size_ - offset)
        length = static_cast<std::size_t>(size_ - offset);
    errno = 0;
#ifdef _WIN32
    const bool placed = _fseeki64(file_, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    const bool placed = ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
    if (!placed)
        return IoResult::failure(errnoReason(errno ? errno : EIO));
    bytes.resize(length);
    const std::size_t got = std::fread(bytes.data(), 1, length, file_);
    // A file shortened since open gives fewer bytes than asked; only a stream error counts as a
    // failure.
    bytes.resize(got);
    if (std::ferror(file_))
        return IoResult::failure(errnoReason(errno ? errno : EIO));
    return IoResult::success();
}

} // namespace korvex
