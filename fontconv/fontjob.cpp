/*
 * Runs one font source from recognition to conversion and gathers the UTF-8 lines to print about
 * it in a FontJob. recognizeFont fills the FontTableInfo that chooseFontOffset, recordWarnings and
 * convertFont then read, so it must run first. A refused source returns at once, with its status
 * and reason as both recognitionStatus and messages.
 */
#include "fontconv/fontjob.h"

#include "fontconv/fontconversion.h"
#include "fontconv/fontoffset.h"
#include "fontconv/fontrecognition.h"
#include "common/textcodec.h"

#include <string>
#include <string_view>

namespace korvex {
namespace {

// A status text's lines: a lone CR starts the next one.
std::vector<std::string> linesOf(std::u16string_view status)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= keeps a last piece after the final CR, so "a\rb" gives "a" and "b", "a\r" gives "a"
    // and an empty line, and an empty status gives one empty line.
    while (start <= status.size()) {
        std::size_t end = status.find(u'\r', start);
        if (end == std::u16string_view::npos)
            end = status.size();
        lines.push_back(utf16ToUtf8(status.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

} // namespace

FontJob convertFontSource(LineList& lines, std::optional<int> fontOffset)
{
    FontJob job;
    FontTableInfo info;
    const RecognitionResult recognition = recognizeFont(lines, info);
    job.recognitionStatus = linesOf(recognition.status);
    if (recognition.outcome != RecognitionOutcome::Recognised) {
        if (!recognition.reason.empty())
            job.recognitionStatus.push_back(recognition.reason);
        job.messages = job.recognitionStatus;
        return job;
    }
    int offset = fontOffset.value_or(kDefaultFontOffset);
    // Only an omitted offset is chosen from the source; an offset passed in gets no note.
    if (!fontOffset) {
        OffsetChoice choice = chooseFontOffset(lines, info);
        offset = choice.offset;
        if (!choice.note.empty())
            job.notes.push_back(std::move(choice.note));
    }
    for (std::string& warning : recordWarnings(lines, info))
        job.notes.push_back(std::move(warning));
    const ConversionResult conversion = convertFont(lines, info, offset);
    const std::u16string status = conversion.statusText(StatusAudience::CommandLine);
    if (conversion.outcome != ConversionOutcome::Converted) {
        job.messages = linesOf(status);
        if (!conversion.reason.empty())
            job.messages.push_back(conversion.reason);
        return job;
    }
    job.converted = true;
    job.done = utf16ToUtf8(status);
    return job;
}

} // namespace korvex
