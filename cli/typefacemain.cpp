// korvex-convert-typeface: the typeface command of korvex-convert in a program
// of its own, so that only it loads FreeType (see typefaceprogram.cpp).
// korvex-convert starts it with the arguments after "typeface".

#include "cli/commandrun.h"
#include "cli/commands.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace korvex::cli;
    static const Command kTypeface{"typeface", "", typefaceUsage, runTypefaceCommand};
    return runCommand(kTypeface, std::vector<std::string>(argv + 1, argv + argc));
}
