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
    "                 [--threshold N | --dither floyd-steinberg|atkinson]\n"
    "                 [--dialect pascal|basic|c] [--output FILE | --output-dir DIR] FILE...\n"
    "  korvex-convert --help | --version\n"
    "\n"
    "font    rewrites font sources of GLCD Font Creator into the Korvex font table;\n"
    "        --offset is the code of the table's first character (32 to 128, default 32).\n"
    "bitmap  turns .bmp and .png pictures into byte arrays for mikroPascal,\n"
    "        mikroBasic or mikroC (default pascal): a screen or an area in page\n"
    "        layout, normal or --packed, or an icon in column layout. Only pure white\n"
    "        is background, unless --threshold N (0 to 255: ink where the luminance\n"
    "        is below N) or --dither spreads grey into dots; transparent pixels are\n"
    "        laid over white first.\n"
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
    } catch (const UsageError& e) {
        return usageError(e.what());
    }
    return usageError("unknown command '" + command + "'");
}
