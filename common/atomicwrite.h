#pragma once
// Writing files whole or not at all: the bytes go to a temporary file in the
// target's folder, which is flushed and then renamed over the target, so a
// failed write leaves the old file whole.

#include "common/filebase.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace korvex {

// Writes bytes as the file's new content. A target that exists and is not a
// regular file (a device such as /dev/null, a pipe) is written straight into
// by the name given, never replaced; a link to a file has the file it points
// to replaced.
IoResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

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

} // namespace korvex
