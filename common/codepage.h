#pragma once
// The 8-bit code pages in which the compilers' strings are written: which
// character each code from 128 to 255 stands for. The tables are the
// system's own, so that every build (Windows, the browser) has them.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

enum class CodePage {
    Windows1252, // Western European
    Windows1250, // Central European
    Windows1251, // Cyrillic
    Latin1,      // ISO 8859-1: each code is the character of that number
    Unicode,     // each code is the code point of that number, also past 255
};

// Windows-1252, codes 128 to 255; 0 where the page assigns no character
// (129, 141, 143, 144 and 157).
inline constexpr std::array<char16_t, 128> kWindows1252Upper = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// The character (a Unicode code point) that code stands for in the page:
// codes below 128 are ASCII in every page. 0 when the page assigns none (an
// unassigned code of a Windows page, or a code past 255 in an 8-bit page).
char32_t codePageCharacter(CodePage page, std::uint32_t code);

// The code of a character in the page: ASCII as it is, any other character by
// the page's table; nothing when the page cannot hold it (a surrogate never).
std::optional<std::uint32_t> codeInPage(CodePage page, char32_t character);

// The page's name as the command line takes it: "1252", "1250", "1251",
// "latin-1", "unicode".
std::string_view codePageName(CodePage page);
std::optional<CodePage> codePageNamed(std::string_view name);

// Every page, in the order that messages and help list them.
inline constexpr std::array kCodePages{CodePage::Windows1252, CodePage::Windows1250, CodePage::Windows1251,
                                       CodePage::Latin1, CodePage::Unicode};

// Whether the character is a control code (0 to 31, 127, 128 to 159): one
// that no font draws and no message needs to name.
constexpr bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

} // namespace korvex
