// korvex-convert bitmap: loads each picture as a screen, an area or an icon
// and writes its array text, exactly as the bitmap converter saves it.

#include "batch.h"
#include "commands.h"

#include "arraytext.h"
#include "greyreduction.h"
#include "linelist.h"
#include "pictureconversion.h"
#include "pictureload.h"
#include "textcodec.h"

#include <filesystem>
#include <exception>
#include <optional>

namespace korvex::cli {
namespace {

struct BitmapOptions {
    std::optional<LoadKind> kind;
    ArrayForm form = ArrayForm::Normal;
    bool invert = false;
    CompilerKind dialect = CompilerKind::MikroPascal;
    GreyReduction reduction; // --threshold or --dither; the pure-white rule without them
};

CompilerKind parseDialect(const std::string& text)
{
    if (text == "pascal")
        return CompilerKind::MikroPascal;
    if (text == "basic")
        return CompilerKind::MikroBasic;
    if (text == "c")
        return CompilerKind::MikroC;
    throw UsageError("--dialect takes pascal, basic or c, not '" + text + "'");
}

int parseThreshold(const std::string& text)
{
    const bool digits = !text.empty() && text.size() <= 3 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(text) > 255)
        throw UsageError("--threshold takes a number from 0 to 255, not '" + text + "'");
    return std::stoi(text);
}

GreyRule parseDither(const std::string& text)
{
    if (const auto rule = ditherRuleNamed(text))
        return *rule;
    throw UsageError("--dither takes floyd-steinberg or atkinson, not '" + text + "'");
}

void setReduction(BitmapOptions& options, GreyReduction reduction)
{
    const auto dithers = [](GreyRule rule) { return rule == GreyRule::FloydSteinberg || rule == GreyRule::Atkinson; };
    const GreyRule chosen = options.reduction.rule;
    if ((chosen == GreyRule::Threshold && dithers(reduction.rule)) ||
        (dithers(chosen) && reduction.rule == GreyRule::Threshold))
        throw UsageError("choose one of --threshold and --dither");
    options.reduction = reduction;
}

void setKind(BitmapOptions& options, LoadKind kind)
{
    if (options.kind && *options.kind != kind)
        throw UsageError("choose one of --screen, --area and --icon");
    options.kind = kind;
}

// The file name part of a path, as the array text names the picture.
std::u16string fileNameOf(const std::filesystem::path& path)
{
    const std::u8string name = path.filename().u8string();
    return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
}

std::filesystem::path pathOf(std::u16string_view name)
{
    const std::string utf8 = utf16ToUtf8(name);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Converts one file and sends its output.
void convertOne(const std::string& argument, bool withLabel, const BitmapOptions& options, OutputQueue& outputs,
                BMarray& bytes)
{
    FileMessages messages(argument, withLabel);
    const std::filesystem::path input = pathFromArgument(argument);
    LoadResult load = loadPictureFile(input, *options.kind, options.reduction);
    if (!load.accepted()) {
        std::string message(load.message());
        if (!load.ioReason.empty())
            message += "\rcannot read " + displayPath(input) + ": " + load.ioReason;
        messages.add(std::string_view(message));
        outputs.fail(std::move(messages));
        return;
    }
    const std::u16string fileName = fileNameOf(input);
    messages.add(std::u16string_view(loadLine(fileName, load.picture.width(), load.picture.height())));

    if (options.invert)
        load.picture.invert();
    LineList text;
    std::optional<std::size_t> size;
    try {
        size = convertPicture(load.picture, *options.kind, fileName, options.dialect, options.form, bytes, text);
    } catch (const std::exception&) {
        messages.add(std::string_view("Application error!"));
        outputs.fail(std::move(messages));
        return;
    }
    if (!size) { // --packed with --icon is refused as a usage error before this
        outputs.fail(std::move(messages));
        return;
    }
    outputs.send(std::move(messages), pathOf(textFileName(fileName)),
                 [&text](const PieceSink& put) { text.encodeInPieces(FinalBreak::Always, put); },
                 ConvMes(options.dialect, *size, false));
}

} // namespace

int runBitmapCommand(const std::vector<std::string>& args)
{
    BitmapOptions options;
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
        } else if (arg == "--screen" || arg == "--area" || arg == "--icon") {
            setKind(options, arg == "--screen" ? LoadKind::Screen : arg == "--area" ? LoadKind::Area : LoadKind::Icon);
            ++i;
        } else if (arg == "--packed") {
            options.form = ArrayForm::Packed;
            ++i;
        } else if (arg == "--invert") {
            options.invert = true;
            ++i;
        } else if (auto dialect = takeValue(args, i, "--dialect")) {
            options.dialect = parseDialect(*dialect);
        } else if (auto threshold = takeValue(args, i, "--threshold")) {
            setReduction(options, {GreyRule::Threshold, parseThreshold(*threshold)});
        } else if (auto dither = takeValue(args, i, "--dither")) {
            setReduction(options, {parseDither(*dither), 0});
        } else if (!takeOutputOption(args, i, output)) {
            throw UsageError("unknown option '" + arg + "' for the bitmap command");
        }
    }
    if (!options.kind)
        throw UsageError("choose one of --screen, --area and --icon");
    if (*options.kind == LoadKind::Icon && options.form == ArrayForm::Packed)
        throw UsageError("--packed is for screens and areas; icons are never packed");
    checkFiles(files, output);

    const bool withLabel = files.size() > 1;
    OutputQueue outputs(output);
    BMarray bytes{};
    for (const std::string& file : files)
        convertOne(file, withLabel, options, outputs, bytes);
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
