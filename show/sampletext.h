#pragma once
// A sample text drawn with a font table's glyphs on a display's screen, as
// the display would show it: from the top-left corner, each glyph at its
// width (a fixed-width font's at the table's width) with one blank column
// between two glyphs, and a line feed starting a new line one font height
// further down. The text is UTF-8; a character above 127 is looked up by its
// code in the table's code page (Windows-1252 unless the table states
// another). Characters the page cannot hold and characters the table lacks
// are left out (no column, no gap), never drawn as another character, and
// whatever runs past the screen's right or bottom edge is cut off there.

#include "bitmapconv/onebitpicture.h"
#include "common/codepage.h"
#include "fontconv/fonttablereader.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvex {

constexpr int kSampleScreenWidth = 128; // the usual display
constexpr int kSampleScreenHeight = 64;
constexpr int kSampleGlyphGap = 1; // blank columns between two glyphs
constexpr CodePage kSampleCodePage = CodePage::Windows1252; // when the table states none

struct SampleText {
    OneBitPicture screen;
    CodePage codePage = kSampleCodePage;
    // The characters of the text that the code page cannot hold, each once,
    // in the order of the text.
    std::u32string outsidePage;
    // The characters of the text that the table has no glyph for, each once,
    // in the order of the text.
    std::u32string missing;
    int drawn = 0;    // glyphs drawn, whole or cut
    int width = 0;    // columns of the text's longest line, gaps included
    int height = 0;   // rows of its lines
    bool cut = false; // a glyph reaches past the screen's edge
};

// Draws text with table's glyphs, numbered in page, on a screen of
// screenWidth x screenHeight pixels (each at least 1; throws
// std::invalid_argument otherwise).
SampleText drawSampleText(const KorvexFontTable& table, std::string_view text, int screenWidth = kSampleScreenWidth,
                          int screenHeight = kSampleScreenHeight, CodePage page = kSampleCodePage);

// The warnings about a sample (characters outside the code page, characters
// the table lacks, text cut off), one line
// each, as korvex-convert prints them and the page shows them; none when the
// whole text was drawn.
std::vector<std::string> sampleTextWarnings(const SampleText& sample);

} // namespace korvex
