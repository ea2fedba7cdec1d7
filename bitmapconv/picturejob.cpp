#include "bitmapconv/picturejob.h"

#include "bitmapconv/arraytext.h"
#include "common/messages.h"
#include "common/textchars.h"
#include "common/textcodec.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

namespace korvex {
namespace {

// The lines that tell why a picture was refused: its status message and,
// when there is one, the reason (not the system's reason for a file that
// could not be read, which the caller words with the file's name).
std::vector<std::string> refusalLines(const LoadResult& load)
{
    std::vector<std::string> lines{utf16ToUtf8(load.message())};
    if (load.failure.ioReason.empty() && !load.failure.reason.empty())
        lines.push_back(load.failure.reason);
    return lines;
}

// Whether a load gives one array per frame.
bool isAnimation(const LoadResult& load) { return load.frameCount > 1 && !load.frames.empty(); }

// The key under which the dialect's compiler knows an array's name.
std::u16string nameKey(std::u16string name, Dialect dialect)
{
    if (traitsOf(dialect).namesIgnoreCase)
        for (char16_t& c : name)
            c = asciiLower(c);
    return name;
}

// The frames of an animation, one array each, named after the picture and
// the frame's number, each under a comment line with the frame's delay; an
// empty line between two arrays.
void convertFrames(LoadResult& load, std::u16string_view name, const PictureSettings& settings, ByteBuffer& bytes,
                   PictureJob& job)
{
    const std::u16string comment(commentPrefix(settings.dialect));
    std::size_t total = 0;
    LineList frameText;
    for (LoadedFrame& frame : load.frames) {
        if (settings.invert)
            frame.picture.invert();
        const std::u16string number = fromAscii(std::to_string(frame.number));
        const std::optional<std::size_t> size = convertPicture(frame.picture, settings.kind, name, settings.dialect,
                                                               settings.form, bytes, frameText, u"_" + number,
                                                               &job.arrayNames.emplace_back());
        if (!size) // an icon is never packed
            return;
        total += *size;
        job.size = total;
        if (!job.text.empty())
            job.text.append(u"");
        job.text.append(comment + u" frame " + number + u": delay " + fromAscii(std::to_string(frame.delayMs)) +
                        u" ms");
        for (const std::u16string& line : frameText.lines())
            job.text.append(line);
    }
    job.converted = true;
    job.done = "Converted " + std::to_string(load.frames.size()) + " frames to " +
               utf16ToUtf8(traitsOf(settings.dialect).tag) + " arrays of " + std::to_string(total) + " bytes in all";
}

} // namespace

std::string greyNoteText(const GreyNote& note, NoteReader reader)
{
    // The count of levels is left out: averaged and weighted luminances make
    // thousands of an 8-bit photo, a number that tells a user nothing.
    const std::string found = std::to_string(note.inkPercent)
        + " % of the picture is ink: it has many shades of grey, and only pure white becomes background";
    switch (reader) {
    case NoteReader::CommandLine:
        return "note: " + found + "; try --threshold 128, or --dither floyd-steinberg or atkinson";
    case NoteReader::Page:
        return "Note: " + found + ". Move the Threshold slider, or choose dots under \"Grey becomes\".";
    case NoteReader::Window:
        return "Note: " + found + ". korvex-convert bitmap --threshold or --dither, or the page in the browser, "
               "makes a drawing of a photo.";
    }
    return found;
}

PictureJob convertLoadedPicture(LoadResult& load, std::u16string_view name, const PictureSettings& settings,
                                ByteBuffer& bytes)
{
    PictureJob job;
    if (!load.accepted()) {
        job.messages = refusalLines(load);
        return job;
    }
    job.messages.push_back(utf16ToUtf8(loadLine(name, load.picture.width(), load.picture.height())));
    if (load.greyNote)
        job.messages.push_back(greyNoteText(*load.greyNote, NoteReader::CommandLine));
    const bool animated = isAnimation(load);
    if (settings.invert && !animated)
        load.picture.invert();
    try {
        if (animated) {
            convertFrames(load, name, settings, bytes, job);
            return job;
        }
        const std::optional<std::size_t> size =
            convertPicture(load.picture, settings.kind, name, settings.dialect, settings.form, bytes, job.text, {},
                           &job.arrayNames.emplace_back());
        if (!size) // an icon is never packed
            return job;
        job.converted = true;
        job.size = *size;
        job.done = utf16ToUtf8(conversionMessage(settings.dialect, *size, false));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        job.messages.push_back(utf16ToUtf8(kApplicationErrorText));
        job.converted = false;
        job.text.clear();
    }
    return job;
}

std::vector<ConvertedPicture> convertedPictures(const LoadResult& load)
{
    std::vector<ConvertedPicture> pictures;
    if (!isAnimation(load)) {
        pictures.push_back({&load.picture, 0});
        return pictures;
    }
    for (const LoadedFrame& frame : load.frames)
        pictures.push_back({&frame.picture, frame.delayMs});
    return pictures;
}

std::vector<std::string> PictureSet::add(PictureJob& job, std::string_view label)
{
    ++count_;
    std::vector<std::string> lines;
    if (job.converted) {
        size_ += job.size;
        for (const std::u16string& name : job.arrayNames) {
            const auto [at, added] = namedBy_.emplace(nameKey(name, dialect_), label);
            if (added)
                continue;
            job.converted = false;
            std::string& line = lines.emplace_back("the array name ");
            line += utf16ToUtf8(name);
            line += " is already the name of an array of ";
            line += at->second;
            if (traitsOf(dialect_).namesIgnoreCase) {
                line += " (";
                line += traitsOf(dialect_).name;
                line += " takes no account of case)";
            }
        }
    }
    if (!job.converted) {
        converted_ = false;
        lines.emplace_back("nothing was written");
    }
    return lines;
}

std::string PictureSet::done() const
{
    return "Converted " + std::to_string(count_) + " pictures to " + utf16ToUtf8(traitsOf(dialect_).tag)
        + " arrays of " + std::to_string(size_) + " bytes in all";
}

void writeSetPart(const PictureJob& job, std::size_t place, const PieceSink& put)
{
    if (place > 0) // an empty line between two pictures
        put(std::string_view("\r\n"));
    job.text.encodeInPieces(FinalBreak::Always, put);
}

} // namespace korvex
