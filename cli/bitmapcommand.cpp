// korvex-convert bitmap: loads each picture as a screen, an area or an icon
// and writes its array text, exactly as the bitmap converter saves it.

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/helptext.h"

#include "bitmapconv/arraytext.h"
#include "bitmapconv/greyreduction.h"
#include "common/linelist.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pictureformats.h"
#include "bitmapconv/picturejob.h"
#include "bitmapconv/picturetransform.h"
#include "common/textcodec.h"

#include <filesystem>
#include <optional>

namespace korvex::cli {
namespace {

// The bitmap command's options as they are read; runBitmapCommand completes settings (kind and
// dialect) only after all arguments are read.
struct BitmapOptions {
    std::optional<LoadKind> kind;
    PictureSettings settings; // its kind is set from kind once the options are read
    std::optional<std::string> name; // --name: the picture's name in the array text
    PictureTransform transform; // --rotate, --flip, --fit
    std::optional<Dialect> dialect; // --dialect
    DialectChoice dialectChoice;    // from --dialect and --output
    FrameRange frames;          // --frames
};

// --frames FIRST-LAST, or one frame's number.
FrameRange parseFrames(const std::string& text)
{
    const auto number = [](std::string_view digits) -> std::optional<std::size_t> {
        // At most six digits, so std::stoul cannot overflow and a frame number is at most 999999.
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        return static_cast<std::size_t>(std::stoul(std::string(digits)));
    };
    // Without a dash, substr(0, npos) is the whole text, and LAST equals FIRST: "7" gives frames 7
    // to 7.
    const std::size_t dash = text.find('-');
    const auto first = number(std::string_view(text).substr(0, dash));
    const auto last = dash == std::string::npos ? first : number(std::string_view(text).substr(dash + 1));
    // "3-" leaves LAST empty and "1-2-3" leaves "2-3" with a non-digit, so both are refused, as is
    // "5-2" whose LAST is below FIRST.
    if (!first || !last || *last < *first)
        throw UsageError("--frames takes FIRST-LAST, frame numbers from 0 with FIRST not above LAST, not '" + text + "'");
    return {*first, *last};
}

int parseThreshold(const std::string& text)
{
    // Up to three digits keeps std::stoi in range; "007" reads as 7 and "256" is refused.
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
    const GreyRule chosen = options.settings.reduction.rule;
    // Only a threshold against a dither rule clashes; a second --threshold or a second --dither
    // just replaces the first.
    if ((chosen == GreyRule::Threshold && dithers(reduction.rule)) ||
        (dithers(chosen) && reduction.rule == GreyRule::Threshold))
        throw UsageError("choose one of --threshold and --dither");
    options.settings.reduction = reduction;
}

Rotation parseRotation(const std::string& text)
{
    if (const auto rotation = rotationNamed(text))
        return *rotation;
    throw UsageError("--rotate takes 90, 180 or 270 (degrees clockwise), not '" + text + "'");
}

void addFlip(PictureTransform& transform, const std::string& text)
{
    const auto horizontal = flipIsHorizontal(text);
    if (!horizontal)
        throw UsageError("--flip takes horizontal or vertical, not '" + text + "'");
    (*horizontal ? transform.flipHorizontal : transform.flipVertical) = true;
}

PictureSize parseFit(const std::string& text)
{
    if (const auto box = boxNamed(text, kMaxPictureWidth, kMaxPictureHeight))
        return *box;
    throw UsageError("--fit takes WxH, W from 1 to " + std::to_string(kMaxPictureWidth) + " and H from 1 to "
                     + std::to_string(kMaxPictureHeight) + ", not '" + text + "'");
}

void setKind(BitmapOptions& options, LoadKind kind)
{
    // Repeating the same kind is allowed; only two different kinds clash.
    if (options.kind && *options.kind != kind)
        throw UsageError("choose one of --screen, --area and --icon");
    options.kind = kind;
}

// The file name part of a path, as the array text names the picture.
std::u16string fileNameOf(const std::filesystem::path& path)
{
    const std::u8string name = path.filename().u8string();
    // The UTF-8 bytes of the name are read as char for the UTF-8 to UTF-16 conversion.
    return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
}

// The picture's name in its array text: --name, else the file's name (for
// standard input the path made of kStandardInputName).
std::u16string pictureName(const BitmapOptions& options, const std::filesystem::path& path)
{
    // --name is used as given, while a file's name keeps only its file name part, without the
    // folder.
    return options.name ? utf8ToUtf16(*options.name) : fileNameOf(path);
}

std::filesystem::path pathOf(std::u16string_view name)
{
    // Makes the array text's UTF-16 file name into a path through UTF-8, as pathFromArgument does
    // with arguments.
    const std::string utf8 = utf16ToUtf8(name);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Loads one file and converts it, its messages into messages.
PictureJob loadAndConvert(const InputFile& file, const BitmapOptions& options, FileMessages& messages,
                          ByteBuffer& bytes)
{
    const std::filesystem::path& input = file.path;
    // A stream's bytes are read whole (up to a limit) and judged as the same
    // bytes in a file are.
    std::string streamBytes;
    bool isStream = false;
    LoadResult load;
    // A failed stream read leaves load at its default with only ioReason set; it still goes
    // through convertLoadedPicture, so the job carries its refusal messages.
    if (const IoResult read = readStreamInput(file, streamBytes, isStream); !read)
        load.failure.ioReason = read.reason;
    else
        load = isStream ? loadPictureFrames(streamBytes, *options.kind, options.frames, options.settings.reduction,
                                            options.transform)
                        : loadPictureFileFrames(input, *options.kind, options.frames, options.settings.reduction,
                                                options.transform);
    // Swapping with an empty string frees the stream's capacity, which clear() would keep, before
    // the conversion needs memory of its own.
    std::string().swap(streamBytes);
    // For standard input the name comes from kStandardInputName, unless --name gives one.
    const std::u16string fileName =
        pictureName(options, file.standardInput() ? pathFromArgument(std::string(kStandardInputName)) : input);
    PictureJob job = convertLoadedPicture(load, fileName, options.settings, bytes);
    for (const std::string& line : job.messages)
        messages.add(std::string_view(line));
    // The window shows the fixed text; here follows why.
    if (!load.failure.ioReason.empty())
        messages.add(std::string_view("cannot read " + file.display() + ": " + load.failure.ioReason));
    return job;
}

// Converts one file and sends its output.
void convertOne(const InputFile& file, bool withLabel, const BitmapOptions& options, OutputQueue& outputs,
                ByteBuffer& bytes)
{
    FileMessages messages(file.argument, withLabel);
    PictureJob job = loadAndConvert(file, options, messages, bytes);
    // A job that is not converted still has its messages, which fail() prints with the file's
    // name.
    if (!job.converted) { // --packed with --icon is refused as a usage error before this
        outputs.fail(std::move(messages));
        return;
    }
    // The dialect note follows the conversion's messages, and only for a file that converted.
    addDialectNote(messages, options.dialectChoice);
    outputs.send(std::move(messages), file.outputName,
                 [&job](const PieceSink& put) { job.text.encodeInPieces(FinalBreak::Always, put); },
                 std::move(job.done));
}

// Several pictures into one text (PictureSet): written only when every
// picture is converted and no two arrays have one name in the dialect;
// otherwise nothing is written and each picture's refusal is printed.
int convertTogether(const std::vector<InputFile>& inputs, const BitmapOptions& options, const OutputChoice& output)
{
    // One byte buffer serves every picture, handed to each conversion in turn.
    ByteBuffer bytes{};
    std::vector<PictureJob> jobs;
    std::vector<FileMessages> messages;
    PictureSet set(options.settings.dialect);
    for (const InputFile& file : inputs) {
        // Every picture is labelled, since several messages from different files may go out
        // together.
        FileMessages& fileMessages = messages.emplace_back(file.argument, true);
        PictureJob& job = jobs.emplace_back(loadAndConvert(file, options, fileMessages, bytes));
        // The set's refusals, such as an array name that another picture already has, join that
        // picture's own messages.
        for (const std::string& line : set.add(job, file.argument))
            fileMessages.add(std::string_view(line));
    }
    OutputQueue outputs(output, inputs);
    // One refused picture stops the whole set; every picture's messages are printed as failures
    // and the exit status is kExitFailed.
    if (!set.converted()) {
        for (FileMessages& fileMessages : messages)
            outputs.fail(std::move(fileMessages));
        outputs.finish();
        return kExitFailed;
    }
    // One message group for the joined text, without a label; each line is prefixed with its input
    // by hand instead.
    FileMessages all(std::string_view(), false);
    for (std::size_t i = 0; i < jobs.size(); ++i)
        for (const std::string& line : jobs[i].messages)
            all.add(std::string_view(inputs[i].argument + ": " + line));
    addDialectNote(all, options.dialectChoice);
    // This runs only without --output-dir, so the output name is not used; the text goes to
    // --output FILE or standard output.
    outputs.send(std::move(all), inputs.front().outputName,
                 [&jobs](const PieceSink& put) {
                     for (std::size_t i = 0; i < jobs.size(); ++i)
                         writeSetPart(jobs[i], i, put);
                 },
                 set.done());
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace

std::string_view bitmapUsage()
{
    // Built once, on the first call, because parts of it come from the dialect and format tables.
    static const std::string usage = "Usage: korvex-convert bitmap (--screen | --area | --icon) [--packed] [--invert]\n"
           "                 [--dialect " + dialectChoices() + "] [--name NAME] [--quiet]\n"
           "                 [--threshold N | --dither floyd-steinberg|atkinson]\n"
           "                 [--rotate 90|180|270] [--flip horizontal|vertical] [--fit WxH]\n"
           "                 [--frames FIRST-LAST]\n"
           "                 [--output FILE | --output-dir DIR] FILE...\n"
           "\n"
        + wrapped("Turns " + pictureExtensions("and") + " pictures into byte arrays for " + dialectNames()
                  + ". Transparent pixels are laid over white; then only pure white is background, unless --threshold "
                    "or --dither says otherwise.")
        + "  --screen          a whole screen (102, 128, 160 or 240 wide), page layout\n"
           "  --area            any width, a height that is a multiple of 8, page layout\n"
           "  --icon            up to 240 x 128, column layout\n"
           "  --packed          the packed form (screens and areas)\n"
           "  --invert          ink becomes background and background ink\n"
        + wrapped(dialectValues() + "; " + dialectFromExtension(), "  --dialect D       ", "                    ")
        + "  --threshold N     ink where the luminance (Rec. 709) is below N (0 to 255)\n"
           "  --dither D        floyd-steinberg or atkinson: grey spread into dots\n"
           "  --rotate D        turn the picture D degrees clockwise: 90, 180 or 270\n"
           "  --flip F          mirror it: horizontal (left and right change places) or\n"
           "                    vertical (top and bottom); give both to flip both ways\n"
           "  --fit WxH         scale it to fit W x H pixels (up to 240 x 128), keeping its\n"
           "                    aspect ratio, centred and padded with white\n"
           "  --frames F-L      only frames F to L of an animated GIF, numbered from 0;\n"
           "                    --frames N only frame N\n"
           "  --name NAME       the picture's name in the array text (one FILE only);\n"
           "                    without it the FILE's name, or \"stdin\" for -\n"
           "  --quiet           no messages for pictures converted without fault\n"
           "  --output FILE     write the array text to FILE; - is standard output\n"
           "  --output-dir DIR  write each array text into DIR as NAME.txt\n"
           "  -h, --help        show this help\n"
           "The picture is rotated, then flipped, then fitted, and then judged by the\n"
           "load kind at its new size. Fitting averages the luminance of the pixels each\n"
           "new pixel covers, by area, rounded down: a new pixel is pure white only where\n"
           "all it covers is pure white. A picture to fit may be up to 4096 x 4096.\n"
           "An animated GIF gives one array per frame, as a browser shows it, named\n"
           "NAME_0, NAME_1, ... after the frame's number, each under a comment with the\n"
           "frame's delay in milliseconds.\n"
           "Several FILEs without --output-dir make one text, their arrays in the order\n"
           "given, written only when every FILE converts and no two arrays share a name.\n"
           "FILE - is standard input (at most 64 MiB from a pipe). Without --output or\n"
           "--output-dir the result goes to standard output.\n"
           "No FILE is ever written over; messages go to standard error.\n";
    return usage;
}

int runBitmapCommand(const std::vector<std::string>& args)
{
    BitmapOptions options;
    OutputChoice output;
    // Lets several FILEs pass checkFiles without --output-dir, since they can be joined into one
    // text.
    output.severalIntoOne = true;
    std::vector<std::string> files;
    readArguments(args, "bitmap", files, [&](std::size_t& i) {
        const std::string& arg = args[i];
        // The kind flags take no value and are matched before any option that does.
        if (arg == "--screen" || arg == "--area" || arg == "--icon") {
            setKind(options, arg == "--screen" ? LoadKind::Screen : arg == "--area" ? LoadKind::Area : LoadKind::Icon);
            ++i;
        } else if (arg == "--packed") {
            options.settings.form = ArrayForm::Packed;
            ++i;
        } else if (arg == "--invert") {
            options.settings.invert = true;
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
        } else if (auto rotation = takeValue(args, i, "--rotate")) {
            options.transform.rotation = parseRotation(*rotation);
        } else if (auto flip = takeValue(args, i, "--flip")) {
            addFlip(options.transform, *flip);
        } else if (auto frames = takeValue(args, i, "--frames")) {
            options.frames = parseFrames(*frames);
        } else if (auto fit = takeValue(args, i, "--fit")) {
            options.transform.fit = parseFit(*fit);
        } else {
            // Anything else is left to the output options; a false from there makes readArguments
            // report an unknown option.
            return takeOutputOption(args, i, output);
        }
        return true;
    });
    // A kind is required; it is checked after all arguments are read, so it may come anywhere on
    // the line.
    if (!options.kind)
        throw UsageError("choose one of --screen, --area and --icon");
    if (*options.kind == LoadKind::Icon && options.settings.form == ArrayForm::Packed)
        throw UsageError("--packed is for screens and areas; icons are never packed");
    // Settings get the kind and the dialect only now, when --dialect and --output are both known.
    options.settings.kind = *options.kind;
    options.dialectChoice = chooseDialect(options.dialect, output);
    options.settings.dialect = options.dialectChoice.dialect;
    // The check uses the operands before planFiles, so a name that would clash is reported as this
    // simpler fault.
    if (options.name && files.size() > 1)
        throw UsageError("--name names one picture; give one FILE");
    // The array text is named after the picture, as the window saves it.
    const std::vector<InputFile> inputs = planFiles(files, output, [&options](const std::filesystem::path& input) {
        // The output name follows the array's name, so --name renames the output file as well.
        return pathOf(textFileName(pictureName(options, input)));
    });

    // Several files without a folder always become one joined text.
    if (inputs.size() > 1 && !output.dir)
        return convertTogether(inputs, options, output);
    // Labels are used only when more than one FILE is given, whether into a folder or one by one.
    const bool withLabel = files.size() > 1;
    OutputQueue outputs(output, inputs);
    ByteBuffer bytes{};
    for (const InputFile& file : inputs)
        outputs.convert(file, withLabel, [&] { convertOne(file, withLabel, options, outputs, bytes); });
    // The exit status is kExitFailed when any file failed or any output could not be written.
    return outputs.finish() ? kExitOk : kExitFailed;
}

} // namespace korvex::cli
