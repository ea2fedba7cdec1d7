#include "bitmapconv/picturejob.h"

#include "bitmapconv/arraytext.h"
#include "common/messages.h"
#include "common/textcodec.h"

#include <exception>
#include <new>
#include <optional>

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
    if (settings.invert)
        load.picture.invert();
    std::optional<std::size_t> size;
    try {
        size = convertPicture(load.picture, settings.kind, name, settings.dialect, settings.form, bytes, job.text);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        job.messages.push_back(utf16ToUtf8(kApplicationErrorText));
        return job;
    }
    if (!size) // an icon is never packed
        return job;
    job.converted = true;
    job.done = utf16ToUtf8(conversionMessage(settings.dialect, *size, false));
    return job;
}

} // namespace korvex
