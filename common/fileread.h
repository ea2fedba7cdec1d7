#pragma once
// Reading files whole, in pieces or in parts, and reading streams (standard
// input, pipes, FIFOs, devices) up to a limit.

#include "common/filebase.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace korvex {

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

} // namespace korvex
