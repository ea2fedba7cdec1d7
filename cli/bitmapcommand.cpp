// korvex-convert bitmap: loads each picture as a screen, an area or an icon
// and writes its array text, exactly as the bitmap converter saves it.

#include "cli/batch.h"
#include "cli/commands.h"

#include "bitmapconv/arraytext.h"
#include "bitmapconv/greyreduction.h"
#include "common/linelist.h"
#include "common/messages.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "common/textcodec.h"

#include <filesystem>
#include <exception>
#include <new>
#include <optional>

namespace korvex::cli {
namespace {

struct BitmapOptions {
    std::optional<LoadKind> kind;
    ArrayForm form = ArrayForm::Normal;
    bool invert = false;
    CompilerKind dialect = CompilerKind::MikroPascal;
    std::optional<std::string> name; // --name: the picture's name in the array text
    GreyReduction reduction; // --threshold or --dither; the pure-white rule without them
};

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

// The picture's name in its array text: --name, else the file's name (for
// standard input the path made of kStandardInputName).
std::u16string pictureName(const BitmapOptions& options, const std::filesystem::path& path)
{
    return options.name ? utf8ToUtf16(*options.name) : fileNameOf(path);
}

std::filesystem::path pathOf(std::u16string_view name)
{
    const std::string utf8 = utf16ToUtf8(name);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Converts one file and sends its output.
void convertOne(const InputFile& file, bool withLabel, const BitmapOptions& options, OutputQueue& outputs,
                ByteBuffer& bytes)
{
    FileMessages messages(file.argument, withLabel);
    const std::filesystem::path& input = file.path;
    // A stream's bytes are read whole (up to a limit) and judged as the same
    // bytes in a file are.
    std::string streamBytes;
    bool isStream = false;
    LoadResult load;
    if (const IoResult read = readStreamInput(file, streamBytes, isStream); !read)
        load.failure.ioReason = read.reason;
    else
        load = isStream ? loadPicture(streamBytes, *options.kind, options.reduction)
                       : loadPictureFile(input, *options.kind, options.reduction);
    std::string().swap(streamBytes);
    if (!load.accepted()) {
        std::string message = utf16ToUtf8(load.message());
        // The window shows the fixed text; here follows why.
        if (!load.failure.ioReason.empty())
            message += "\rcannot read " + file.display() + ": " + load.failure.ioReason;
        else if (!load.failure.reason.empty())
            message += "\r" + load.failure.reason;
        messages.add(std::string_view(message));
        outputs.fail(std::move(messages));
        return;
    }
    const std::u16string fileName =
        pictureName(options, file.standardInput() ? pathFromArgument(std::string(kStandardInputName)) : input);
    messages.add(std::u16string_view(loadLine(fileName, load.picture.width(), load.picture.height())));

    if (options.invert)
        load.picture.invert();
    LineList text;
    std::optional<std::size_t> size;
    try {
        size = convertPicture(load.picture, *options.kind, fileName, options.dialect, options.form, bytes, text);
    } catch (const std::bad_alloc&) {
        throw; // the file's failure, told as such by the queue
    } catch (const std::exception&) {
        messages.add(kApplicationErrorText);
        outputs.fail(std::move(messages));
        return;
    }
    if (!size) { // --packed with --icon is refused as a usage error before this
        outputs.fail(std::move(messages));
        return;
    }
    outputs.send(std::move(messages), file.outputName,
                 [&text](const PieceSink& put) { text.encodeInPieces(FinalBreak::Always, put); },
                 utf16ToUtf8(conversionMessage(options.dialect, *size, false)));
}

} // namespace

std::string_view bitmapUsage()
{
    return "Usage: korvex-convert bitmap (--screen | --area | --icon) [--packed] [--invert]\n"
           "                 [--dialect pascal|basic|c] [--name NAME] [--quiet]\n"
           "                 [--threshold N | --dither floyd-steinberg|atkinson]\n"
           "                 [--output FILE | --output-dir DIR] FILE...\n"
           "\n"
           "Turns .bmp and .png pictures into byte arrays for mikroPascal, mikroBasic or\n"
           "mikroC. Transparent pixels are laid over white; then only pure white is\n"
           "background, unless --threshold or --dither says otherwise.\n"
           "  --screen          a whole screen (102, 128, 160 or 240 wide), page layout\n"
           "  --area            any width, a height that is a multiple of 8, page layout\n"
           "  --icon            up to 240 x 128, column layout\n"
           "  --packed          the packed form (screens and areas)\n"
           "  --invert          ink becomes background and background ink\n"
           "  --dialect D       pascal (default), basic or c\n"
           "  --threshold N     ink where the luminance (Rec. 709) is below N (0 to 255)\n"
           "  --dither D        floyd-steinberg or atkinson: grey spread into dots\n"
           "  --name NAME       the picture's name in the array text (one FILE only);\n"
           "                    without it the FILE's name, or \"stdin\" for -\n"
           "  --quiet           no messages for pictures converted without fault\n"
           "  --output FILE     write the array text to FILE (one FILE only); - is\n"
           "                    standard output\n"
           "  --output-dir DIR  write each array text into DIR as NAME.txt\n"
           "  -h, --help        show this help\n"
           "FILE - is standard input (at most 64 MiB from a pipe). Without --output or\n"
           "--output-dir the one FILE's result goes to standard output.\n"
           "No FILE is ever written over; messages go to standard error.\n";
}

int runBitmapCommand(const std::vector<std::string>& args)
{
    BitmapOptions options;
    OutputChoice output;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size();) {
        if (takeOperand(args, i, optionsEnded, files))
            continue;
        const std::string& arg = args[i];
        if (arg == "--screen" || arg == "--area" || arg == "--icon") {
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
        } else if (auto name = takeValue(args, i, "--name")) {
            if (name->empty())
                throw UsageError("--name needs a name");
            options.name = *name;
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
    if (options.name && files.size() > 1)
        throw UsageError("--name names one picture; give one FILE");
    // The array text is named after the picture, as the window saves it.
    const std::vector<InputFile> inputs = planFiles(files, output, [&options](const std::filesystem::path& input) {
        return pathOf(textFileName(pictureName(options, input)));
    });

    const bool withLabel = files.size() > 1;
    OutputQueue outputs(output, inputs);
    ByteBuffer bytes{};
    for (const InputFile& file : inputs)
        outputs.convert(file, withLabel, [&] { convertOne(file, withLabel, options, outputs, bytes); });
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
