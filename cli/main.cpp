// korvex-convert: the font and bitmap converters on the command line.

#include "cli/commandline.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/windowsarguments.h"
#include "cli/windowsstreams.h"

// wmain (linked with -municode): the arguments in UTF-16, whatever the ANSI
// code page, turned into the UTF-8 that the command line works in.
int wmain(int argc, wchar_t** argv)
{
    korvex::cli::prepareStandardStreams();
    return korvex::cli::runCommandLine(korvex::cli::utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv)
{
    return korvex::cli::runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
