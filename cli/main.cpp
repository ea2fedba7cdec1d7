// korvex-convert: the font and bitmap converters on the command line.

#include "cli/commandline.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return korvex::cli::runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
