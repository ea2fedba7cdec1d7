// The page's way into the cores: plain C functions over the same core calls
// that korvex-convert makes, each leaving its result (the bytes korvex-convert
// writes to standard output, the lines it writes to standard error) for the
// JavaScript API (web/api.js) to copy out.

#include "bitmapconv/picturejob.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/picturetransform.h"
#include "fontconv/fontconversion.h"
#include "fontconv/fontjob.h"
#include "fontconv/typefaceformats.h"
#include "common/codepage.h"
#include "common/dialect.h"
#include "common/linelist.h"
#include "common/textcodec.h"
#include "show/pictureoutput.h"
#include "show/showdocument.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace korvex;

// The last call's result.
struct Result {
    bool ok = false;
    std::string output;
    std::string messages; // each line ends in "\n", as on standard error
    std::string status;   // the window's status line for a font source; the page's status for a picture
    int width = 0; // of show's picture
    int height = 0;
    // Each array's picture, as a PBM file, one after another; for each, the
    // picture's place among the files and the frame's delay, and a line with
    // the array's name.
    std::string arrayPictures;
    std::vector<std::uint32_t> arrayTable;
    std::string arrays;
};

Result result;

// A picture read and judged once, reduced again for every change of the grey
// rule, the inversion, the form or the dialect.
struct LoadedPicture {
    std::u16string name;
    LoadKind kind = LoadKind::Screen;
    LuminanceLoad luminance;
    bool outOfMemory = false;
};

std::map<int, LoadedPicture> loadedPictures;
int nextHandle = 1;

// Pictures converted one at a time into one text, as korvex-convert bitmap
// converts its FILEs; the result's messages and arrays grow as each is added.
struct PagePictures {
    PictureSettings settings;
    PictureTransform transform;
    bool several = false; // several files: their lines are labelled, their texts joined
    std::uint32_t count = 0;
    PictureSet set{kDefaultDialect};
    std::string done;
};

PagePictures pagePictures;
ByteBuffer conversionBytes{};

void addLine(std::string& text, std::string_view line)
{
    // A carriage return in a message starts a new line, as on the command line.
    for (const char c : line)
        text.push_back(c == '\r' ? '\n' : c);
    text.push_back('\n');
}

void addLines(std::string& text, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        addLine(text, line);
}

std::string_view bytesAt(const char* bytes, std::size_t size) { return {bytes, size}; }

void outOfMemory(std::string_view name)
{
    result = {};
    addLine(result.messages, "not enough memory to convert " + std::string(name));
}

// A refused file is named on every line, as korvex-convert names it: "NAME: ".
std::string namedLines(std::string_view name, std::string_view text)
{
    std::string named;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        named.append(name).append(": ").append(text.substr(start, end - start)).push_back('\n');
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return named;
}

void nameRefusal(std::string_view name)
{
    if (name.empty())
        return;
    result.messages = namedLines(name, result.messages);
    result.status = namedLines(name, result.status);
}

// The transform of korvex_load_picture's arguments; none for a rotation or a
// box that korvex-convert refuses as a usage error.
std::optional<PictureTransform> transformOf(const char* rotate, int flipHorizontal, int flipVertical, const char* fit)
{
    PictureTransform transform;
    transform.flipHorizontal = flipHorizontal != 0;
    transform.flipVertical = flipVertical != 0;
    if (*rotate != '\0') {
        const auto rotation = rotationNamed(rotate);
        if (!rotation)
            return std::nullopt;
        transform.rotation = *rotation;
    }
    if (*fit != '\0') {
        transform.fit = boxNamed(fit, kMaxPictureWidth, kMaxPictureHeight);
        if (!transform.fit)
            return std::nullopt;
    }
    return transform;
}

// The settings of korvex_convert_loaded's arguments.
PictureSettings settingsOf(LoadKind kind, int packed, int invert, int dialect, int rule, int threshold)
{
    PictureSettings settings;
    settings.kind = kind;
    settings.form = packed != 0 ? ArrayForm::Packed : ArrayForm::Normal;
    settings.invert = invert != 0;
    settings.dialect = dialect >= 0 && static_cast<std::size_t>(dialect) < kDialectCount
        ? dialectFromStored(static_cast<std::uint8_t>(dialect))
        : kDefaultDialect;
    // The page numbers the rules in the core's order.
    const bool known = rule >= 0 && static_cast<std::size_t>(rule) < std::size(kGreyRules);
    settings.reduction = {kGreyRules[known ? rule : 0], threshold};
    return settings;
}

// A message line after label, and the page's status line.
void addPictureLine(std::string_view label, std::string_view line, std::string_view statusLine)
{
    result.messages += label;
    addLine(result.messages, line);
    result.status += label;
    addLine(result.status, statusLine);
}

// Converts a loaded picture into the result: its message lines, each after
// label (the note on a photo in the status points to the page's own
// controls), its text, and its arrays' pictures for the preview, at place
// among the files.
PictureJob convertForPage(LoadResult& load, std::u16string_view name, const PictureSettings& settings,
                          std::uint32_t place, std::string_view label)
{
    PictureJob job = convertLoadedPicture(load, name, settings, conversionBytes);
    std::string note;
    if (load.greyNote)
        note = greyNoteText(*load.greyNote, NoteReader::CommandLine);
    for (const std::string& line : job.messages)
        addPictureLine(label, line, !note.empty() && line == note ? greyNoteText(*load.greyNote, NoteReader::Page)
                                                                  : line);
    if (!job.converted)
        return job;
    writeSetPart(job, place, [](std::string_view piece) { result.output += piece; });
    std::size_t i = 0;
    for (const ConvertedPicture& picture : convertedPictures(load)) {
        result.arrayPictures += toPbm(*picture.picture);
        result.arrayTable.push_back(place);
        result.arrayTable.push_back(picture.delayMs);
        result.arrays += utf16ToUtf8(job.arrayNames[i++]);
        result.arrays += '\n';
    }
    return job;
}

// korvex_show without the file name.
int show(const char* bytes, std::size_t size, int format, const char* text, int width, int height, int codePage,
         const char* arrayName)
{
    try {
        ShowReading reading = readShowable(bytesAt(bytes, size), kSheetColumns,
                                           arrayName != nullptr ? std::string_view(arrayName) : std::string_view());
        if (!reading.shown) {
            addLine(result.messages, reading.message);
            return 0;
        }
        if (text != nullptr) {
            std::vector<std::string> warnings;
            const std::optional<CodePage> page = codePage >= 0 && static_cast<std::size_t>(codePage) < kCodePages.size()
                ? std::optional<CodePage>(kCodePages[static_cast<std::size_t>(codePage)])
                : std::nullopt;
            const std::string refusal = showSampleText(*reading.shown, text, width, height, warnings, page);
            addLines(result.messages, warnings);
            if (!refusal.empty()) {
                addLine(result.messages, refusal);
                return 0;
            }
        }
        const OneBitPicture& picture = reading.shown->picture;
        result.output = format == 1 ? toPng(picture) : toPbm(picture);
        result.width = picture.width();
        result.height = picture.height();
        addLine(result.messages, reading.shown->description);
        addLines(result.messages, reading.shown->places);
        result.ok = true;
    } catch (const std::bad_alloc&) {
        outOfMemory("the text");
    } catch (const std::exception& e) {
        addLine(result.messages, std::string("cannot write the picture: ") + e.what());
    }
    return result.ok ? 1 : 0;
}

} // namespace

extern "C" {

// The dialects, a line each in the order of kDialects: the value of
// --dialect, the name, and "1" for the default or "0", separated by tabs.
EMSCRIPTEN_KEEPALIVE const char* korvex_dialects()
{
    static const std::string table = [] {
        std::string t;
        for (const DialectTraits& d : kDialects)
            t += std::string(d.optionName) + "\t" + std::string(d.name) + "\t"
                + (d.dialect == kDefaultDialect ? "1" : "0") + "\n";
        return t;
    }();
    return table.c_str();
}

// The code pages of the typeface command, a line each in the order of
// kCodePages: the value of --code-page.
EMSCRIPTEN_KEEPALIVE const char* korvex_code_pages()
{
    static const std::string table = [] {
        std::string t;
        for (const CodePage page : kCodePages)
            t += std::string(codePageName(page)) + "\n";
        return t;
    }();
    return table.c_str();
}

// The kinds of font the typeface command takes, a line each: the name and
// the files' usual names (".pcf, .pcf.gz"), separated by a tab.
EMSCRIPTEN_KEEPALIVE const char* korvex_typeface_formats()
{
    static const std::string table = [] {
        std::string t;
        for (const TypefaceFormat& format : kTypefaceFormats)
            t += std::string(format.name) + "\t" + std::string(format.extensions) + "\n";
        return t;
    }();
    return table.c_str();
}

// kind: 0 screen, 1 area, 2 icon; rotate "90", "180", "270" or empty; fit
// "WxH" or empty. Reads, judges and transforms the picture once and keeps its
// luminance under the number it returns, for korvex_convert_loaded; -1 for a
// rotation or a box that korvex-convert refuses as a usage error.
EMSCRIPTEN_KEEPALIVE int korvex_load_picture(const char* bytes, std::size_t size, const char* name, int kind,
                                             const char* rotate, int flipHorizontal, int flipVertical,
                                             const char* fit)
{
    const std::optional<PictureTransform> transform = transformOf(rotate, flipHorizontal, flipVertical, fit);
    if (!transform)
        return -1;
    LoadedPicture loaded;
    loaded.name = utf8ToUtf16(name);
    loaded.kind = static_cast<LoadKind>(kind);
    try {
        loaded.luminance = loadLuminance(bytesAt(bytes, size), loaded.kind, *transform);
    } catch (const std::bad_alloc&) {
        loaded.luminance = {};
        loaded.outOfMemory = true;
    }
    const int handle = nextHandle++;
    loadedPictures[handle] = std::move(loaded);
    return handle;
}

// How many frames the kept picture's file has: an animation is converted by
// korvex_pictures_add, which reads every frame.
EMSCRIPTEN_KEEPALIVE int korvex_loaded_frames(int handle)
{
    const auto found = loadedPictures.find(handle);
    return found == loadedPictures.end() ? 0 : static_cast<int>(found->second.luminance.load.frameCount);
}

EMSCRIPTEN_KEEPALIVE void korvex_free_loaded(int handle) { loadedPictures.erase(handle); }

// Converts a picture that korvex_load_picture keeps, as korvex-convert bitmap
// converts it. dialect: its row of kDialects; rule: 0 pure white, 1
// threshold, 2 Floyd-Steinberg, 3 Atkinson. -1 for a handle that is not kept.
EMSCRIPTEN_KEEPALIVE int korvex_convert_loaded(int handle, int packed, int invert, int dialect, int rule,
                                               int threshold)
{
    result = {};
    const auto found = loadedPictures.find(handle);
    if (found == loadedPictures.end())
        return -1;
    const LoadedPicture& loaded = found->second;
    const std::string name = utf16ToUtf8(loaded.name);
    if (loaded.outOfMemory) {
        outOfMemory(name);
        result.status = result.messages;
        nameRefusal(name);
        return 0;
    }
    const PictureSettings settings = settingsOf(loaded.kind, packed, invert, dialect, rule, threshold);
    try {
        LoadResult load = reduceLoaded(loaded.luminance, settings.reduction);
        const PictureJob job = convertForPage(load, loaded.name, settings, 0, {});
        if (job.converted) {
            addPictureLine({}, job.done, job.done);
            result.ok = true;
        }
    } catch (const std::bad_alloc&) {
        outOfMemory(name);
        result.status = result.messages;
    }
    if (!result.ok)
        nameRefusal(name);
    return result.ok ? 1 : 0;
}

// Begins the conversion of pictures, converted with these options (as
// korvex_load_picture and korvex_convert_loaded take them) as each is added;
// several: more than one will be added. -1 for a rotation or a box that
// korvex-convert refuses as a usage error.
EMSCRIPTEN_KEEPALIVE int korvex_pictures_begin(int several, int kind, const char* rotate, int flipHorizontal,
                                               int flipVertical, const char* fit, int packed, int invert,
                                               int dialect, int rule, int threshold)
{
    result = {};
    const std::optional<PictureTransform> transform = transformOf(rotate, flipHorizontal, flipVertical, fit);
    if (!transform)
        return -1;
    PagePictures& pictures = pagePictures;
    pictures.several = several != 0;
    pictures.count = 0;
    pictures.transform = *transform;
    pictures.settings = settingsOf(static_cast<LoadKind>(kind), packed, invert, dialect, rule, threshold);
    pictures.set = PictureSet(pictures.settings.dialect);
    return 0;
}

// Reads and converts the next picture, every frame of an animation; its
// bytes are not kept. 0 once memory has run out.
EMSCRIPTEN_KEEPALIVE int korvex_pictures_add(const char* bytes, std::size_t size, const char* name)
{
    PagePictures& pictures = pagePictures;
    const std::string label = pictures.several ? std::string(name) + ": " : std::string();
    try {
        LoadResult load = loadPictureFrames(bytesAt(bytes, size), pictures.settings.kind, FrameRange{},
                                            pictures.settings.reduction, pictures.transform);
        PictureJob job = convertForPage(load, utf8ToUtf16(name), pictures.settings, pictures.count++, label);
        pictures.done = std::move(job.done);
        if (pictures.several) {
            for (const std::string& line : pictures.set.add(job, name))
                addPictureLine(label, line, line);
            pictures.done = pictures.set.done();
        }
        result.ok = pictures.several ? pictures.set.converted() : job.converted;
        // Several files' lines are labelled already; one refused file is named too.
        if (!pictures.several && !job.converted)
            nameRefusal(name);
    } catch (const std::bad_alloc&) {
        outOfMemory(name);
        result.status = result.messages;
        if (!pictures.several)
            nameRefusal(name);
        return 0;
    }
    return 1;
}

// The pictures' result: one picture as korvex-convert converts one FILE,
// several as it converts several into one text, all or nothing.
EMSCRIPTEN_KEEPALIVE int korvex_pictures_finish()
{
    if (!result.ok) {
        result.output.clear();
        result.arrayPictures.clear();
        result.arrayTable.clear();
        result.arrays.clear();
        return 0;
    }
    addPictureLine({}, pagePictures.done, pagePictures.done);
    return 1;
}

// offset: the font offset, or 0 for the command line's default: the code
// that the first record's comment names, else the first code that the font's
// name states, else 32.
EMSCRIPTEN_KEEPALIVE int korvex_convert_font(const char* bytes, std::size_t size, const char* name, int offset)
{
    result = {};
    try {
        LineList lines;
        lines.readBytes(bytesAt(bytes, size));
        const FontJob job = convertFontSource(lines, offset != 0 ? std::optional<int>(offset) : std::nullopt);
        for (const std::string& line : job.recognitionStatus)
            addLine(result.status, line);
        addLines(result.messages, job.notes);
        if (job.converted) {
            result.output = lines.toBytes(FinalBreak::AsRead);
            addLine(result.messages, job.done);
            result.ok = true;
        } else {
            addLines(result.messages, job.messages);
        }
    } catch (const std::bad_alloc&) {
        outOfMemory(name);
    }
    if (!result.ok)
        nameRefusal(name);
    return result.ok ? 1 : 0;
}

// format: 0 PBM, 1 PNG; text: a sample text to draw with a font table's
// glyphs on a screen of width x height, or null for the sheet; codePage: the
// text's page, its row of kCodePages, or -1 for the page the table states;
// arrayName: the one array of a text of several to draw, or null for all;
// name: the file's name, which a refusal names; empty for none.
EMSCRIPTEN_KEEPALIVE int korvex_show(const char* bytes, std::size_t size, int format, const char* text, int width,
                                     int height, int codePage, const char* arrayName, const char* name)
{
    result = {};
    if (show(bytes, size, format, text, width, height, codePage, arrayName) == 0)
        nameRefusal(name);
    return result.ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* korvex_output() { return result.output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t korvex_output_size() { return result.output.size(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_messages() { return result.messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_status() { return result.status.c_str(); }
EMSCRIPTEN_KEEPALIVE int korvex_width() { return result.width; }
EMSCRIPTEN_KEEPALIVE int korvex_height() { return result.height; }
EMSCRIPTEN_KEEPALIVE const char* korvex_arrays() { return result.arrays.c_str(); }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* korvex_array_table() { return result.arrayTable.data(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_array_pictures() { return result.arrayPictures.data(); }

} // extern "C"
