#include "common/atomicwrite.h"

#include "common/retry.h"
#include "common/temporaryfiles.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include "common/windowsapi.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace korvex {
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The reason for a Windows error: the usual ones in the words the C runtime
// gives them (as on every other system), the rest as Windows words them.
std::string windowsReason(DWORD error)
{
    const int known = errnoOfWindowsError(error);
    return known != 0 ? errnoReason(known) : std::system_category().message(static_cast<int>(error));
}
#endif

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
    std::string flushReason;
    if (error == 0 && syncToDisk && !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))))
        flushReason = windowsReason(GetLastError());
    if (!flushReason.empty()) {
        std::fclose(f);
        return IoResult::failure(flushReason);
    }
#else
    if (error == 0 && syncToDisk && ::fsync(fileno(f)) != 0 && errno != EINVAL)
        error = errno;
#endif
    if (std::fclose(f) != 0 && error == 0)
        error = errno ? errno : EIO;
    return error == 0 ? IoResult::success() : IoResult::failure(errnoReason(error));
}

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
    const auto status = fs::status(target, ec);
    t.exists = !ec && fs::exists(status);
    if (t.exists && fs::is_directory(status)) {
        t.usable = IoResult::failure(errnoReason(EISDIR));
        return t;
    }
    if (t.exists && !fs::is_regular_file(status)) {
        // A device or a pipe is opened by the name the user gave: a link such
        // as /dev/stdout may lead to a pipe that has no name to open.
        t.direct = true;
        return t;
    }
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        t.real = fs::weakly_canonical(target, ec);
        if (ec) {
            t.usable = IoResult::failure(ec.message());
            return t;
        }
    }
    if (t.exists) {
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
        errno = 0;
        f = createListedTemporary(tmp);
        const int error = errno;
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
#ifdef _WIN32
    // Replaces the target in one step, and returns only once the move is on
    // the disk. A target that a virus scanner or the indexer holds open for a
    // moment refuses the move (sharing violation, access denied) until it is
    // let go: the move is tried again for about a second before it fails.
    const auto move = [&tmp, &real]() -> unsigned long {
        return MoveFileExW(tmp.c_str(), real.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
            ? 0
            : GetLastError();
    };
    const auto momentary = [](unsigned long error) {
        return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
    };
    const unsigned long error = retryMomentaryRefusals(
        move, momentary, kMomentaryRefusalPauses,
        [](std::chrono::milliseconds pause) { Sleep(static_cast<DWORD>(pause.count())); });
    if (error == 0) {
        unlistTemporary(tmp);
        return IoResult::success();
    }
    IoResult failed = IoResult::failure(windowsReason(error));
#else
    fs::rename(tmp, real, ec);
    if (!ec) {
        unlistTemporary(tmp);
        return IoResult::success();
    }
    IoResult failed = IoResult::failure(ec.message());
#endif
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
