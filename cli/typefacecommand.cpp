// korvex-convert typeface: makes a Korvex font table straight from a font on
// the machine (TrueType, OpenType, BDF, PCF), drawn by FreeType. It runs in
// its own program, korvex-convert-typeface (typefaceprogram.cpp).

#include "cli/batch.h"
#include "cli/commands.h"

#include "fontconv/typeface.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvex::cli {
namespace {


struct TypefaceOptions {
    TypefaceRequest request;
    bool sizeGiven = false;
    bool listSizes = false;
    OutputChoice output;
    std::optional<std::string> font;
};

// A whole number of up to nine digits, digits only.
int parseWholeNumber(const std::string& text, const std::string& what)
{
    if (text.empty() || text.size() > 9)
        throw UsageError(what + " needs a whole number, not '" + text + "'");
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw UsageError(what + " needs a whole number, not '" + text + "'");
        value = value * 10 + (c - '0');
    }
    return value;
}

// FIRST-LAST, two whole numbers. Whether the range suits a table is the
// font core's to say.
void parseRange(const std::string& text, TypefaceRequest& request)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos)
        throw UsageError("--range needs FIRST-LAST, two character codes such as 32-127, not '" + text + "'");
    request.first = parseWholeNumber(text.substr(0, dash), "--range");
    request.last = parseWholeNumber(text.substr(dash + 1), "--range");
}

void setWidth(TypefaceRequest& request, TypefaceWidth width)
{
    if (request.width != TypefaceWidth::FontDefault && request.width != width)
        throw UsageError("choose one of --fixed and --variable");
    request.width = width;
}

TypefaceOptions parseOptions(const std::vector<std::string>& args)
{
    TypefaceOptions options;
    std::vector<std::string> fonts;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size();) {
        if (takeOperand(args, i, optionsEnded, fonts)) {
            if (fonts.size() > 1)
                throw UsageError("the typeface command takes one FONT");
            continue;
        }
        const std::string& arg = args[i];
        if (arg == "--fixed" || arg == "--variable") {
            setWidth(options.request, arg == "--fixed" ? TypefaceWidth::Fixed : TypefaceWidth::Variable);
            ++i;
        } else if (arg == "--list-sizes") {
            options.listSizes = true;
            ++i;
        } else if (auto size = takeValue(args, i, "--size")) {
            options.request.pixels = parseWholeNumber(*size, "--size");
            options.sizeGiven = true;
        } else if (auto range = takeValue(args, i, "--range")) {
            parseRange(*range, options.request);
        } else if (auto threshold = takeValue(args, i, "--threshold")) {
            const int value = parseWholeNumber(*threshold, "--threshold");
            if (value < 1 || value > 255)
                throw UsageError("--threshold needs a whole number from 1 to 255, not '" + *threshold + "'");
            options.request.threshold = value;
        } else if (auto dialect = takeValue(args, i, "--dialect")) {
            options.request.dialect = parseDialect(*dialect);
        } else if (auto name = takeValue(args, i, "--name")) {
            options.request.name = *name;
        } else if (takeOutputOption(args, i, options.output)) {
            if (options.output.dir)
                throw UsageError("--output-dir is for several files; the typeface command writes one: use --output");
        } else {
            throw UsageError("unknown option '" + arg + "' for the typeface command");
        }
    }
    if (fonts.empty())
        throw UsageError("no FONT given");
    options.font = fonts.front();
    if (!options.listSizes && !options.sizeGiven)
        throw UsageError("the typeface command needs --size PIXELS");
    return options;
}

// What --list-sizes prints: a bitmap font's heights, one a line.
std::string sizesText(const TypefaceSizes& sizes)
{
    if (sizes.scalable)
        return "scalable: every size from 1 to " + std::to_string(kMaxTypefacePixels) + " pixels\n";
    std::string text;
    for (const int height : sizes.heights)
        text += std::to_string(height) + "\n";
    return text;
}

std::string madeText(const TypefaceTable& table)
{
    return "Font table made: " + std::to_string(table.charCount) + " characters, "
        + std::to_string(table.width) + " x " + std::to_string(table.height) + " pixels, "
        + (table.fixedWidth ? "fixed-width, " : "variable-width, ") + std::to_string(table.tableSize) + " bytes.";
}

} // namespace

int runTypefaceCommand(const std::vector<std::string>& args)
{
    const TypefaceOptions options = parseOptions(args);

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
        if (!table.missing.empty())
            messages.add("warning: the font has no glyph for " + codeList(table.missing)
                         + "; each is an empty cell as wide as the space");
        if (!table.cut.empty())
            messages.add("warning: ink of " + codeList(table.cut) + " reaches past the "
                         + std::to_string(table.height) + " pixel rows and is cut off");
        outputs.send(std::move(messages), input.outputName,
                     [&table](const PieceSink& put) { table.lines.encodeInPieces(FinalBreak::Always, put); },
                     madeText(table));
    });
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
