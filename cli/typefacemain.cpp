// korvex-convert-typeface: the typeface command of korvex-convert in a program
// of its own, so that only it loads FreeType (see typefaceprogram.cpp).
// korvex-convert starts it with the arguments after "typeface".

#include "cli/commandrun.h"
#include "cli/commands.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include "cli/windowsarguments.h"
#include "cli/windowsstreams.h"
#endif

namespace {

int runTypeface(const std::vector<std::string>& args)
{
    using namespace korvex::cli;
    static const Command kTypeface{"typeface", "", typefaceUsage, runTypefaceCommand};
    return runCommand(kTypeface, args);
}

} // namespace

#ifdef _WIN32
// wmain (linked with -municode), as korvex-convert: a font path outside the
// ANSI code page arrives whole.
int wmain(int argc, wchar_t** argv)
{
    korvex::cli::prepareStandardStreams();
    return runTypeface(korvex::cli::utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv)
{
    return runTypeface(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
