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
    std::string picture;  // the converted picture as a PBM, for the preview
    int width = 0;
    int height = 0;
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
    PictureTransform transform;
    transform.flipHorizontal = flipHorizontal != 0;
    transform.flipVertical = flipVertical != 0;
    if (*rotate != '\0') {
        const auto rotation = rotationNamed(rotate);
        if (!rotation)
            return -1;
        transform.rotation = *rotation;
    }
    if (*fit != '\0') {
        transform.fit = boxNamed(fit, kMaxPictureWidth, kMaxPictureHeight);
        if (!transform.fit)
            return -1;
    }
    LoadedPicture loaded;
    loaded.name = utf8ToUtf16(name);
    loaded.kind = static_cast<LoadKind>(kind);
    try {
        loaded.luminance = loadLuminance(bytesAt(bytes, size), loaded.kind, transform);
    } catch (const std::bad_alloc&) {
        loaded.luminance = {};
        loaded.outOfMemory = true;
    }
    const int handle = nextHandle++;
    loadedPictures[handle] = std::move(loaded);
    return handle;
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
        return 0;
    }
    PictureSettings settings;
    settings.kind = loaded.kind;
    settings.form = packed != 0 ? ArrayForm::Packed : ArrayForm::Normal;
    settings.invert = invert != 0;
    settings.dialect = dialect >= 0 && static_cast<std::size_t>(dialect) < kDialectCount
        ? dialectFromStored(static_cast<std::uint8_t>(dialect))
        : kDefaultDialect;
    static constexpr GreyRule kRules[] = {GreyRule::PureWhite, GreyRule::Threshold, GreyRule::FloydSteinberg,
                                          GreyRule::Atkinson};
    settings.reduction = {kRules[rule >= 0 && rule < 4 ? rule : 0], threshold};
    try {
        LoadResult load = reduceLoaded(loaded.luminance, settings.reduction);
        static ByteBuffer buffer{};
        PictureJob job = convertLoadedPicture(load, loaded.name, settings, buffer);
        // The page's status words the grey note for the page's own controls.
        const std::string commandLineNote =
            load.greyNote ? greyNoteText(*load.greyNote, NoteReader::CommandLine) : std::string();
        for (const std::string& line : job.messages) {
            addLine(result.messages, line);
            addLine(result.status, load.greyNote && line == commandLineNote
                                       ? greyNoteText(*load.greyNote, NoteReader::Page)
                                       : line);
        }
        if (job.converted) {
            result.output = job.text.toBytes(FinalBreak::Always);
            result.picture = toPbm(load.picture);
            addLine(result.messages, job.done);
            addLine(result.status, job.done);
            result.ok = true;
            result.width = static_cast<int>(load.width);
            result.height = static_cast<int>(load.height);
        }
    } catch (const std::bad_alloc&) {
        outOfMemory(name);
        result.status = result.messages;
    }
    return result.ok ? 1 : 0;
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
    return result.ok ? 1 : 0;
}

// format: 0 PBM, 1 PNG; text: a sample text to draw with a font table's
// glyphs on a screen of width x height, or null for the sheet; codePage: the
// text's page, its row of kCodePages, or -1 for the page the table states.
EMSCRIPTEN_KEEPALIVE int korvex_show(const char* bytes, std::size_t size, int format, const char* text, int width,
                                     int height, int codePage)
{
    result = {};
    try {
        ShowReading reading = readShowable(bytesAt(bytes, size), kSheetColumns);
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
        result.ok = true;
    } catch (const std::bad_alloc&) {
        outOfMemory("the text");
    } catch (const std::exception& e) {
        addLine(result.messages, std::string("cannot write the picture: ") + e.what());
    }
    return result.ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* korvex_output() { return result.output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t korvex_output_size() { return result.output.size(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_messages() { return result.messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_status() { return result.status.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_picture() { return result.picture.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t korvex_picture_size() { return result.picture.size(); }
EMSCRIPTEN_KEEPALIVE int korvex_width() { return result.width; }
EMSCRIPTEN_KEEPALIVE int korvex_height() { return result.height; }

} // extern "C"
