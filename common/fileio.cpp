#include "common/fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

// ".kvx", six random letters and digits, ".tmp": beside the target, and short
// whatever the target's name.
fs::path temporarySibling(const fs::path& target)
{
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".kvx";
    for (int i = 0; i < 6; ++i)
        name += kAlphabet[random() % 36];
    name += ".tmp";
    return target.parent_path() / name;
}

// The temporary files not yet renamed or removed, in the system's own
// encoding so that a signal handler can remove them without converting.
std::vector<fs::path::string_type> gTemporaryFiles;

// Holds the termination signals back while the list changes, so that a
// handler never sees it half changed. Windows runs its console handler on a
// thread of its own and has no such mask; there the list is changed as is.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld()
    {
#ifndef _WIN32
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        sigprocmask(SIG_BLOCK, &held, &previous_);
#endif
    }
    ~TerminationSignalsHeld()
    {
#ifndef _WIN32
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
#endif
    }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_{};
#endif
};

void listTemporary(const fs::path& tmp)
{
    fs::path::string_type name = tmp.native();
    const TerminationSignalsHeld held;
    gTemporaryFiles.push_back(std::move(name));
}

void unlistTemporary(const fs::path& tmp)
{
    const TerminationSignalsHeld held;
    auto& files = gTemporaryFiles;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (*it == tmp.native()) {
            files.erase(std::next(it).base());
            return;
        }
    }
}

// Removes a temporary file and takes it off the list.
void removeTemporary(const fs::path& tmp)
{
    std::error_code ec;
    fs::remove(tmp, ec);
    unlistTemporary(tmp);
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
        // A small file needs no piece larger than itself (and one byte to see
        // its end); fresh memory costs as much as reading it.
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        std::size_t bufferSize = pieceSize > 0 ? pieceSize : 1;
        if (!ec && size < bufferSize)
            bufferSize = static_cast<std::size_t>(size) + 1;
        std::string piece(bufferSize, '\0');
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
            return IoResult::failure("it holds more than " + (mib > 0 ? std::to_string(mib) + " MiB" : std::to_string(limit) + " bytes")
                                     + ", the most read from a pipe; give it as a file");
        }
        data.append(piece.data(), got);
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
    if (offset >= size_ || length == 0)
        return IoResult::success();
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
    bytes.resize(got);
    if (std::ferror(file_))
        return IoResult::failure(errnoReason(errno ? errno : EIO));
    return IoResult::success();
}

namespace {

// Where an atomic write of a target goes.
struct WriteTarget {
    IoResult usable = IoResult::success(); // a failure: nothing may be written
    fs::path real;       // the file itself, links followed
    bool exists = false;
    bool direct = false; // an existing device or pipe: written straight in
};

WriteTarget resolveTarget(const fs::path& target)
{
    WriteTarget t;
    std::error_code ec;
    t.real = target;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        t.real = fs::weakly_canonical(target, ec);
        if (ec) {
            t.usable = IoResult::failure(ec.message());
            return t;
        }
    }
    const auto status = fs::status(t.real, ec);
    t.exists = !ec && fs::exists(status);
    if (t.exists && fs::is_directory(status)) {
        t.usable = IoResult::failure(errnoReason(EISDIR));
    } else if (t.exists && !fs::is_regular_file(status)) {
        t.direct = true;
    } else if (t.exists) {
        // Opening for appending truncates nothing and asks the system whether
        // this file may be written at all: a read-only file stays untouched.
        errno = 0;
        std::FILE* probe = openFile(t.real, "ab");
        if (probe)
            std::fclose(probe);
        else
            t.usable = IoResult::failure(errnoReason(errno));
    }
    return t;
}

IoResult writeDirect(const fs::path& real, const std::function<void(const PieceSink&)>& produce)
{
    errno = 0;
    std::FILE* f = openFile(real, "wb");
    if (!f)
        return IoResult::failure(errnoReason(errno));
    return writeAndClose(f, produce, false);
}

// Writes the new content into a fresh temporary sibling of the target, flushed
// to the disk when syncToDisk. On failure no temporary file is left.
IoResult writeTemporary(const fs::path& real, const std::function<void(const PieceSink&)>& produce, bool syncToDisk,
                        fs::path& tmp)
{
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        tmp = temporarySibling(real);
        // Listed before it exists: a signal between the two finds nothing to remove.
        listTemporary(tmp);
        errno = 0;
        f = openFile(tmp, "wbx");
        const int error = errno;
        if (!f)
            unlistTemporary(tmp);
        if (!f && error != EEXIST)
            return IoResult::failure(errnoReason(error));
    }
    if (!f)
        return IoResult::failure(errnoReason(EEXIST));

    IoResult written;
    try {
        written = writeAndClose(f, produce, syncToDisk);
    } catch (...) {
        removeTemporary(tmp);
        throw;
    }
    if (!written)
        removeTemporary(tmp);
    return written;
}

// Puts a written temporary file in place of the target, with the permissions
// the target had; on failure the temporary file is removed.
IoResult moveIntoPlace(const fs::path& tmp, const fs::path& real, bool targetExisted)
{
    std::error_code ec;
    if (targetExisted)
        fs::permissions(tmp, fs::status(real, ec).permissions(), ec);
    fs::rename(tmp, real, ec);
    if (!ec) {
        unlistTemporary(tmp);
        return IoResult::success();
    }
    IoResult failed = IoResult::failure(ec.message());
    removeTemporary(tmp);
    return failed;
}

#if defined(__linux__)
// One sync of a whole file system costs about what one file's flush does, so a
// batch flushes with one sync of each file system its files are in.
constexpr bool kBatchSyncsFileSystems = true;

IoResult syncFileSystemOf(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return IoResult::failure(errnoReason(errno));
    const int synced = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    return synced == 0 ? IoResult::success() : IoResult::failure(errnoReason(error));
}
#else
constexpr bool kBatchSyncsFileSystems = false;

IoResult syncFileSystemOf(const fs::path&) { return IoResult::success(); }
#endif

} // namespace

IoResult writeFileAtomicallyInPieces(const fs::path& target, const std::function<void(const PieceSink&)>& produce)
{
    const WriteTarget t = resolveTarget(target);
    if (!t.usable)
        return t.usable;
    if (t.direct)
        return writeDirect(t.real, produce);
    fs::path tmp;
    if (IoResult written = writeTemporary(t.real, produce, true, tmp); !written)
        return written;
    return moveIntoPlace(tmp, t.real, t.exists);
}

AtomicWriteBatch::~AtomicWriteBatch()
{
    for (const Entry& e : entries_)
        if (e.waiting)
            removeTemporary(e.temporary);
}

void AtomicWriteBatch::add(const fs::path& target, const std::function<void(const PieceSink&)>& produce)
{
    const WriteTarget t = resolveTarget(target);
    // The entry first, so that a temporary file once made is always in the
    // list that commit() and the destructor work through; a write that throws
    // leaves no entry (it removes its own temporary file).
    Entry& e = entries_.emplace_back();
    e.target = t.real;
    e.targetExisted = t.exists;
    try {
        if (!t.usable) {
            e.result = t.usable;
        } else if (t.direct) {
            e.result = writeDirect(t.real, produce);
        } else {
            e.result = writeTemporary(t.real, produce, !kBatchSyncsFileSystems, e.temporary);
            e.waiting = e.result.ok;
        }
    } catch (...) {
        entries_.pop_back();
        throw;
    }
}

std::vector<IoResult> AtomicWriteBatch::commit()
{
    if (kBatchSyncsFileSystems) {
        // Each folder's file system once; a failed sync fails every file in it.
        std::vector<std::pair<fs::path, IoResult>> synced;
        for (Entry& e : entries_) {
            if (!e.waiting)
                continue;
            const fs::path folder = e.target.parent_path();
            auto it = std::find_if(synced.begin(), synced.end(), [&](const auto& s) { return s.first == folder; });
            if (it == synced.end())
                it = synced.insert(synced.end(), {folder, syncFileSystemOf(folder)});
            if (!it->second) {
                removeTemporary(e.temporary);
                e.result = it->second;
                e.waiting = false;
            }
        }
    }
    std::vector<IoResult> results;
    results.reserve(entries_.size());
    for (Entry& e : entries_) {
        if (e.waiting) {
            e.result = moveIntoPlace(e.temporary, e.target, e.targetExisted);
            e.waiting = false;
        }
        results.push_back(std::move(e.result));
    }
    entries_.clear();
    return results;
}

IoResult writeFileAtomically(const fs::path& target, std::string_view bytes)
{
    return writeFileAtomicallyInPieces(target, [bytes](const PieceSink& put) { put(bytes); });
}

std::optional<std::string> fileIdentity(const fs::path& path)
{
#ifdef _WIN32
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec)
        return std::nullopt;
    std::string key = displayPath(real);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":"
        + std::to_string(static_cast<unsigned long long>(info.st_ino));
#endif
}

std::optional<std::string> standardInputIdentity()
{
#ifdef _WIN32
    return std::nullopt;
#else
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":"
        + std::to_string(static_cast<unsigned long long>(info.st_ino));
#endif
}

void removeTemporaryFiles() noexcept
{
    // Only unlink: no allocation, no locks.
    for (const auto& name : gTemporaryFiles) {
#ifdef _WIN32
        _wunlink(name.c_str());
#else
        ::unlink(name.c_str());
#endif
    }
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
