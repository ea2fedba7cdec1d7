// korvex-convert font: recognises each font source and rewrites it into the
// Korvex font table, exactly as the font converter saves it.

#include "cli/batch.h"
#include "cli/commands.h"

#include "fontconv/fontconversion.h"
#include "fontconv/fontjob.h"
#include "common/linelist.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvex::cli {
namespace {

// A whole number from 32 to 128, digits only.
int parseOffset(const std::string& text)
{
    const std::string hint = "--offset needs a whole number from " + std::to_string(kMinFontOffset) + " to "
        + std::to_string(kMaxFontOffset) + ", not '" + text + "'";
    if (text.empty() || text.size() > 6)
        throw UsageError(hint);
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw UsageError(hint);
        value = value * 10 + (c - '0');
    }
    if (value < kMinFontOffset || value > kMaxFontOffset)
        throw UsageError(hint);
    return value;
}

// Converts one file and sends its output. Without fontOffset the source
// decides it (convertFontSource).
void convertOne(const InputFile& file, bool withLabel, std::optional<int> fontOffset, OutputQueue& outputs)
{
    FileMessages messages(file.argument, withLabel);
    const std::filesystem::path& input = file.path;
    // Read piece by piece: a large file is never held whole beside its lines.
    // A stream's bytes are read whole (up to a limit) and split as a file is.
    LineList lines;
    std::string streamBytes;
    bool isStream = false;
    IoResult read = readStreamInput(file, streamBytes, isStream);
    if (read && isStream)
        lines.readBytes(streamBytes);
    else if (read)
        read = lines.readFile(input);
    std::string().swap(streamBytes);
    if (!read) {
        messages.add(std::string_view("cannot read " + file.display() + ": " + read.reason));
        outputs.fail(std::move(messages));
        return;
    }

    const FontJob job = convertFontSource(lines, fontOffset);
    for (const std::string& note : job.notes)
        messages.add(std::string_view(note));
    if (!job.converted) {
        for (const std::string& line : job.messages)
            messages.add(std::string_view(line));
        outputs.fail(std::move(messages));
        return;
    }
    // Written from the lines piece by piece: the converted text is never held
    // a second time as bytes.
    outputs.send(std::move(messages), file.outputName,
                 [&lines](const PieceSink& put) { lines.encodeInPieces(FinalBreak::AsRead, put); },
                 job.done);
}

} // namespace

std::string_view fontUsage()
{
    return "Usage: korvex-convert font [--offset N] [--quiet] [--output FILE | --output-dir DIR] FILE...\n"
           "\n"
           "Rewrites font sources of GLCD Font Creator into the Korvex font table.\n"
           "  --offset N        the code of the table's first character (32 to 128); without\n"
           "                    it the code that the first record's \"Code for char\"\n"
           "                    comment names, else the first code that the font's name\n"
           "                    states (as in \"Liberation_Sans11x14 46 to 57\"), else 32\n"
           "  --quiet           no messages for fonts converted without fault\n"
           "  --output FILE     write the converted font to FILE (one FILE only); - is\n"
           "                    standard output\n"
           "  --output-dir DIR  write each converted font into DIR under its FILE's name\n"
           "                    (\"stdin\" for -)\n"
           "  -h, --help        show this help\n"
           "FILE - is standard input (at most 64 MiB from a pipe). Without --output or\n"
           "--output-dir the one FILE's result goes to standard output.\n"
           "No FILE is ever written over; messages go to standard error.\n";
}

int runFontCommand(const std::vector<std::string>& args)
{
    std::optional<int> fontOffset; // from the font's name unless --offset is given
    OutputChoice output;
    std::vector<std::string> files;
    readArguments(args, "font", files, [&](std::size_t& i) {
        if (auto offset = takeValue(args, i, "--offset")) {
            fontOffset = parseOffset(*offset);
            return true;
        }
        return takeOutputOption(args, i, output);
    });
    // The output keeps its source's file name.
    const std::vector<InputFile> inputs
        = planFiles(files, output, [](const std::filesystem::path& input) { return input.filename(); });

    const bool withLabel = files.size() > 1;
    OutputQueue outputs(output, inputs);
    for (const InputFile& file : inputs)
        outputs.convert(file, withLabel, [&] { convertOne(file, withLabel, fontOffset, outputs); });
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
