#pragma once
// Small tests and conversions of UTF-16 characters that the cores share:
// ASCII letter case, surrogate pairs, digits, and the identifier made of a
// name. The fixed texts of the font tool and the settings file are ASCII, so
// only ASCII letters fold; every other character compares as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvex {

// ---- ASCII letter case ----

constexpr char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }
constexpr char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c; }

// Where what first stands in text, ASCII case aside; npos when nowhere.
constexpr std::size_t findIgnoringAsciiCase(std::u16string_view text, std::u16string_view what)
{
    for (std::size_t i = 0; what.size() <= text.size() && i <= text.size() - what.size(); ++i) {
        std::size_t k = 0;
        while (k < what.size() && asciiLower(text[i + k]) == asciiLower(what[k]))
            ++k;
        if (k == what.size())
            return i;
    }
    return std::u16string_view::npos;
}

constexpr bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// ---- Surrogates: a character outside the basic plane takes two code units ----

constexpr bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True when text[i] and text[i + 1] are one character, a surrogate pair.
constexpr bool startsSurrogatePair(std::u16string_view text, std::size_t i)
{
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]);
}

// ---- Digits ----

constexpr bool isDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of a decimal or hexadecimal digit (either case); -1 for any other character.
constexpr int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The upper-case hexadecimal digit of a value from 0 to 15.
constexpr char16_t upperHexDigit(unsigned value) { return u"0123456789ABCDEF"[value & 0x0F]; }

// A whole number in decimal digits, "-" in front when negative.
std::u16string decimalText(std::int64_t value);

// A value in upper-case hexadecimal digits, at least minDigits of them
// (zeros in front). A negative value is written as its 64-bit pattern.
std::u16string upperHexText(std::int64_t value, std::size_t minDigits);

// ---- Identifiers ----

// ASCII letters, digits and "_": what every compiler takes in a name.
constexpr bool isIdentifierCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDecimalDigit(c) || c == u'_';
}

// The name as an identifier that every dialect takes (ASCII letters, digits
// and "_", not beginning with a digit), character by character:
// - an ASCII letter, digit or "_" stays;
// - any other ASCII character becomes "_";
// - a Latin letter with marks loses them, as kLatinLetters gives it ("é" "e",
//   "ř" "r", "ß" "ss", "æ" "ae", "ł" "l");
// - a Cyrillic letter becomes the Latin letters of its kCyrillicLetters row
//   ("ж" "zh", "й" "j"; "ъ" and "ь" nothing), a capital's first one capital;
// - any other character is "u" and its code in upper-case hexadecimal, at
//   least four digits ("中" "u4E2D"; a surrogate pair is one character).
// A name that begins with a digit gets "_" in front; a name that gives no
// character at all gives "_". An empty name stays empty.
// "my logo.bmp" gives "my_logo_bmp", "2-arrows" "_2_arrows", "фото.bmp"
// "foto_bmp".
std::u16string identifierFrom(std::u16string_view name);

} // namespace korvex
