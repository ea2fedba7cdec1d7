#pragma once
// One picture's whole way through korvex-convert bitmap once its bytes are
// loaded: the refusal or the load line, the inversion, the conversion and the
// line that follows the written text. The command line and the page in the
// browser both run it, so that both print the same lines and write the same
// bytes.

#include "bitmapconv/greyreduction.h"
#include "bitmapconv/loadkind.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/pictureload.h"
#include "common/dialect.h"
#include "common/filebase.h"
#include "common/linelist.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

struct PictureSettings {
    LoadKind kind = LoadKind::Screen;
    ArrayForm form = ArrayForm::Normal;
    bool invert = false;
    Dialect dialect = kDefaultDialect;
    GreyReduction reduction; // the pure-white rule unless a threshold or dither is chosen
};

struct PictureJob {
    bool converted = false;
        // The lines to print before the text is written, UTF-8, one line each: the
    // refusal and its reason, or the load line and the grey note, if any.
    std::vector<std::string> messages;
    LineList text;     // the array text, once converted: one array, or one for each frame
    std::vector<std::u16string> arrayNames; // the arrays' names in the text, in order
    std::string done;  // the line to print once the text is in place
    std::size_t size = 0; // the bytes of its arrays together
};

// Who shows the note on a photo that became almost all ink (greyreduction.h),
// each pointing to its own way to a threshold or a dither.
enum class NoteReader : std::uint8_t {
    CommandLine, // a message line of korvex-convert bitmap
    Page,        // the page's status
    Window,      // Picto2Hex, which has neither: it points to the other two
};

// The note in one line, UTF-8.
std::string greyNoteText(const GreyNote& note, NoteReader reader);

// Converts a loaded picture (accepted or not) named name (no folder) with
// settings; the picture is inverted in place when asked. A failure of the
// conversion itself gives "Application error!"; running out of memory
// throws std::bad_alloc.
PictureJob convertLoadedPicture(LoadResult& load, std::u16string_view name, const PictureSettings& settings,
                                ByteBuffer& bytes);

// The pictures of a converted load's arrays, in the order of its text: each
// frame of an animation, or the one picture, with its delay (0 for a still
// picture). They point into load.
struct ConvertedPicture {
    const OneBitPicture* picture = nullptr;
    std::uint32_t delayMs = 0;
};
std::vector<ConvertedPicture> convertedPictures(const LoadResult& load);

// Several pictures into one text (korvex-convert bitmap with several FILEs,
// the page with several files): each picture's arrays in the order given, an
// empty line between two pictures. All or nothing: the text is made only
// when every picture is converted and no two of its arrays have one name as
// the dialect's compiler compares names.
class PictureSet {
public:
    explicit PictureSet(Dialect dialect) : dialect_(dialect) {}

    // Takes the next picture's job, its file named by label in the messages.
    // Returns the lines that follow the job's own messages: each of its array
    // names that an earlier picture already has, then, for a picture that is
    // not converted, "nothing was written". A job whose names clash is no
    // longer converted.
    std::vector<std::string> add(PictureJob& job, std::string_view label);
    // Whether every picture added is converted: the text may be written.
    bool converted() const { return converted_; }
    // The line to print once the text is in place.
    std::string done() const;

private:
    Dialect dialect_;
    std::map<std::u16string, std::string> namedBy_; // each name's key and the file that has it
    std::size_t count_ = 0;
    std::size_t size_ = 0; // the bytes of the arrays
    bool converted_ = true;
};

// The text of the picture at place (from 0) among several converted ones,
// piece by piece: the pictures' texts written in their order make the one
// text.
void writeSetPart(const PictureJob& job, std::size_t place, const PieceSink& put);

} // namespace korvex
