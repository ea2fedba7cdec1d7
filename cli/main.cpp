// korvex-convert: the font and bitmap converters on the command line.

#include "batch.h"
#include "commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  korvex-convert font [--offset N] [--output FILE | --output-dir DIR] FILE...\n"
    "  korvex-convert bitmap (--screen | --area | --icon) [--packed] [--invert]\n"
    "                 [--dialect pascal|basic|c] [--output FILE | --output-dir DIR] FILE...\n"
    "  korvex-convert typeface FONT --size PIXELS [--range FIRST-LAST] [--fixed | --variable]\n"
    "                 [--threshold N] [--dialect pascal|basic|c] [--name NAME] [--output FILE]\n"
    "  korvex-convert --help | --version\n"
    "\n"
    "font    rewrites font sources of GLCD Font Creator into the Korvex font table;\n"
    "        --offset is the code of the table's first character (32 to 128, default 32).\n"
    "bitmap  turns .bmp pictures into byte arrays for mikroPascal, mikroBasic or mikroC\n"
    "        (default pascal): a screen or an area in page layout, normal or --packed,\n"
    "        or an icon in column layout.\n"
    "typeface makes a Korvex font table from a TrueType, OpenType, BDF or PCF font;\n"
    "        'korvex-convert typeface --help' tells more.\n"
    "\n"
    "One FILE is written to standard output, or to --output FILE; several FILEs need\n"
    "--output-dir DIR. Messages go to standard error.\n"
    "Exit status: 0 all converted, 1 a file failed, 2 wrong command line.\n";

int usageError(const std::string& message)
{
    std::fprintf(stderr, "korvex-convert: %s\nTry 'korvex-convert --help'.\n", message.c_str());
    return korvex::cli::kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace korvex::cli;
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty())
        return usageError("no command given");
    const std::string& command = all.front();
    if (command == "--help" || command == "-h") {
        const auto r = korvex::writeToStream(stdout, kUsage);
        return r ? kExitOk : kExitFailed;
    }
    if (command == "--version") {
        const auto r = korvex::writeToStream(stdout, "korvex-convert " KORVEX_VERSION "\n");
        return r ? kExitOk : kExitFailed;
    }
    const std::vector<std::string> rest(all.begin() + 1, all.end());
    try {
        if (command == "font")
            return runFontCommand(rest);
        if (command == "bitmap")
            return runBitmapCommand(rest);
        if (command == "typeface")
            return runTypefaceCommand(rest);
    } catch (const UsageError& e) {
        return usageError(e.what());
    }
    return usageError("unknown command '" + command + "'");
}
