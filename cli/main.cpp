// korvex-convert: the font and bitmap converters on the command line.

#include "cli/commandline.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/windowsarguments.h"
#include "common/windowsapi.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace {

UINT gConsoleOutputCodePage = 0;

void restoreConsoleOutputCodePage() { SetConsoleOutputCP(gConsoleOutputCodePage); }

// The command line speaks UTF-8 and bytes: messages (UTF-8) reach a console
// readable through its UTF-8 code page, given back at the end, and standard
// input, output and error carry their bytes unchanged (no CR added before LF,
// none taken away, no Ctrl+Z as the end).
void prepareStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)
        || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
    if (console && (gConsoleOutputCodePage = GetConsoleOutputCP()) != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
        std::atexit(restoreConsoleOutputCodePage);
    }
}

} // namespace

// wmain (linked with -municode): the arguments in UTF-16, whatever the ANSI
// code page, turned into the UTF-8 that the command line works in.
int wmain(int argc, wchar_t** argv)
{
    prepareStandardStreams();
    return korvex::cli::runCommandLine(korvex::cli::utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv)
{
    return korvex::cli::runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
