// korvex-convert font: recognises each font source and rewrites it into the
// Korvex font table, exactly as the font converter saves it.

#include "batch.h"
#include "commands.h"

#include "fontconversion.h"
#include "fontrecognition.h"
#include "linelist.h"

#include <filesystem>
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

std::string outputLabel(const OutputChoice& output, const std::filesystem::path& name)
{
    if (output.file)
        return displayPath(*output.file);
    if (output.dir)
        return displayPath(*output.dir / name);
    return "to standard output";
}

// Converts one file; true when its output was written.
bool convertOne(const std::string& argument, bool withLabel, int fontOffset, const OutputChoice& output)
{
    const std::filesystem::path input = pathFromArgument(argument);
    // Read piece by piece: a large file is never held whole beside its lines.
    LineList lines;
    if (const IoResult read = lines.readFile(input); !read) {
        report(argument, withLabel, "cannot read " + displayPath(input) + ": " + read.reason);
        return false;
    }

    FontTableInfo info;
    const RecognitionResult recognition = recognizeFont(lines, info);
    if (recognition.outcome != RecognitionOutcome::Recognised) {
        report(argument, withLabel, std::u16string_view(recognition.status));
        return false;
    }

    const ConversionResult conversion = convertFont(lines, info, fontOffset);
    if (conversion.outcome != ConversionOutcome::Converted) {
        report(argument, withLabel, std::u16string_view(conversion.statusText(StatusAudience::CommandLine)));
        return false;
    }

    // A file is written from the lines piece by piece: the converted text is
    // never held a second time as bytes.
    const std::filesystem::path name = input.filename();
    IoResult written;
    if (output.file)
        written = lines.write(*output.file, FinalBreak::AsRead);
    else if (output.dir)
        written = lines.write(*output.dir / name, FinalBreak::AsRead);
    else
        written = deliver(output, name, lines.toBytes(FinalBreak::AsRead));
    if (!written) {
        report(argument, withLabel, "cannot write " + outputLabel(output, name) + ": " + written.reason);
        return false;
    }
    report(argument, withLabel, std::u16string_view(conversion.statusText(StatusAudience::CommandLine)));
    return true;
}

} // namespace

int runFontCommand(const std::vector<std::string>& args)
{
    int fontOffset = kDefaultFontOffset;
    OutputChoice output;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            ++i;
        } else if (arg == "--") {
            optionsEnded = true;
            ++i;
        } else if (auto offset = takeValue(args, i, "--offset")) {
            fontOffset = parseOffset(*offset);
        } else if (!takeOutputOption(args, i, output)) {
            throw UsageError("unknown option '" + arg + "' for the font command");
        }
    }
    checkFiles(files, output);

    const bool withLabel = files.size() > 1;
    bool allConverted = true;
    for (const std::string& file : files)
        allConverted = convertOne(file, withLabel, fontOffset, output) && allConverted;
    return allConverted ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
