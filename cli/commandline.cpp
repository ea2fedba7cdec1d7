/*
 * Holds the table of korvex-convert's subcommands and turns a whole argument list into one of
 * them. Each row ties a name to a summary, a usage function and a run function. The overview help
 * text is built once from each row's synopsis and summary, followed by a fixed closing paragraph.
 * runCommandLine looks at the first argument: help forms and --version are answered here, and any
 * other word must match a row's name. The remaining arguments then go to runCommand, which handles
 * per-command help, usage errors and running out of memory.
 */
#include "cli/commandline.h"

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/helptext.h"

#include "bitmapconv/pictureformats.h"

#include <array>

#ifndef KORVEX_VERSION
// Used when the build defines no version; string-literal concatenation splices it into the
// --version line, so it has to stay a literal.
#define KORVEX_VERSION "unknown"
#endif

namespace korvex::cli {
namespace {

// ---- The table of subcommands: one row each ----
// The overview lists each command's synopsis (the first paragraph of its
// usage) and its summary, in this order.
const std::array kCommands = {
    Command{"font",
            "rewrites font sources of GLCD Font Creator into the Korvex font table; --offset is the code of the "
            "table's first character (32 to 128; without it the code that the first record's comment names, else the "
            "first code that the font's name states, else 32).",
            fontUsage, runFontCommand},
    Command{"bitmap",
            "turns " + pictureExtensions("and") + " pictures into byte arrays for " + dialectNames() + " (default "
                + std::string(defaultDialectValue())
                + "): a screen or an area in page layout, normal or --packed, or an icon in column layout. Only pure "
                  "white is background, unless --threshold N (0 to 255: ink where the luminance is below N) or "
                  "--dither spreads grey into dots; transparent pixels are laid over white first.",
            bitmapUsage, runBitmapCommand},
    Command{"show", "draws an array text or a converted font table on the terminal or into a PNG or PBM file.",
            showUsage, runShowCommand},
    Command{"typeface", "makes a Korvex font table from a TrueType, OpenType, BDF, PCF or Windows font.", typefaceUsage,
            runTypefaceProgram},
};

// Where a command's summary begins in the overview; a longer name stands on a line of its own.
constexpr std::string_view kSummaryIndent = "        ";

// These lines are broken by hand, unlike the summaries before them, which go through wrapped.
constexpr std::string_view kOverviewEnd =
    "One FILE is written to standard output, or to --output FILE; several FILEs need\n"
    "--output-dir DIR, where each output is named after its FILE. No FILE is ever\n"
    "written over. FILE - is standard input, --output - standard output. Messages\n"
    "go to standard error; --quiet leaves out those of files converted without fault.\n"
    "'korvex-convert COMMAND --help' shows the options of each command.\n"
    "Exit status: 0 all converted, 1 a file failed, 2 wrong command line,\n"
    "128 + N ended by signal N (temporary files removed).\n";

// The synopsis lines of a usage, its first paragraph, as the overview lists
// them: "Usage: korvex-convert X ..." and the lines "  korvex-convert X ..."
// under a line "Usage:" both give lines that begin "  korvex-convert".
std::string synopsisOf(std::string_view usage)
{
    constexpr std::string_view kHead = "Usage:";
    const std::size_t end = usage.find("\n\n");
    // Cutting at end + 1 keeps the newline that ends the last synopsis line; a usage with no blank
    // line counts whole.
    std::string_view synopsis = usage.substr(0, end == std::string_view::npos ? usage.size() : end + 1);
    if (synopsis.starts_with(kHead))
        synopsis.remove_prefix(kHead.size());
    if (synopsis.starts_with('\n'))
        return std::string(synopsis.substr(1));
    // A one-line usage "Usage: korvex-convert font [...]\n" loses "Usage:" and leaves "
    // korvex-convert font ...". This extra space turns that into the two-space indent of the
    // multi-line form.
    return " " + std::string(synopsis);
}

std::string summaryOf(const Command& command)
{
    // kSummaryIndent is eight characters. "font", "show" and "bitmap" are padded to eight and
    // begin their summary on the same line. "typeface", eight long, stands on a line of its own.
    if (command.name.size() < kSummaryIndent.size()) {
        std::string lead(command.name);
        lead.resize(kSummaryIndent.size(), ' ');
        return wrapped(command.summary, lead, kSummaryIndent);
    }
    return std::string(command.name) + "\n" + wrapped(command.summary, kSummaryIndent, kSummaryIndent);
}

// "korvex-convert --help": every command's synopsis and summary, then what they share.
std::string_view overview()
{
    // Built on the first call only and kept static, so the returned view stays valid for the rest
    // of the program.
    static const std::string text = [] {
        std::string t = "Usage:\n";
        for (const Command& command : kCommands)
            t += synopsisOf(command.usage());
        // help and --version are not rows of the table, so their synopsis is written here by hand.
        t += "  korvex-convert help [COMMAND] | --help | --version\n\n";
        for (const Command& command : kCommands)
            t += summaryOf(command);
        t += "\n";
        t += kOverviewEnd;
        return t;
    }();
    return text;
}

const Command* findCommand(std::string_view name)
{
    // An exact, case-sensitive match against each name in table order; nullptr when none matches.
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

} // namespace

std::span<const Command> commands() { return kCommands; }

int runCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError("no command given");
    const std::string& name = args.front();
    // A first argument of -h or --help, or help with nothing after it, gives the overview. These
    // checks come before the table lookup because help is no row.
    if (isHelp(name) || (name == "help" && args.size() == 1))
        return printToStandardOutput(overview());
    if (name == "help") {
        // "help X Y" is refused; "help X" prints X's usage without running X.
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
    // The command sees only the arguments after its own name.
    return runCommand(*command, std::vector<std::string>(args.begin() + 1, args.end()));
}

} // namespace korvex::cli
