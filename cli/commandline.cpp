#include "cli/commandline.h"

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/helptext.h"
#include "cli/interrupts.h"

#include <array>
#include <cstdio>
#include <new>

#ifndef KORVEX_VERSION
#define KORVEX_VERSION "unknown"
#endif

namespace korvex::cli {
namespace {

// ---- The table of subcommands: one row each ----
const std::array kCommands = {
    Command{"font", "rewrite font sources into the Korvex font table", fontUsage, runFontCommand},
    Command{"bitmap", "turn .bmp and .png pictures into byte arrays", bitmapUsage, runBitmapCommand},
    Command{"show", "draw an array text or a converted font table", showUsage, runShowCommand},
    Command{"typeface", "make a Korvex font table from a TrueType, OpenType, BDF or PCF font", typefaceUsage,
            runTypefaceProgram},
};

std::string_view overview()
{
    static const std::string text = "Usage:\n"
    "  korvex-convert font [--offset N] [--quiet] [--output FILE | --output-dir DIR] FILE...\n"
    "  korvex-convert bitmap (--screen | --area | --icon) [--packed] [--invert]\n"
    "                 [--dialect " + dialectChoices() + "] [--name NAME] [--quiet]\n"
    "                 [--threshold N | --dither floyd-steinberg|atkinson]\n"
    "                 [--output FILE | --output-dir DIR] FILE...\n"
    "  korvex-convert show [--output NAME.png|NAME.pbm [--scale N]] [--invert]\n"
    "                 [--columns N] [--quiet] FILE...\n"
    "  korvex-convert typeface FONT --size PIXELS [--range FIRST-LAST] [--fixed | --variable]\n"
    "                 [--threshold N] [--dialect " + dialectChoices() + "] [--name NAME] [--quiet]\n"
    "                 [--output FILE]\n"
    "  korvex-convert typeface FONT --list-sizes\n"
    "  korvex-convert help [COMMAND] | --help | --version\n"
    "\n"
    "font    rewrites font sources of GLCD Font Creator into the Korvex font table;\n"
    "        --offset is the code of the table's first character (32 to 128, default 32).\n"
    + wrapped("turns .bmp and .png pictures into byte arrays for " + dialectNames() + " (default "
                  + std::string(defaultDialectValue())
                  + "): a screen or an area in page layout, normal or --packed, or an icon in column layout. Only "
                    "pure white is background, unless --threshold N (0 to 255: ink where the luminance is below N) "
                    "or --dither spreads grey into dots; transparent pixels are laid over white first.",
              "bitmap  ", "        ")
    +
    "show    draws an array text or a converted font table on the terminal or into a\n"
    "        PNG or PBM file.\n"
    "typeface\n"
    "        makes a Korvex font table from a TrueType, OpenType, BDF or PCF font.\n"
    "\n"
    "One FILE is written to standard output, or to --output FILE; several FILEs need\n"
    "--output-dir DIR, where each output is named after its FILE. No FILE is ever\n"
    "written over. FILE - is standard input, --output - standard output. Messages\n"
    "go to standard error; --quiet leaves out those of files converted without fault.\n"
    "'korvex-convert COMMAND --help' shows the options of each command.\n"
    "Exit status: 0 all converted, 1 a file failed, 2 wrong command line,\n"
    "128 + N ended by signal N (temporary files removed).\n";
    return text;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "korvex-convert: %s\nTry 'korvex-convert --help'.\n", message.c_str());
    return kExitUsage;
}

int printToStandardOutput(std::string_view text) { return writeToStream(stdout, text) ? kExitOk : kExitFailed; }

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

const Command* findCommand(std::string_view name)
{
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// "--help" or "-h" among a command's options (before "--") asks for its usage.
bool asksForHelp(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i)
        if (isHelp(args[i]))
            return true;
    return false;
}

} // namespace

std::span<const Command> commands() { return kCommands; }

int runCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError("no command given");
    const std::string& name = args.front();
    if (isHelp(name) || (name == "help" && args.size() == 1))
        return printToStandardOutput(overview());
    if (name == "help") {
        if (args.size() > 2)
            return usageError("help takes one COMMAND");
        if (const Command* command = findCommand(args[1]))
            return printToStandardOutput(command->usage());
        return usageError("unknown command '" + args[1] + "'");
    }
    if (name == "--version")
        return printToStandardOutput("korvex-convert " KORVEX_VERSION "\n");
    const Command* command = findCommand(name);
    if (!command)
        return usageError("unknown command '" + name + "'");
    return runCommand(*command, std::vector<std::string>(args.begin() + 1, args.end()));
}

int runCommand(const Command& command, const std::vector<std::string>& args)
{
    if (asksForHelp(args))
        return printToStandardOutput(command.usage());
    removeTemporaryFilesOnInterrupt();
    try {
        return command.run(args);
    } catch (const UsageError& e) {
        return usageError(e.what());
    } catch (const std::bad_alloc&) {
        // Outside any one file's conversion (the command line itself).
        std::fputs("korvex-convert: not enough memory\n", stderr);
        return kExitFailed;
    }
}

} // namespace korvex::cli
