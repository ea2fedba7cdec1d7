#pragma once
// The dialects that the programs write and read: one row each in kDialects,
// with everything that differs between them. Every other file asks this
// table; adding a dialect is one row here (and its tests).

#include "common/textchars.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

// The value is the settings value "Compiler" and the dialect's row in kDialects.
enum class Dialect : std::uint8_t { MikroPascal = 0, MikroBasic = 1, MikroC = 2 };

struct DialectTraits {
    Dialect dialect;

    // ---- Names ----
    std::string_view optionName;      // the value of --dialect
    std::string_view name;            // in messages and help texts
    std::u16string_view menuText;     // in the Compiler menu, "&" before its shortcut
    std::u16string_view tag;          // "Converted to mP array of 8 bytes", the font window's file filter
    std::u16string_view filePatterns; // its source files in the font window's open dialog

    // ---- Source text ----
    std::u16string_view commentPrefix; // a comment runs from it to the line's end
    std::u16string_view hexPrefix;     // before an item's two hexadecimal digits
    char16_t itemMarker;               // the character of hexPrefix by which a font source's items are counted
    char16_t opening;                  // after "=" in a declaration, before the items
    char16_t closing;                  // after the last item
    std::u16string_view statementEnd;  // after the closing
    std::u16string_view nameEnd;       // what follows the array's name in a declaration
    bool typeBeforeName;               // the declaration names the item type before the array

    // ---- Declarations: NAME and SIZE stand for the array's name and its number of items ----
    std::u16string_view arrayDeclaration;  // a picture's array text
    std::u16string_view tableDeclaration;  // a converted font table; without SIZE when it gives none
    std::u16string_view sourceDeclaration; // a font source as the font tool writes it; without SIZE when it gives none

    // ---- Files and names ----
    std::string_view outputExtensions; // the extensions of its source files, lower case, a blank between two
    bool namesIgnoreCase;              // its compiler takes "Logo" and "logo" for one name

    // ---- Reading back ----
    // Text that this dialect's declarations hold between "const " and "="
    // (case aside), by which a declaration read back is told from those of
    // the other dialects with the same opening: the longest mark that the
    // declaration holds decides, and one that holds no mark is the first
    // such row's. It holds a character that no name has, so that no array's
    // name can make a mark appear.
    std::u16string_view declarationMark;
    // Its font sources declare their size as "[]": the font tool writes that
    // in no other dialect, so a font source with empty brackets is this
    // dialect's. Exactly one row has it, and its sourceDeclaration has no SIZE.
    bool sourceWithoutSize;
};

inline constexpr std::array<DialectTraits, 3> kDialects = {{
    {Dialect::MikroPascal, "pascal", "mikroPascal", u"mikro&Pascal", u"mP", u"*.mpas", //
     u"//", u"$", u'$', u'(', u')', u";", u":", false,
     u"const NAME: array [SIZE] of byte = (", u"const NAME: array[SIZE] of byte = (",
     u"const NAME : array[SIZE] of byte = (", //
     ".mpas .pas", true, u":", false},
    {Dialect::MikroBasic, "basic", "mikroBasic", u"mikro&Basic", u"mB", u"*.mbas", //
     u"'", u"$", u'$', u'(', u')', u"", u" as byte", false,
     u"const NAME as byte [SIZE] = (", u"const NAME as byte[SIZE] = (", u"const NAME as byte[SIZE] = (", //
     ".mbas", true, u" as byte", false},
    {Dialect::MikroC, "c", "mikroC", u"mikro&C", u"mC", u"*.c *.h", //
     u"//", u"0x", u'x', u'{', u'}', u";", u"[", true,
     u"const char NAME [SIZE] = {", u"const unsigned short NAME[] = {", u"const unsigned short NAME[] = {", //
     ".c .h", false, u"[", true},
}};

inline constexpr std::size_t kDialectCount = kDialects.size();

// What a new window, a new settings file and the command line start with.
inline constexpr Dialect kDefaultDialect = Dialect::MikroPascal;

constexpr std::size_t dialectIndex(Dialect dialect) { return static_cast<std::size_t>(dialect); }

constexpr const DialectTraits& traitsOf(Dialect dialect) { return kDialects[dialectIndex(dialect)]; }

// A stored value outside the table reads as the default dialect.
constexpr Dialect dialectFromStored(std::uint8_t stored)
{
    return stored < kDialectCount ? static_cast<Dialect>(stored) : kDefaultDialect;
}

constexpr std::uint8_t storedValue(Dialect dialect) { return static_cast<std::uint8_t>(dialect); }

constexpr std::u16string_view commentPrefix(Dialect dialect) { return traitsOf(dialect).commentPrefix; }

constexpr std::u16string_view hexPrefix(Dialect dialect) { return traitsOf(dialect).hexPrefix; }

// Whether a declaration form states the number of items.
constexpr bool declaresSize(std::u16string_view form) { return form.find(u"SIZE") != std::u16string_view::npos; }

// The longest hexPrefix and statementEnd of the table, for buffers of rows.
constexpr std::size_t longestHexPrefix()
{
    std::size_t longest = 0;
    for (const DialectTraits& d : kDialects)
        longest = std::max(longest, d.hexPrefix.size());
    return longest;
}

constexpr std::size_t longestStatementEnd()
{
    std::size_t longest = 0;
    for (const DialectTraits& d : kDialects)
        longest = std::max(longest, d.statementEnd.size());
    return longest;
}

// Calls visit with each extension of a row's outputExtensions.
template <typename Visit> constexpr void forEachExtension(std::string_view extensions, Visit&& visit)
{
    while (!extensions.empty()) {
        const std::size_t blank = extensions.find(' ');
        visit(extensions.substr(0, blank));
        extensions = blank == std::string_view::npos ? std::string_view() : extensions.substr(blank + 1);
    }
}

// The dialect whose outputExtensions hold the file name's extension (from its
// last "."), compared without case: "LOGO.C" is mikroC's. Nothing for
// another extension or none.
std::optional<Dialect> dialectOfFileName(std::string_view fileName);

// ---- Reading back ----

// The row (its index in kDialects) of a declaration whose text between
// "const " and "=" is body and whose items open with opening
// (declarationMark tells how); kDialectCount when no dialect opens so.
// Indices, not pointers: GCC's sanitizers make a comparison of a table
// row's address no constant expression, and the checks below need one.
constexpr std::size_t dialectRowOfDeclaration(std::u16string_view body, char16_t opening)
{
    std::size_t first = kDialectCount;
    std::size_t marked = kDialectCount;
    for (std::size_t i = 0; i < kDialectCount; ++i) {
        const DialectTraits& d = kDialects[i];
        if (d.opening != opening)
            continue;
        if (first == kDialectCount)
            first = i;
        if (findIgnoringAsciiCase(body, d.declarationMark) != std::u16string_view::npos
            && (marked == kDialectCount || d.declarationMark.size() > kDialects[marked].declarationMark.size()))
            marked = i;
    }
    return marked != kDialectCount ? marked : first;
}

// The same as the row itself; nullptr when no dialect opens so.
constexpr const DialectTraits* dialectOfDeclaration(std::u16string_view body, char16_t opening)
{
    const std::size_t row = dialectRowOfDeclaration(body, opening);
    return row == kDialectCount ? nullptr : &kDialects[row];
}

// The one dialect whose font sources declare no size (sourceWithoutSize).
constexpr Dialect sizelessSourceDialect()
{
    for (const DialectTraits& d : kDialects)
        if (d.sourceWithoutSize)
            return d.dialect;
    return kDefaultDialect; // never: a static_assert below proves there is one
}

// The declaration line of form with name and size put in.
std::u16string declarationOf(std::u16string_view form, std::u16string_view name, std::u16string_view size);

namespace dialectchecks {
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < kDialectCount; ++i)
        if (dialectIndex(kDialects[i].dialect) != i)
            return false;
    return true;
}

constexpr bool formsWellMade()
{
    for (const DialectTraits& d : kDialects) {
        for (const std::u16string_view form : {d.arrayDeclaration, d.tableDeclaration, d.sourceDeclaration})
            if (form.find(u"NAME") == std::u16string_view::npos || form.empty() || form.back() != d.opening)
                return false;
        if (!declaresSize(d.arrayDeclaration))
            return false;
        if (d.hexPrefix.find(d.itemMarker) == std::u16string_view::npos || d.commentPrefix.empty() || d.nameEnd.empty())
            return false;
    }
    return true;
}

// Each extension begins with "." and belongs to one dialect only.
constexpr bool extensionsDistinct()
{
    bool ok = true;
    for (std::size_t i = 0; i < kDialectCount; ++i)
        forEachExtension(kDialects[i].outputExtensions, [&](std::string_view extension) {
            if (extension.size() < 2 || extension.front() != '.')
                ok = false;
            for (std::size_t j = 0; j < kDialectCount; ++j)
                if (j != i)
                    forEachExtension(kDialects[j].outputExtensions, [&](std::string_view other) {
                        if (other == extension)
                            ok = false;
                    });
        });
    return ok;
}

constexpr bool isNameCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Every declaration that a row writes (its picture arrays, font tables and
// font sources) reads back as that row, whatever its name and size: a name
// cannot make a mark appear, and a mark that only another row's declaration
// holds decides.
constexpr bool declarationsReadBack()
{
    for (const DialectTraits& d : kDialects) {
        if (std::all_of(d.declarationMark.begin(), d.declarationMark.end(), isNameCharacter))
            return false;
        for (const std::u16string_view form : {d.arrayDeclaration, d.tableDeclaration, d.sourceDeclaration}) {
            const std::size_t equals = form.find(u'=');
            if (!form.starts_with(u"const ") || equals == std::u16string_view::npos)
                return false;
            if (dialectRowOfDeclaration(form.substr(6, equals - 5), form.back()) != dialectIndex(d.dialect))
                return false;
        }
    }
    return true;
}

// Exactly one row's font sources have empty brackets, and the column says
// which: with two, nothing would tell their font sources apart.
constexpr bool oneSourceWithoutSize()
{
    std::size_t rows = 0;
    for (const DialectTraits& d : kDialects) {
        if (d.sourceWithoutSize == declaresSize(d.sourceDeclaration))
            return false;
        rows += d.sourceWithoutSize ? 1 : 0;
    }
    return rows == 1;
}
} // namespace dialectchecks

static_assert(dialectchecks::rowsInOrder(), "kDialects holds the dialects in the order of their values");
static_assert(dialectchecks::formsWellMade(),
              "every declaration names the array and ends with the opening; array texts state their size; "
              "the item marker is part of the hexadecimal prefix");
static_assert(dialectchecks::extensionsDistinct(), "each output extension begins with \".\" and names one dialect");
static_assert(dialectchecks::declarationsReadBack(),
              "every declaration a dialect writes reads back as that dialect: its declarationMark, which no name can "
              "make, tells it from every other row with the same opening");
static_assert(dialectchecks::oneSourceWithoutSize(),
              "exactly one dialect writes its font sources without a size (sourceWithoutSize), and its "
              "sourceDeclaration is the one without SIZE");

} // namespace korvex
