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
#include "common/linelist.h"

#include <cstdint>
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

} // namespace korvex
