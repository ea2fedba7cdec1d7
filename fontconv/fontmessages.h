#pragma once
// Every fixed status text of the font core, in one table. A name added to
// FontMessage without its text does not compile (the switch has no default).

#include "common/messages.h"

#include <cstdint>
#include <string_view>

namespace korvex {

enum class FontMessage : std::uint8_t {
    NotAFontFile,
    WrongTableSize,
    NotEnoughLines,
    ErrorInTable,
    ApplicationError,
    ConvertedToClipboard, // the window has put the text on the clipboard
    Converted,            // the command line has written it
};

constexpr std::u16string_view fontMessage(FontMessage message)
{
    switch (message) {
    case FontMessage::NotAFontFile:
        return u"Doesn't seem to be a proper font file from GLCD Font Creator 1.1.0 - mE Edition!";
    case FontMessage::WrongTableSize:
        return u"Wrong size of font table or wrong font size!";
    case FontMessage::NotEnoughLines:
        return u"Not enough lines in font table!";
    case FontMessage::ErrorInTable:
        return u"Error found in font table!";
    case FontMessage::ApplicationError:
        return kApplicationErrorText;
    case FontMessage::ConvertedToClipboard:
        return u"Font file successfully converted and placed in Clipboard.";
    case FontMessage::Converted:
        return u"Font file successfully converted.";
    }
    return kApplicationErrorText; // not reached: every name has its case
}

} // namespace korvex
