#include "common/temporaryfiles.h"

#include "common/filebase.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <mutex>
#include <stdio.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace korvex {
namespace fs = std::filesystem;

namespace {

// The temporary files not yet renamed or removed, in the system's own
// encoding so that a signal handler can remove them without converting.
std::vector<fs::path::string_type> gTemporaryFiles;

#ifdef _WIN32
std::mutex gTemporaryFilesLock;

// The console handler takes the lock too, so it never sees the list half
// changed.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld() : lock_(gTemporaryFilesLock) {}

private:
    std::lock_guard<std::mutex> lock_;
};
#else
// Holds the termination signals back while the list changes, so that a
// handler never sees it half changed.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signalNumber : kTerminationSignals)
            sigaddset(&held, signalNumber);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};
#endif

} // namespace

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

std::FILE* createListedTemporary(const fs::path& temporary)
{
    fs::path::string_type name = temporary.native();
    const TerminationSignalsHeld held;
    gTemporaryFiles.push_back(std::move(name));
    std::FILE* file = createNewFile(temporary);
    if (!file) {
        const int error = errno;
        gTemporaryFiles.pop_back();
        errno = error;
    }
    return file;
}

void unlistTemporary(const fs::path& temporary)
{
    const TerminationSignalsHeld held;
    auto& files = gTemporaryFiles;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (*it == temporary.native()) {
            files.erase(std::next(it).base());
            return;
        }
    }
}

void removeTemporary(const fs::path& temporary)
{
    std::error_code ec;
    fs::remove(temporary, ec);
    unlistTemporary(temporary);
}

void removeTemporaryFiles() noexcept
{
#ifdef _WIN32
    // The handler's own thread: it may wait for the lock. It keeps the lock,
    // so that no file is listed after the removal, while the process ends.
    gTemporaryFilesLock.lock();
    for (const auto& name : gTemporaryFiles)
        _wunlink(name.c_str());
#else
    // Only unlink: no allocation, no locks.
    for (const auto& name : gTemporaryFiles)
        ::unlink(name.c_str());
#endif
}

} // namespace korvex
