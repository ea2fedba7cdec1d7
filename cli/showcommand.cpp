// korvex-convert show: reads what the bitmap and font commands write and
// draws it, on the terminal in half blocks or into a PNG or PBM file.

#include "cli/commands.h"

#include "cli/batch.h"

#include "common/fileio.h"
#include "bitmapconv/picturetransform.h"
#include "show/pictureoutput.h"
#include "show/sampletext.h"
#include "show/showdocument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "common/windowsapi.h"
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace korvex::cli {
namespace {
namespace fs = std::filesystem;

// Chosen in runShowCommand from the --output name's extension; it only matters when --output is
// given.
enum class OutputFormat { Png, Pbm };

// Filled while the arguments are read. runShowCommand checks combinations only after every option
// is in, and showOne then reads it for each file.
struct ShowOptions {
    std::optional<fs::path> output;
    OutputFormat format = OutputFormat::Pbm;
    bool invert = false;
    bool quiet = false;
    // Absent means kSheetColumns in a file and, on the terminal, as many columns as fit its width.
    std::optional<int> columns;
    // Any value other than 1 is refused without --output.
    int scale = 1;
    std::optional<std::string> text; // --text: a sample text instead of the sheet
    std::optional<CodePage> codePage; // --code-page: the text's page, else the table's
    // Allowed only with --text; when absent, the sample screen is kSampleScreenWidth by
    // kSampleScreenHeight.
    std::optional<PictureSize> screen;
    // Empty only when --array is not given, since an empty --array value is refused.
    std::string arrayName; // --array: the one array to draw, else all
};

std::string lowerCase(std::string s)
{
    // Each char passes through unsigned char first, because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A whole number from 1 to most, digits only.
int parseCount(const std::string& option, const std::string& text, int most)
{
    int value = 0;
    // At most three digits keeps the value below 1000, so std::stoi cannot overflow. "0" passes
    // this test and is refused by the range check, while "007" gives 7.
    const bool digits = !text.empty() && text.size() <= 3
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
        value = std::stoi(text);
    if (!digits || value < 1 || value > most)
        throw UsageError(option + " needs a whole number from 1 to " + std::to_string(most) + ", not '" + text + "'");
    return value;
}

// The width of the terminal in characters: COLUMNS, else what the terminal
// says, else 80.
int terminalWidth()
{
    // A COLUMNS that is zero, negative or not a number (atoi gives 0 for "abc") is passed over.
    if (const char* columns = std::getenv("COLUMNS")) {
        const int value = std::atoi(columns);
        if (value > 0)
            return value;
    }
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    // This is the width of the visible window, not of the whole screen buffer, which may be wider.
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    // Asked only when standard output is a terminal; a pipe or file falls through to 80.
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

// A stream is read up to the size that show allows a file: any text that
// show takes from a file it takes from a pipe too.
static_assert(kStreamReadLimit == kMaxShowableBytes);

// Reads the input: standard input, a pipe or a FIFO as a stream, a regular
// file whole once its size allows it.
IoResult readInput(const InputFile& file, std::string& bytes)
{
    bool isStream = false;
    // A stream's read ends here, whether it succeeded or failed, as readStreamInput has already
    // read it.
    if (const IoResult read = readStreamInput(file, bytes, isStream); !read || isStream)
        return read;
    // A file too large for any text that show reads is refused unread.
    std::error_code ec;
    // If the size cannot be learnt, the check is skipped and readWholeFile reports whatever fails.
    const auto size = fs::file_size(file.path, ec);
    if (!ec && size > kMaxShowableBytes)
        return IoResult::failure("larger than any array text or font table (" + std::to_string(kMaxShowableBytes >> 20)
                                 + " MiB)");
    return readWholeFile(file.path, bytes);
}

// Draws one file and sends the drawing: into the --output file, or on the
// terminal (first tells whether it is the first of the call).
void showOne(const InputFile& file, bool withLabel, const ShowOptions& options, bool first, OutputQueue& outputs)
{
    // withLabel is true only when several files are shown, so a single file's messages carry no
    // label.
    FileMessages messages(file.argument, withLabel);
    std::string bytes;
    if (const IoResult read = readInput(file, bytes); !read) {
        messages.add(std::string_view("cannot read " + file.display() + ": " + read.reason));
        outputs.fail(std::move(messages));
        return;
    }
    // Without --columns, the sheet is first laid out at kSheetColumns; the terminal case below may
    // lay it out again.
    const int fileColumns = options.columns.value_or(kSheetColumns);
    ShowReading reading = readShowable(bytes, fileColumns, options.arrayName);
    // Swapping with an empty string frees the input's bytes before drawing, so the text and the
    // picture are not held at once.
    std::string().swap(bytes);
    if (!reading.shown) {
        messages.add(std::string_view(reading.message));
        outputs.fail(std::move(messages));
        return;
    }
    // A reference, not a copy, so the terminal layout below can replace the picture inside reading
    // itself.
    Shown& shown = *reading.shown;
    if (options.text) {
        const PictureSize screen = options.screen.value_or(PictureSize{kSampleScreenWidth, kSampleScreenHeight});
        std::vector<std::string> warnings;
        // An empty refusal means the text was drawn; characters left out or cut off come back as
        // warnings instead.
        const std::string refusal = showSampleText(shown, *options.text, static_cast<int>(screen.width),
                                                   static_cast<int>(screen.height), warnings, options.codePage);
        if (!refusal.empty()) {
            messages.add(std::string_view(refusal));
            outputs.fail(std::move(messages));
            return;
        }
        // Warnings stay when --quiet leaves out the rest.
        for (const std::string& warning : warnings)
            messages.addWarning(warning);
    }

    std::string drawing;
    if (options.output) {
        try {
            // Any exception from scaling or encoding becomes this file's failure message naming
            // the output, rather than escaping the command.
            const OneBitPicture picture = options.scale == 1 ? shown.picture : scaled(shown.picture, options.scale);
            drawing = options.format == OutputFormat::Png ? toPng(picture) : toPbm(picture);
        } catch (const std::exception& e) {
            messages.add(std::string_view("cannot write " + displayPath(*options.output) + ": " + e.what()));
            outputs.fail(std::move(messages));
            return;
        }
    } else {
        // On the terminal a font sheet takes as many characters a row as fit.
        if (shown.font && !options.columns && !options.text) {
            // A cell's width does not depend on the count of columns.
            const int cellWidth = shown.layout->cellWidth;
            // n cells take n × cell + (n − 1) × gap columns, so n = (width + gap) / (cell + gap).
            // With width 80, a gap of 3 and cells 10 wide, 83 / 13 gives 6 cells filling 75
            // columns.
            const int fit = (terminalWidth() + SheetLayout::kColumnGap) / (cellWidth + SheetLayout::kColumnGap);
            // A cell wider than the terminal gives fit 0, which is raised to one column so the
            // sheet is still drawn.
            const SheetLayout layout = sheetLayout(*shown.font, std::max(1, fit));
            shown.picture = drawFontSheet(*shown.font, layout);
        }
        if (withLabel)
            drawing = (first ? "==> " : "\n==> ") + file.argument + " <==\n";
        drawing += toHalfBlocks(shown.picture, options.invert);
    }
    // A carriage return starts a message line: one for each array drawn.
    std::string done = shown.description;
    // For two arrays, done is the description, then "\r" and the first place, then "\r" and the
    // second.
    for (const std::string& place : shown.places)
        done += '\r' + place;
    // The drawing goes out as a single piece, and done carries the description and places as the
    // message for a file shown.
    outputs.send(std::move(messages), file.outputName,
                 [&drawing](const PieceSink& put) { put(drawing); }, std::move(done));
}

} // namespace

std::string_view showUsage()
{
    return "Usage: korvex-convert show [--output NAME.png|NAME.pbm [--scale N]] [--invert]\n"
           "                 [--columns N] [--text TEXT [--screen WxH] [--code-page PAGE]]\n"
           "                 [--array NAME] [--quiet] FILE...\n"
           "\n"
           "Draws what korvex-convert writes: an array text of the bitmap command (normal,\n"
           "packed or icon, any dialect) as its picture, a font table of the font command\n"
           "as a sheet of its characters, each under its code in hexadecimal. A text of\n"
           "several arrays (several pictures, the frames of a GIF) is drawn one array\n"
           "under another, in order, 8 blank rows apart, left-aligned; a message line\n"
           "for each array gives its name, its top row in the drawing and its size.\n"
           "\n"
           "  --output NAME  write the picture to NAME: a PNG for .png, a raw PBM (P4,\n"
           "                 1 = ink) for .pbm; one FILE only\n"
           "  --scale N      in the file, each pixel N x N pixels (1 to 16, default 1)\n"
           "  --invert       on the terminal, fill the background instead of the ink\n"
           "                 (for light terminals)\n"
           "  --columns N    characters in a row of a font sheet (default: 16 in a file,\n"
           "                 as many as the terminal takes on the terminal)\n"
           "  --text TEXT    instead of the sheet, TEXT written with the font table's\n"
           "                 characters on a screen, from its top-left corner: each\n"
           "                 character at its width, one blank column between two\n"
           "                 characters, a line feed starting a line one font height\n"
           "                 down; characters the table lacks are left out, and what\n"
           "                 runs past the screen is cut off at its edge (a warning\n"
           "                 for each)\n"
           "  --screen WxH   the screen for --text (default 128x64; up to 240x128)\n"
           "  --code-page PAGE\n"
           "                 which character each code of the table from 128 on is,\n"
           "                 for --text: 1252, 1250, 1251, latin-1 or unicode; by\n"
           "                 default the page the table states in its comment\n"
           "                 (korvex-convert typeface writes it there), else 1252;\n"
           "                 a character the page cannot hold is left out, with a\n"
           "                 warning\n"
           "  --array NAME   draw only the array named NAME (without regard to case in\n"
           "                 mikroPascal and mikroBasic, as their compilers compare\n"
           "                 names); a name the text lacks is refused with the names\n"
           "                 it has\n"
           "  -q, --quiet    no message for a file shown (warnings stay)\n"
           "  -h, --help     show this help\n"
           "\n"
           "A font sheet is a grid of cells in table order, left to right and top down.\n"
           "Each cell holds, from the top: the character's code in hexadecimal (digits of\n"
           "3 x 5 pixels, one blank column apart; two digits, three when a code is above\n"
           "FF), one blank row, the character in a box as wide as the widest character\n"
           "and as high as the font, and for a variable-width font one blank row and a\n"
           "line as long as the character is wide. A cell is as wide as its box or its\n"
           "code, whichever is wider; cells are 3 blank columns and 3 blank rows apart,\n"
           "and the sheet has no margin.\n"
           "\n"
           "Without --output each FILE is drawn on the terminal, two pixel rows a line;\n"
           "several FILEs one after another under their names. FILE - is standard input.\n"
           "Exit status: 0 all shown, 1 a file was refused or not written, 2 wrong command line.\n";
}

int runShowCommand(const std::vector<std::string>& args)
{
    ShowOptions options;
    std::vector<std::string> files;
    // The callback returns true when it took the option at i, with the flags below stepping past
    // themselves. Returning false leaves the argument to readArguments.
    readArguments(args, "show", files, [&](std::size_t& i) {
        const std::string& arg = args[i];
        if (arg == "--invert") {
            options.invert = true;
            ++i;
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
            ++i;
        } else if (auto columns = takeValue(args, i, "--columns")) {
            // A font sheet's row may hold from 1 to 256 characters.
            options.columns = parseCount("--columns", *columns, 256);
        } else if (auto name = takeValue(args, i, "--array")) {
            if (name->empty())
                throw UsageError("--array needs the name of an array");
            options.arrayName = *name;
        } else if (auto text = takeValue(args, i, "--text")) {
            options.text = *text;
        } else if (auto page = takeValue(args, i, "--code-page")) {
            options.codePage = parseCodePage(*page);
        } else if (auto screen = takeValue(args, i, "--screen")) {
            // boxNamed gives nothing for text that is not WxH within kMaxPictureWidth by
            // kMaxPictureHeight, and the refusal below then names those bounds.
            options.screen = boxNamed(*screen, kMaxPictureWidth, kMaxPictureHeight);
            if (!options.screen)
                throw UsageError("--screen takes WxH, W from 1 to " + std::to_string(kMaxPictureWidth)
                                 + " and H from 1 to " + std::to_string(kMaxPictureHeight) + ", not '" + *screen + "'");
        } else if (auto scale = takeValue(args, i, "--scale")) {
            options.scale = parseCount("--scale", *scale, kMaxScale);
        } else if (auto output = takeValue(args, i, "--output")) {
            // Lower-cased only to test the extension, so NAME.PNG works too; the path made below
            // keeps the argument's own case.
            const std::string name = lowerCase(*output);
            const auto endsWith = [&name](std::string_view end) {
                // The name must be longer than the extension, so ".png" on its own is refused.
                return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
            };
            if (endsWith(".png"))
                options.format = OutputFormat::Png;
            else if (endsWith(".pbm"))
                options.format = OutputFormat::Pbm;
            else
                throw UsageError("--output needs a file name ending in .png or .pbm, not '" + *output + "'");
            options.output = pathFromArgument(*output);
        } else {
            return false;
        }
        return true;
    });
    // These checks run after every option has been read, so an option's place on the command line
    // does not change the outcome.
    if (files.empty())
        throw UsageError("no FILE given");
    // With --output only one FILE is taken, since a second drawing would have no name of its own.
    if (options.output && files.size() > 1)
        throw UsageError("--output takes one FILE; without it several FILEs are drawn on the terminal");
    if (options.screen && !options.text)
        throw UsageError("--screen is the screen for --text");
    if (options.codePage && !options.text)
        throw UsageError("--code-page is the code page of --text");
    if (options.columns && options.text)
        throw UsageError("--columns is for a font sheet; --text draws a screen");
    if (options.scale != 1 && !options.output)
        throw UsageError("--scale is for --output; the terminal shows each pixel as half a character");
    // Standard input has no path to compare. An output that does not exist yet makes equivalent
    // report an error and return false, which counts as no clash.
    if (options.output && files.front() != "-") {
        std::error_code ec;
        if (fs::equivalent(*options.output, pathFromArgument(files.front()), ec))
            throw UsageError("the output " + displayPath(*options.output) + " is the input");
    }
    // Several FILEs are drawn one after another on the terminal.
    OutputChoice choice;
    choice.file = options.output;
    choice.quiet = options.quiet;
    // Lets several FILEs go to the terminal one after another without --output-dir.
    choice.severalToStandardOutput = true;
    const std::vector<InputFile> inputs
        = planFiles(files, choice, [](const fs::path& input) { return input.filename(); });

    // Headers appear only when there is more than one input.
    const bool withLabel = inputs.size() > 1;
    OutputQueue outputs(choice, inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        outputs.convert(inputs[i], withLabel, [&] { showOne(inputs[i], withLabel, options, i == 0, outputs); });
    // Status 1 when any file was refused or not written.
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
