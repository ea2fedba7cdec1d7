#pragma once
// The temporary files of atomic writes, listed while they exist, so that a
// process ended by a termination signal (Ctrl+C on Windows) removes them.

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>

namespace korvex {

// The signals that end the process and after which no temporary file may be
// left. On Windows the C runtime's SIGINT, SIGBREAK and SIGTERM stand for
// Ctrl+C, Ctrl+Break and the console being closed.
#ifdef _WIN32
inline constexpr std::array kTerminationSignals{SIGINT, SIGBREAK, SIGTERM};
#else
inline constexpr std::array kTerminationSignals{SIGINT, SIGTERM, SIGHUP};
#endif

// A fresh name for a temporary file beside target: ".kvx", six random
// letters and digits, ".tmp", short whatever the target's name.
std::filesystem::path temporarySibling(const std::filesystem::path& target);

// Lists a temporary file and creates it (createNewFile), both while the
// termination signals are held back, so that a handler finds the file either
// not yet listed and not made, or listed. On Windows the handler runs on a
// thread of its own while this one goes on; there the file can be removed
// while it is open. Nothing, with errno set, and not listed, when the file
// cannot be made.
std::FILE* createListedTemporary(const std::filesystem::path& temporary);

// Takes a temporary file off the list once it is renamed or removed.
void unlistTemporary(const std::filesystem::path& temporary);

// Removes a temporary file and takes it off the list.
void removeTemporary(const std::filesystem::path& temporary);

// Removes every temporary file listed. Only makes calls that are safe in a
// signal handler: the list is changed with the termination signals held back
// (on Windows, where the console handler runs on a thread of its own, under a
// lock that the handler takes too).
void removeTemporaryFiles() noexcept;

} // namespace korvex
