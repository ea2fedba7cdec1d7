#include "cli/interrupts.h"

#include "common/temporaryfiles.h"

#include <csignal>
#include <cstdlib>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace korvex::cli {
namespace {

void endOnSignal(int signalNumber)
{
    // Only calls that are safe in a signal handler: unlink and _exit.
    removeTemporaryFiles();
#ifdef _WIN32
    std::_Exit(128 + signalNumber);
#else
    ::_exit(128 + signalNumber);
#endif
}

} // namespace

void removeTemporaryFilesOnInterrupt()
{
#ifdef _WIN32
    // The C runtime calls the handler on the thread that Windows starts for
    // the console's Ctrl+C or Ctrl+Break.
    for (const int signalNumber : kTerminationSignals)
        std::signal(signalNumber, endOnSignal);
#else
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    // While one handler runs, the others wait: the files are removed once.
    for (const int signalNumber : kTerminationSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (const int signalNumber : kTerminationSignals) {
        // A signal that the caller has set to be ignored (nohup) stays ignored.
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
#endif
}

} // namespace korvex::cli
