// korvex-convert typeface: makes a Korvex font table straight from a font on
// the machine (TrueType, OpenType, BDF, PCF), drawn by FreeType. It runs in
// its own program, korvex-convert-typeface (typefaceprogram.cpp).

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/typefacecommand.h"

#include "fontconv/typefacejob.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvex::cli {

// Options are parsed first, so a wrong command line throws before any input is read. The font is
// then read whole into memory and given either to the sizes job or to the table job. Every
// outcome, written or failed, goes through outputs together with its messages.
int runTypefaceCommand(const std::vector<std::string>& args)
{
    const TypefaceOptions options = parseTypefaceOptions(args);
    if (options.version) {
        const std::string text = "FreeType " + freetypeVersion() + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        // A failed flush of standard output turns into the failure status, even though the text
        // was handed to fwrite.
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
    }

    // planFiles gets the single font and names its output after the input's file name; the one
    // entry in inputs is the only one used.
    const std::vector<InputFile> inputs =
        planFiles({*options.font}, options.output, [](const std::filesystem::path& input) { return input.filename(); });
    const InputFile& input = inputs.front();
    FileMessages messages(input.display(), true);
    OutputQueue outputs(options.output, inputs);
    std::string bytes;
    bool isStream = false;
    // readStreamInput handles standard input. When isStream stays false, the file is read by its
    // path instead.
    IoResult read = readStreamInput(input, bytes, isStream);
    if (read && !isStream)
        read = readWholeFile(input.path, bytes);
    if (!read) {
        messages.add("cannot be read: " + read.reason);
        outputs.fail(std::move(messages));
        return kExitFailed;
    }

    if (options.listSizes) {
        const TypefaceSizesJob job = runTypefaceSizesJob(bytes);
        if (!job.listed) {
            messages.add(job.message);
            outputs.fail(std::move(messages));
            return kExitFailed;
        }
        outputs.send(std::move(messages), input.outputName,
                     [&job](const PieceSink& put) { put(job.text); }, {});
        return outputs.finish() ? kExitOk : kExitFailed;
    }

    outputs.convert(input, true, [&] {
        const TypefaceJob job = runTypefaceJob(bytes, options.request);
        // The dialect note is added only when a table was made, ahead of the job's own messages.
        if (job.converted)
            addDialectNote(messages, options.dialectChoice);
        for (const std::string& line : job.messages)
            messages.add(line);
        if (!job.converted) {
            outputs.fail(std::move(messages));
            return;
        }
        outputs.send(std::move(messages), input.outputName,
                     [&job](const PieceSink& put) { job.table.lines.encodeInPieces(FinalBreak::Always, put); },
                     job.done);
    });
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
