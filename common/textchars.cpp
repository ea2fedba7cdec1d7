#include "common/textchars.h"

#include <string>
#include <string_view>

namespace korvex {

std::u16string decimalText(std::int64_t value)
{
    const std::string ascii = std::to_string(value);
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string upperHexText(std::int64_t value, std::size_t minDigits)
{
    std::u16string out;
    auto v = static_cast<std::uint64_t>(value);
    do {
        out.push_back(upperHexDigit(static_cast<unsigned>(v % 16)));
        v /= 16;
    } while (v != 0);
    if (out.size() < minDigits)
        out.append(minDigits - out.size(), u'0');
    return std::u16string(out.rbegin(), out.rend());
}

namespace {

// ---- Array names from names in other scripts ----

// The Latin letters of U+00C0 to U+017F without their marks, one character
// each: '*' where the letter is two (kLatinLigatures), '-' where the
// character is no letter (x and the division sign).
constexpr std::u16string_view kLatinLetters = u"AAAAAA*CEEEEIIII" // U+00C0
                                              u"DNOOOOO-OUUUUY**"
                                              u"aaaaaa*ceeeeiiii"
                                              u"dnooooo-ouuuuy*y"
                                              u"AaAaAaCcCcCcCcDd" // U+0100
                                              u"DdEeEeEeEeEeGgGg"
                                              u"GgGgHhHhIiIiIiIi"
                                              u"Ii**JjKkkLlLlLlL"
                                              u"lLlNnNnNnnNnOoOo"
                                              u"Oo**RrRrRrSsSsSs"
                                              u"SsTtTtTtUuUuUuUu"
                                              u"UuUuWwYyYZzZzZzs"; // to U+017F
constexpr char16_t kFirstLatinLetter = 0x00C0;
static_assert(kLatinLetters.size() == 0x0180 - kFirstLatinLetter);

struct Transliteration {
    char16_t letter;
    std::u16string_view latin;
};

// The letters that are two, and the Romanian S and T with a comma below.
constexpr Transliteration kLatinLigatures[] = {
    {u'\u00C6', u"AE"}, {u'\u00DE', u"TH"}, {u'\u00DF', u"ss"}, {u'\u00E6', u"ae"}, {u'\u00FE', u"th"},
    {u'\u0132', u"IJ"}, {u'\u0133', u"ij"}, {u'\u0152', u"OE"}, {u'\u0153', u"oe"}, {u'\u0218', u"S"},
    {u'\u0219', u"s"},  {u'\u021A', u"T"},  {u'\u021B', u"t"},
};

struct CyrillicLetter {
    char16_t small;
    char16_t capital;
    std::u16string_view latin; // of the small letter
};

// Cyrillic letters in Latin ones: GOST 7.79-2000 system B (the ASCII form
// of ISO 9) without its marks, one row a letter. docs/formats.md shows the
// same table.
constexpr CyrillicLetter kCyrillicLetters[] = {
    {u'а', u'А', u"a"},  {u'б', u'Б', u"b"},   {u'в', u'В', u"v"},  {u'г', u'Г', u"g"},  {u'д', u'Д', u"d"},
    {u'е', u'Е', u"e"},  {u'ё', u'Ё', u"yo"},  {u'ж', u'Ж', u"zh"}, {u'з', u'З', u"z"},  {u'и', u'И', u"i"},
    {u'й', u'Й', u"j"},  {u'к', u'К', u"k"},   {u'л', u'Л', u"l"},  {u'м', u'М', u"m"},  {u'н', u'Н', u"n"},
    {u'о', u'О', u"o"},  {u'п', u'П', u"p"},   {u'р', u'Р', u"r"},  {u'с', u'С', u"s"},  {u'т', u'Т', u"t"},
    {u'у', u'У', u"u"},  {u'ф', u'Ф', u"f"},   {u'х', u'Х', u"x"},  {u'ц', u'Ц', u"cz"}, {u'ч', u'Ч', u"ch"},
    {u'ш', u'Ш', u"sh"}, {u'щ', u'Щ', u"shh"}, {u'ъ', u'Ъ', u""},   {u'ы', u'Ы', u"y"},  {u'ь', u'Ь', u""},
    {u'э', u'Э', u"e"},  {u'ю', u'Ю', u"yu"},  {u'я', u'Я', u"ya"},
    // Ukrainian, Belarusian, Serbian and Macedonian letters
    {u'ґ', u'Ґ', u"g"},  {u'є', u'Є', u"ye"},  {u'і', u'І', u"i"},  {u'ї', u'Ї', u"yi"}, {u'ў', u'Ў', u"u"},
    {u'ђ', u'Ђ', u"dj"}, {u'ѓ', u'Ѓ', u"g"},   {u'ѕ', u'Ѕ', u"dz"}, {u'ј', u'Ј', u"j"},  {u'љ', u'Љ', u"lj"},
    {u'њ', u'Њ', u"nj"}, {u'ћ', u'Ћ', u"c"},   {u'ќ', u'Ќ', u"k"},  {u'џ', u'Џ', u"dh"}, {u'ѐ', u'Ѐ', u"e"},
    {u'ѝ', u'Ѝ', u"i"},
};

// Every name made of the tables is one that every dialect takes.
constexpr bool onlyAsciiLetters(std::u16string_view text)
{
    for (const char16_t c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}
constexpr bool tablesGiveAsciiLetters()
{
    for (const char16_t c : kLatinLetters)
        if (c != u'*' && c != u'-' && !onlyAsciiLetters(std::u16string_view(&c, 1)))
            return false;
    for (const Transliteration& t : kLatinLigatures)
        if (t.latin.empty() || !onlyAsciiLetters(t.latin))
            return false;
    for (const CyrillicLetter& row : kCyrillicLetters)
        if (!onlyAsciiLetters(row.latin))
            return false;
    return true;
}
static_assert(tablesGiveAsciiLetters());

// Appends the Latin letters of a non-ASCII character; false when it has none.
bool appendLatin(std::u16string& out, char32_t c)
{
    if (c >= kFirstLatinLetter && c < kFirstLatinLetter + kLatinLetters.size()) {
        const char16_t letter = kLatinLetters[c - kFirstLatinLetter];
        if (letter == u'-')
            return false;
        if (letter != u'*') {
            out += letter;
            return true;
        }
    }
    for (const Transliteration& t : kLatinLigatures)
        if (t.letter == c) {
            out += t.latin;
            return true;
        }
    for (const CyrillicLetter& row : kCyrillicLetters) {
        if (row.small == c) {
            out += row.latin;
            return true;
        }
        if (row.capital == c) {
            if (!row.latin.empty())
                out += asciiUpper(row.latin.front());
            if (row.latin.size() > 1)
                out += row.latin.substr(1);
            return true;
        }
    }
    return false;
}

} // namespace

std::u16string identifierFrom(std::u16string_view name)
{
    std::u16string out;
    out.reserve(name.size() + 1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (isIdentifierCharacter(unit)) {
            out += unit;
            continue;
        }
        if (unit < 0x80) {
            out += u'_';
            continue;
        }
        char32_t c = unit;
        if (startsSurrogatePair(name, i)) {
            c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        }
        if (!appendLatin(out, c))
            out += u'u' + upperHexText(static_cast<std::int64_t>(c), 4);
    }
    if (out.empty() && !name.empty())
        out.push_back(u'_');
    if (!out.empty() && isDecimalDigit(out.front()))
        out.insert(out.begin(), u'_');
    return out;
}

} // namespace korvex
