// korvex-convert typeface: makes a Korvex font table straight from a font on
// the machine (TrueType, OpenType, BDF, PCF), drawn by FreeType. It runs in
// its own program, korvex-convert-typeface (typefaceprogram.cpp).

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/typefacecommand.h"

#include "fontconv/typeface.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {
namespace {

// What --list-sizes prints: a bitmap font's heights, one a line; for a
// scalable font, a line that says so and one for each size that takes a
// bitmap strike.
std::string sizesText(const TypefaceSizes& sizes)
{
    std::string text;
    if (sizes.scalable)
        text = "scalable: every size from 1 to " + std::to_string(kMaxTypefacePixels) + " pixels\n";
    for (const TypefaceStrike& strike : sizes.strikes)
        text += std::to_string(strike.pixels) + ": the bitmap strike of " + std::to_string(strike.pixelsPerEm)
            + " pixels per em\n";
    for (const int height : sizes.heights)
        text += std::to_string(height) + "\n";
    return text;
}

// A warning about codes, which reads as one about a single code when it names
// one: "the font has no glyph for 200; it is ..." or "... for 200-210; each
// is ...".
std::string codesWarning(const std::vector<std::uint32_t>& codes, std::string_view before, std::string_view one,
                         std::string_view many)
{
    return "warning: " + std::string(before) + codeList(codes) + std::string(codes.size() == 1 ? one : many);
}

std::string madeText(const TypefaceTable& table)
{
    return "Font table made: " + std::to_string(table.charCount) + (table.charCount == 1 ? " character, " : " characters, ")
        + std::to_string(table.width) + " x " + std::to_string(table.height) + " pixels, "
        + (table.fixedWidth ? "fixed-width, " : "variable-width, ") + std::to_string(table.tableSize) + " bytes.";
}

} // namespace

int runTypefaceCommand(const std::vector<std::string>& args)
{
    const TypefaceOptions options = parseTypefaceOptions(args);
    if (options.version) {
        const std::string text = "FreeType " + freetypeVersion() + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
    }

    const std::vector<InputFile> inputs =
        planFiles({*options.font}, options.output, [](const std::filesystem::path& input) { return input.filename(); });
    const InputFile& input = inputs.front();
    FileMessages messages(input.display(), true);
    OutputQueue outputs(options.output, inputs);
    std::string bytes;
    bool isStream = false;
    IoResult read = readStreamInput(input, bytes, isStream);
    if (read && !isStream)
        read = readWholeFile(input.path, bytes);
    if (!read) {
        messages.add("cannot be read: " + read.reason);
        outputs.fail(std::move(messages));
        return kExitFailed;
    }

    if (options.listSizes) {
        const TypefaceSizes sizes = typefaceSizes(bytes);
        if (sizes.failure != TypefaceFailure::None) {
            messages.add(typefaceFailureText(sizes.failure, {}));
            outputs.fail(std::move(messages));
            return kExitFailed;
        }
        const std::string text = sizesText(sizes);
        outputs.send(std::move(messages), input.outputName,
                     [&text](const PieceSink& put) { put(text); }, {});
        return outputs.finish() ? kExitOk : kExitFailed;
    }

    outputs.convert(input, true, [&] {
        const TypefaceTable table = makeTypeface(bytes, options.request);
        if (table.failure != TypefaceFailure::None) {
            messages.add(typefaceFailureText(table.failure, table.detail));
            outputs.fail(std::move(messages));
            return;
        }
        addDialectNote(messages, options.dialectChoice);
        const TypefaceWarnings& warnings = table.warnings;
        if (!warnings.missing.empty())
            messages.add(codesWarning(warnings.missing, "the font has no glyph for ",
                                      "; it is an empty cell as wide as the space",
                                      "; each is an empty cell as wide as the space"));
        if (!warnings.inkless.empty())
            messages.add(codesWarning(warnings.inkless, "FreeType draws ",
                                      " without ink at this size, although the font's outline of it has ink",
                                      " without ink at this size, although the font's outlines of them have ink"));
        if (!warnings.cut.empty()) {
            const std::string cut = " reaches past the " + std::to_string(table.height) + " pixel rows and is cut off";
            messages.add(codesWarning(warnings.cut, "ink of ", cut, cut));
        }
        outputs.send(std::move(messages), input.outputName,
                     [&table](const PieceSink& put) { table.lines.encodeInPieces(FinalBreak::Always, put); },
                     madeText(table));
    });
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
