// korvex-convert typeface: its usage and its options.

#include "cli/typefacecommand.h"

#include "cli/commands.h"
#include "cli/helptext.h"

#include "fontconv/typefaceformats.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {
namespace {

// A whole number of up to nine digits, digits only.
int parseWholeNumber(const std::string& text, const std::string& what)
{
    // Nine digits at most keeps the value within int: 999999999 fits, but a tenth digit could go
    // past 2147483647. Empty text, a sign or a space fails, so "-1" and "+5" are both refused, and
    // the message names the option.
    if (text.empty() || text.size() > 9)
        throw UsageError(what + " needs a whole number, not '" + text + "'");
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw UsageError(what + " needs a whole number, not '" + text + "'");
        // Each digit is added in decimal: "127" gives 1, then 12, then 127.
        value = value * 10 + (c - '0');
    }
    return value;
}

// FIRST-LAST, two whole numbers. Whether the range suits a table is the
// font core's to say.
void parseRange(const std::string& text, TypefaceRequest& request)
{
    // The text is split at the first dash. "32-127" gives first 32 and last 127. "32-127-1" leaves
    // "127-1" for LAST, which fails because it is not all digits, and "-5" leaves FIRST empty,
    // which also fails.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos)
        throw UsageError("--range needs FIRST-LAST, two character codes such as 32-127, not '" + text + "'");
    request.first = parseWholeNumber(text.substr(0, dash), "--range");
    request.last = parseWholeNumber(text.substr(dash + 1), "--range");
}

void setWidth(TypefaceRequest& request, TypefaceWidth width)
{
    // FontDefault means no width option has been seen yet. Giving the same option twice is
    // accepted, but --fixed after --variable, or the reverse, is refused.
    if (request.width != TypefaceWidth::FontDefault && request.width != width)
        throw UsageError("choose one of --fixed and --variable");
    request.width = width;
}

} // namespace

// Each argument goes to the lambda below, which handles one option at i or returns false. The flag
// branches step i past themselves, and the value options are left to takeValue. The font operands
// reach fonts through readArguments. After the loop come the rules that need the whole line: one
// font, a font and --size unless --version or --list-sizes is given, and the range default for a
// code page.
TypefaceOptions parseTypefaceOptions(const std::vector<std::string>& args)
{
    TypefaceOptions options;
    std::vector<std::string> fonts;
    bool rangeGiven = false;
    bool codePageGiven = false;
    // Kept apart from the request until chooseDialect can weigh it together with the output
    // choice.
    std::optional<Dialect> dialect;
    // A second FONT is refused before anything that follows it is read.
    const auto checkOneFont = [&fonts] {
        if (fonts.size() > 1)
            throw UsageError("the typeface command takes one FONT");
    };
    readArguments(args, "typeface", fonts, [&](std::size_t& i) {
        checkOneFont();
        const std::string& arg = args[i];
        if (arg == "--fixed" || arg == "--variable") {
            setWidth(options.request, arg == "--fixed" ? TypefaceWidth::Fixed : TypefaceWidth::Variable);
            ++i;
        } else if (arg == "--list-sizes") {
            options.listSizes = true;
            ++i;
        } else if (arg == "--version") {
            options.version = true;
            ++i;
        } else if (auto size = takeValue(args, i, "--size")) {
            options.request.pixels = parseWholeNumber(*size, "--size");
            options.sizeGiven = true;
        } else if (auto range = takeValue(args, i, "--range")) {
            parseRange(*range, options.request);
            rangeGiven = true;
        } else if (auto page = takeValue(args, i, "--code-page")) {
            options.request.codePage = parseCodePage(*page);
            codePageGiven = true;
        } else if (auto threshold = takeValue(args, i, "--threshold")) {
            // parseWholeNumber alone would let 0 and 256 through, so "0" and "300" are refused
            // here.
            const int value = parseWholeNumber(*threshold, "--threshold");
            if (value < 1 || value > 255)
                throw UsageError("--threshold needs a whole number from 1 to 255, not '" + *threshold + "'");
            options.request.threshold = value;
        } else if (auto value = takeValue(args, i, "--dialect")) {
            dialect = parseDialect(*value);
        } else if (auto name = takeValue(args, i, "--name")) {
            options.request.name = *name;
        } else if (takeOutputOption(args, i, options.output)) {
            // takeOutputOption may fill either form of output. A folder output is refused after it
            // is read, because this command writes one table.
            if (options.output.dir)
                throw UsageError("--output-dir is for several files; the typeface command writes one: use --output");
        } else {
            // Not an option of this command; readArguments decides what the argument becomes.
            return false;
        }
        return true;
    });
    // A second FONT that is the last argument has no later option to trigger the check inside the
    // loop, so the check is repeated here.
    checkOneFont();
    // --version needs nothing else, so it returns before a font or a size is required.
    if (options.version)
        return options;
    if (fonts.empty())
        throw UsageError("no FONT given");
    options.font = fonts.front();
    // --list-sizes reports the sizes a font has, so it is the one form that runs without --size.
    if (!options.listSizes && !options.sizeGiven)
        throw UsageError("the typeface command needs --size PIXELS");
    // A code page named asks for its codes from 128 on.
    if (codePageGiven && !rangeGiven)
        options.request.last = kCodePageTypefaceLast;
    // Done only after parsing, because the choice takes the --output option into account wherever
    // it appears on the line. The whole choice is kept for the note added when a table is made,
    // and its dialect goes into the request.
    options.dialectChoice = chooseDialect(dialect, options.output);
    options.request.dialect = options.dialectChoice.dialect;
    return options;
}

std::string_view typefaceUsage()
{
    // Built once, on the first call, because it joins strings made at run time. Being static, it
    // outlives every call, so the returned string_view stays valid.
    static const std::string usage = "Usage:\n"
    "  korvex-convert typeface FONT --size PIXELS [--range FIRST-LAST] [--code-page PAGE]\n"
    "                 [--fixed | --variable] [--threshold N] [--dialect " + dialectChoices() + "]\n"
    "                 [--name NAME] [--quiet] [--output FILE]\n"
    "  korvex-convert typeface FONT --list-sizes [--output FILE]\n"
    "  korvex-convert typeface --version\n"
    "\n"
        + wrapped("Draws characters of a font as FreeType renders them in one bit per "
                  "pixel (a font's own bitmap strike where it has one at the size) and writes them as a Korvex font "
                  "table in the font source of " + dialectNames() + ". Fonts read: " + typefaceFormatList() + ".")
        +
    "  --size PIXELS       the cell's height, 1 to 255, which the font's ascent plus\n"
    "                      descent fill: a scalable font is drawn at\n"
    "                      round(PIXELS x units per em / (ascent + descent)) pixels\n"
    "                      per em; a bitmap font needs one of its own sizes\n"
    "  --list-sizes        print the sizes: a bitmap font's heights, or the sizes at\n"
    "                      which a scalable font uses its bitmap strikes\n"
    "  --range FIRST-LAST  the codes to draw (default 32-127, or 32-255 when\n"
    "                      --code-page is given; FIRST 32 to 128, at most 256\n"
    "                      characters)\n"
    "  --code-page PAGE    which character each code from 128 to 255 is: 1252\n"
    "                      (default), 1250, 1251, latin-1, or unicode (the code is\n"
    "                      the code point, up to FIRST + 255)\n"
    "  --fixed             every character as wide as the widest (default for fonts\n"
    "                      whose characters all have the same advance)\n"
    "  --variable          every character as wide as its advance (default for others)\n"
    "  --threshold N       draw with anti-aliased coverage instead and make coverage\n"
    "                      from N on (1 to 255) ink; bitmap fonts stay pixel for pixel\n"
        + wrapped(dialectValues() + "; " + dialectFromExtension(), "  --dialect DIALECT   ",
                  "                      ")
        +
    "  --name NAME         the font's name in the source; the array is named after it\n"
    "                      (default: the font's family and style with its cell size)\n"
    "  --output FILE       write the table (or the sizes) to FILE; - is standard\n"
    "                      output, the default\n"
    "  --quiet             no message when the table is written without fault\n"
    "  --version           print the version of FreeType that draws the fonts\n"
    "  -h, --help          show this help\n"
    "FONT - is standard input. A character without a glyph in the font gets an\n"
    "empty cell as wide as the space, and a warning; so do, without a warning,\n"
    "control codes and codes that the code page leaves unassigned.\n"
    "Exit status: 0 written, 1 the font or the request failed, 2 wrong command line.\n";
    return usage;
}

} // namespace korvex::cli
