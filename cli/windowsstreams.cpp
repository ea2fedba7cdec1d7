/*
 * Puts the Windows standard streams into binary mode and, when output or error is a console,
 * switches its output code page to UTF-8 until exit; elsewhere it does nothing.
 */
#include "cli/windowsstreams.h"

#ifdef _WIN32
#include "common/windowsapi.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#endif

namespace korvex::cli {

#ifdef _WIN32
namespace {

UINT gConsoleOutputCodePage = 0;

void restoreConsoleOutputCodePage() { SetConsoleOutputCP(gConsoleOutputCodePage); }

} // namespace

void prepareStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)
        || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
    // The earlier page is saved first and restored at exit only when it was changed, so a console
    // already on UTF-8 is left alone.
    if (console && (gConsoleOutputCodePage = GetConsoleOutputCP()) != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
        std::atexit(restoreConsoleOutputCodePage);
    }
}
#else
void prepareStandardStreams() {}
#endif

} // namespace korvex::cli
