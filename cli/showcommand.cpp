// korvex-convert show: reads what the bitmap and font commands write and
// draws it, on the terminal in half blocks or into a PNG or PBM file.

#include "cli/commands.h"

#include "cli/batch.h"

#include "common/fileio.h"
#include "show/pictureoutput.h"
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

#ifdef _WIN32
#include "common/windowsapi.h"
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace korvex::cli {
namespace {
namespace fs = std::filesystem;

constexpr const char* kShowHelp =
    "Usage: korvex-convert show [--output NAME.png|NAME.pbm [--scale N]] [--invert] [--columns N]\n"
    "                           [--quiet] FILE...\n"
    "\n"
    "Draws what korvex-convert writes: an array text of the bitmap command (normal,\n"
    "packed or icon, any dialect) as its picture, a font table of the font command\n"
    "as a sheet of its characters, each under its code in hexadecimal.\n"
    "\n"
    "  --output NAME  write the picture to NAME: a PNG for .png, a raw PBM (P4,\n"
    "                 1 = ink) for .pbm; one FILE only\n"
    "  --scale N      in the file, each pixel N x N pixels (1 to 16, default 1)\n"
    "  --invert       on the terminal, fill the background instead of the ink\n"
    "                 (for light terminals)\n"
    "  --columns N    characters in a row of a font sheet (default: 16 in a file,\n"
    "                 as many as the terminal takes on the terminal)\n"
    "  --quiet        no message for a file shown\n"
    "\n"
    "Without --output each FILE is drawn on the terminal, two pixel rows a line;\n"
    "several FILEs one after another under their names. FILE - is standard input.\n"
    "Exit status: 0 all shown, 1 a file was refused or not written, 2 wrong command line.\n";

enum class OutputFormat { Png, Pbm };

struct ShowOptions {
    std::optional<fs::path> output;
    OutputFormat format = OutputFormat::Pbm;
    bool invert = false;
    bool quiet = false;
    std::optional<int> columns;
    int scale = 1;
};

std::string lowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A whole number from 1 to most, digits only.
int parseCount(const std::string& option, const std::string& text, int most)
{
    int value = 0;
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
    if (const char* columns = std::getenv("COLUMNS")) {
        const int value = std::atoi(columns);
        if (value > 0)
            return value;
    }
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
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
    if (const IoResult read = readStreamInput(file, bytes, isStream); !read || isStream)
        return read;
    // A file too large for any text that show reads is refused unread.
    std::error_code ec;
    const auto size = fs::file_size(file.path, ec);
    if (!ec && size > kMaxShowableBytes)
        return IoResult::failure("larger than any array text or font table (" + std::to_string(kMaxShowableBytes >> 20)
                                 + " MiB)");
    return readWholeFile(file.path, bytes);
}

// Shows one file; false when it was refused or its output not written.
bool showOne(const std::string& argument, bool withLabel, const ShowOptions& options, bool first)
{
    FileMessages messages(argument, withLabel);
    const auto print = [&messages] {
        std::fwrite(messages.text().data(), 1, messages.text().size(), stderr);
        std::fflush(stderr);
    };

    const InputFile file{argument, pathFromArgument(argument), {}};
    std::string bytes;
    if (const IoResult read = readInput(file, bytes); !read) {
        messages.add(std::string_view("cannot read " + file.display() + ": " + read.reason));
        print();
        return false;
    }
    const int fileColumns = options.columns.value_or(kSheetColumns);
    ShowReading reading = readShowable(bytes, fileColumns);
    if (!reading.shown) {
        messages.add(std::string_view(reading.message));
        print();
        return false;
    }
    Shown& shown = *reading.shown;
    // After the picture is written where it goes ("to standard output"):
    // the failure, or unless quiet what was shown.
    const auto reportWrite = [&](const IoResult& written, const std::string& where) {
        if (!written) {
            messages.add(std::string_view("cannot write " + where + ": " + written.reason));
            print();
            return false;
        }
        if (!options.quiet) {
            messages.add(std::string_view(shown.description));
            print();
        }
        return true;
    };

    if (options.output) {
        IoResult written;
        try {
            const OneBitPicture picture = options.scale == 1 ? shown.picture : scaled(shown.picture, options.scale);
            const std::string file = options.format == OutputFormat::Png ? toPng(picture) : toPbm(picture);
            written = writeFileAtomically(*options.output, file);
        } catch (const std::exception& e) {
            written = IoResult::failure(e.what());
        }
        return reportWrite(written, displayPath(*options.output));
    }

    // On the terminal a font sheet takes as many characters a row as fit.
    if (shown.font && !options.columns) {
        // A cell's width does not depend on the count of columns.
        const int cellWidth = shown.layout->cellWidth;
        const int fit = (terminalWidth() + SheetLayout::kColumnGap) / (cellWidth + SheetLayout::kColumnGap);
        const SheetLayout layout = sheetLayout(*shown.font, std::max(1, fit));
        shown.picture = drawFontSheet(*shown.font, layout);
    }
    std::string text;
    if (withLabel)
        text = (first ? "==> " : "\n==> ") + argument + " <==\n";
    text += toHalfBlocks(shown.picture, options.invert);
    return reportWrite(writeToStream(stdout, text), "to standard output");
}

} // namespace

std::string_view showUsage() { return kShowHelp; }

int runShowCommand(const std::vector<std::string>& args)
{
    ShowOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size();) {
        if (takeOperand(args, i, optionsEnded, files))
            continue;
        const std::string& arg = args[i];
        if (arg == "--invert") {
            options.invert = true;
            ++i;
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
            ++i;
        } else if (auto columns = takeValue(args, i, "--columns")) {
            options.columns = parseCount("--columns", *columns, 256);
        } else if (auto scale = takeValue(args, i, "--scale")) {
            options.scale = parseCount("--scale", *scale, kMaxScale);
        } else if (auto output = takeValue(args, i, "--output")) {
            const std::string name = lowerCase(*output);
            const auto endsWith = [&name](std::string_view end) {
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
            throw UsageError("unknown option '" + arg + "' for the show command");
        }
    }
    if (files.empty())
        throw UsageError("no FILE given");
    if (options.output && files.size() > 1)
        throw UsageError("--output takes one FILE; without it several FILEs are drawn on the terminal");
    if (options.scale != 1 && !options.output)
        throw UsageError("--scale is for --output; the terminal shows each pixel as half a character");
    if (options.output && files.front() != "-") {
        std::error_code ec;
        if (fs::equivalent(*options.output, pathFromArgument(files.front()), ec))
            throw UsageError("the output " + displayPath(*options.output) + " is the input");
    }
    bool allShown = true;
    const bool withLabel = files.size() > 1;
    for (std::size_t i = 0; i < files.size(); ++i)
        allShown = showOne(files[i], withLabel, options, i == 0) && allShown;
    return allShown ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
