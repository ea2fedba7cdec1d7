#pragma once
// Reading and writing whole files. Every write is atomic: the bytes go to a
// temporary file in the target's folder, which is flushed and then renamed
// over the target, so a failed write leaves the old file whole.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads a regular file whole. Folders, devices and pipes are refused, so a
// read never blocks on a pipe that nobody writes to.
IoResult readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Reads a regular file piece by piece, handing each piece of at most
// pieceSize bytes to consume in order, so that a large file never has to be
// held whole. The same checks and failures as readWholeFile; after a failure
// consume may have had some of the pieces.
IoResult readFileInPieces(const std::filesystem::path& path, std::size_t pieceSize,
                          const std::function<void(std::string_view)>& consume);

// The most that is read from a stream (standard input, a pipe, a FIFO, a
// device): its length is not known before, so what it holds is read into
// memory, and no more than this.
constexpr std::size_t kStreamReadLimit = std::size_t{64} << 20;

// Whether the path names something that exists and is read as a stream:
// neither a regular file nor a folder (a FIFO, /dev/fd/N of a pipe, a device).
bool isStream(const std::filesystem::path& path);

// Reads an open stream to its end, at most limit bytes. A stream that holds
// more is refused ("more than 64 MiB ...") as soon as the byte after the
// limit arrives; nothing beyond it is read or held.
IoResult readStream(std::FILE* stream, std::size_t limit, std::string& bytes);

// The same for a stream named by a path (a FIFO, process substitution).
IoResult readStreamFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes);

// A regular file opened to read parts of it where they lie, so that what a
// file's headers describe can be judged from its size before the rest is
// read. The same checks and failures as readWholeFile.
class FilePartReader {
public:
    FilePartReader() = default;
    FilePartReader(const FilePartReader&) = delete;
    FilePartReader& operator=(const FilePartReader&) = delete;
    ~FilePartReader();

    IoResult open(const std::filesystem::path& path);
    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads up to length bytes from offset into bytes (fewer where the file
    // ends first).
    IoResult read(std::uint64_t offset, std::size_t length, std::string& bytes);

private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

// Writes bytes as the file's new content. A target that exists and is not a
// regular file (a device such as /dev/null, a pipe) is written straight into,
// never replaced; a link to a file has the file it points to replaced.
IoResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Where the bytes of a file go, piece by piece, in order.
using PieceSink = std::function<void(std::string_view)>;

// The same as writeFileAtomically, for bytes made piece by piece, so that a
// large file never has to be held whole: produce hands every piece to the
// sink it is given. An exception from produce leaves the old file whole.
IoResult writeFileAtomicallyInPieces(const std::filesystem::path& target,
                                     const std::function<void(const PieceSink&)>& produce);

// Several files written atomically together, with one flush to the disk for
// all of them where the system offers that (on Linux one sync of each file
// system; elsewhere each file is flushed as it is written). add() writes a
// file's bytes into a temporary sibling at once and touches no target;
// commit() flushes what was added, then renames each over its target. A batch
// destroyed before commit() removes its temporary files, so every target ends
// up either whole and old or whole and new.
class AtomicWriteBatch {
public:
    AtomicWriteBatch() = default;
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;
    ~AtomicWriteBatch();

    // Adds one file; the same targets, checks and failures as
    // writeFileAtomicallyInPieces. A target that is not a regular file (a
    // device) is written straight in here. produce is done with when add
    // returns.
    void add(const std::filesystem::path& target, const std::function<void(const PieceSink&)>& produce);
    // How many files were added since the last commit.
    std::size_t size() const { return entries_.size(); }
    // One result for every file added since the last commit, in the order
    // added; a file succeeds only when its new content is in place.
    std::vector<IoResult> commit();

private:
    struct Entry {
        IoResult result;                    // final unless waiting
        bool waiting = false;               // written to temporary, not yet in place
        bool targetExisted = false;
        std::filesystem::path temporary;
        std::filesystem::path target;       // the file itself, links followed
    };
    std::vector<Entry> entries_;
};

// Writes bytes to an open stream (standard output) and flushes it; a short
// write or a failed flush is a failure.
IoResult writeToStream(std::FILE* stream, std::string_view bytes);

// The path as UTF-8 text, for messages.
std::string displayPath(const std::filesystem::path& path);

// What tells one file from another, links followed: its device and inode
// number; where the system has none (Windows), its canonical path with ASCII
// letters folded. Nothing for a path that names no file.
std::optional<std::string> fileIdentity(const std::filesystem::path& path);
// The same for the file standard input reads, when it is a regular file
// (redirected from one); nothing for a pipe or a terminal, or on Windows.
std::optional<std::string> standardInputIdentity();

// Every temporary file that an atomic write of this process has made and not
// yet renamed or removed is listed, so that a process ended by a signal can
// remove them. removeTemporaryFiles() only makes calls that are safe in a
// signal handler; the list is changed with the termination signals blocked.
void removeTemporaryFiles() noexcept;

} // namespace korvex
