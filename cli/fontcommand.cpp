// korvex-convert font: recognises each font source and rewrites it into the
// Korvex font table, exactly as the font converter saves it.

#include "batch.h"
#include "commands.h"

#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"
#include "common/textcodec.h"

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

// Converts one file and sends its output.
void convertOne(const std::string& argument, bool withLabel, int fontOffset, OutputQueue& outputs)
{
    FileMessages messages(argument, withLabel);
    const std::filesystem::path input = pathFromArgument(argument);
    // Read piece by piece: a large file is never held whole beside its lines.
    LineList lines;
    if (const IoResult read = lines.readFile(input); !read) {
        messages.add(std::string_view("cannot read " + displayPath(input) + ": " + read.reason));
        outputs.fail(std::move(messages));
        return;
    }

    FontTableInfo info;
    const RecognitionResult recognition = recognizeFont(lines, info);
    if (recognition.outcome != RecognitionOutcome::Recognised) {
        messages.add(std::u16string_view(recognition.status));
        outputs.fail(std::move(messages));
        return;
    }

    const ConversionResult conversion = convertFont(lines, info, fontOffset);
    const std::u16string status = conversion.statusText(StatusAudience::CommandLine);
    if (conversion.outcome != ConversionOutcome::Converted) {
        messages.add(std::u16string_view(status));
        outputs.fail(std::move(messages));
        return;
    }
    // Written from the lines piece by piece: the converted text is never held
    // a second time as bytes.
    outputs.send(std::move(messages), input.filename(),
                 [&lines](const PieceSink& put) { lines.encodeInPieces(FinalBreak::AsRead, put); },
                 utf16ToUtf8(status));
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
    OutputQueue outputs(output);
    for (const std::string& file : files)
        convertOne(file, withLabel, fontOffset, outputs);
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
