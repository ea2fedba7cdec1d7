// The typeface part of the page: korvex-convert typeface's core (FreeType)
// as plain C functions, in a WebAssembly module of its own that the page
// loads only when its Typeface tab is first opened (web/typefaceworker.js
// runs it). Each call leaves its result for the JavaScript side to copy out:
// the bytes korvex-convert writes to standard output and the lines it writes
// to standard error (without the font's name before them, which the caller
// adds as the command line does).

#include "fontconv/typefacejob.h"
#include "common/codepage.h"
#include "common/dialect.h"
#include "common/linelist.h"
#include "common/textcodec.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

namespace {

using namespace korvex;

struct Result {
    bool ok = false;
    std::string output;
    std::string messages; // each line ends in "\n"
    std::string sizes;    // the sizes as numbers, one a line, for typefaceSizes
    std::string fileName; // the table's array name with its dialect's extension
    bool scalable = false;
};

Result result;

void addLine(std::string& text, std::string_view line)
{
    // A carriage return in a message starts a new line, as on the command line.
    for (const char c : line)
        text.push_back(c == '\r' ? '\n' : c);
    text.push_back('\n');
}

// The name a user gives the table's file: its array's name, read from the
// declaration, with the first extension of the dialect's source files.
std::string tableFileName(const LineList& lines, Dialect dialect)
{
    const DialectTraits& traits = traitsOf(dialect);
    const std::u16string_view form = traits.tableDeclaration;
    const std::u16string_view before = form.substr(0, form.find(u"NAME"));
    std::u16string_view extension = traits.filePatterns.substr(0, traits.filePatterns.find(u' '));
    extension.remove_prefix(extension.find(u'.'));
    for (const std::u16string& line : lines.lines()) {
        if (!std::u16string_view(line).starts_with(before))
            continue;
        const std::u16string_view rest = std::u16string_view(line).substr(before.size());
        return utf16ToUtf8(rest.substr(0, rest.find(traits.nameEnd))) + utf16ToUtf8(extension);
    }
    return {};
}

} // namespace

extern "C" {

// width: 0 the font's own, 1 fixed, 2 variable; threshold: 0 for FreeType's
// monochrome rendering; codePage: its row of kCodePages; dialect: its row of
// kDialects; name: empty for the font's family, style and size.
EMSCRIPTEN_KEEPALIVE int korvex_typeface_convert(const char* bytes, std::size_t size, int pixels, int first, int last,
                                                 int codePage, int width, int threshold, int dialect,
                                                 const char* name)
{
    result = {};
    TypefaceRequest request;
    request.pixels = pixels;
    request.first = first;
    request.last = last;
    if (codePage >= 0 && static_cast<std::size_t>(codePage) < kCodePages.size())
        request.codePage = kCodePages[static_cast<std::size_t>(codePage)];
    static constexpr TypefaceWidth kWidths[] = {TypefaceWidth::FontDefault, TypefaceWidth::Fixed,
                                                TypefaceWidth::Variable};
    request.width = kWidths[width >= 0 && width < 3 ? width : 0];
    if (threshold > 0)
        request.threshold = threshold;
    if (dialect >= 0 && static_cast<std::size_t>(dialect) < kDialectCount)
        request.dialect = dialectFromStored(static_cast<std::uint8_t>(dialect));
    request.name = name;
    try {
        const TypefaceJob job = runTypefaceJob(std::string_view(bytes, size), request);
        for (const std::string& line : job.messages)
            addLine(result.messages, line);
        if (job.converted) {
            result.output = job.table.lines.toBytes(FinalBreak::Always);
            result.fileName = tableFileName(job.table.lines, request.dialect);
            addLine(result.messages, job.done);
            result.ok = true;
        }
    } catch (const std::bad_alloc&) {
        result = {};
        addLine(result.messages, "not enough memory to make the font table");
    }
    return result.ok ? 1 : 0;
}

// As --list-sizes: the text it writes, and the sizes as numbers (a bitmap
// font's heights, or the sizes at which a scalable font takes a bitmap strike).
EMSCRIPTEN_KEEPALIVE int korvex_typeface_sizes(const char* bytes, std::size_t size)
{
    result = {};
    try {
        const TypefaceSizesJob job = runTypefaceSizesJob(std::string_view(bytes, size));
        if (!job.listed) {
            addLine(result.messages, job.message);
            return 0;
        }
        result.output = job.text;
        result.scalable = job.sizes.scalable;
        for (const TypefaceStrike& strike : job.sizes.strikes)
            result.sizes += std::to_string(strike.pixels) + "\n";
        for (const int height : job.sizes.heights)
            result.sizes += std::to_string(height) + "\n";
        result.ok = true;
    } catch (const std::bad_alloc&) {
        result = {};
        addLine(result.messages, "not enough memory to read the font");
    }
    return result.ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* korvex_typeface_output() { return result.output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t korvex_typeface_output_size() { return result.output.size(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_typeface_messages() { return result.messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_typeface_size_list() { return result.sizes.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvex_typeface_file_name() { return result.fileName.c_str(); }
EMSCRIPTEN_KEEPALIVE int korvex_typeface_scalable() { return result.scalable ? 1 : 0; }

} // extern "C"
