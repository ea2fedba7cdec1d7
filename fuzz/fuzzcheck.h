#pragma once
// What the fuzz targets share: a check that stops the run on a broken
// promise, so that libFuzzer keeps the input, and a reader of array texts.

#include "common/dialect.h"
#include "common/linelist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::fuzz {

// Stops the run: libFuzzer reports the abort and saves the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}

inline int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1; // the writers use upper-case digits only
}

// The items of an array text as the bitmap converter writes it: four comment
// lines, an empty line, the declaration with the item count in "[N]", then
// rows of four spaces and items of hexPrefix and two digits, each followed by
// "," and the last one by the dialect's closing. Nothing when the text is not
// exactly of that form or the count in the declaration is not the number of
// items.
inline std::optional<std::vector<std::uint8_t>> arrayItems(const LineList& text, Dialect dialect)
{
    constexpr std::size_t kDeclaration = 5;
    if (text.count() < kDeclaration + 2 || !text.line(kDeclaration - 1).empty())
        return std::nullopt;
    const std::u16string& declaration = text.line(kDeclaration);
    const std::size_t open = declaration.find(u'[');
    const std::size_t close = declaration.find(u']');
    if (open == std::u16string::npos || close == std::u16string::npos || close <= open + 1 || close - open > 8)
        return std::nullopt;
    std::size_t declared = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (declaration[i] < u'0' || declaration[i] > u'9')
            return std::nullopt;
        declared = declared * 10 + static_cast<std::size_t>(declaration[i] - u'0');
    }

    const std::u16string_view prefix = hexPrefix(dialect);
    const std::u16string closing = traitsOf(dialect).closing + std::u16string(traitsOf(dialect).statementEnd);
    std::vector<std::uint8_t> items;
    for (std::size_t l = kDeclaration + 1; l < text.count(); ++l) {
        const std::u16string_view row = text.line(l);
        if (row.substr(0, 4) != u"    ")
            return std::nullopt;
        std::size_t at = 4;
        bool last = false;
        while (at < row.size()) {
            if (row.substr(at, prefix.size()) != prefix || at + prefix.size() + 2 > row.size())
                return std::nullopt;
            at += prefix.size();
            const int high = hexDigit(row[at]);
            const int low = hexDigit(row[at + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            items.push_back(static_cast<std::uint8_t>(high * 16 + low));
            at += 2;
            if (row.substr(at) == closing) {
                last = true;
                break;
            }
            if (at >= row.size() || row[at] != u',')
                return std::nullopt;
            ++at;
        }
        // Only the last row carries the closing, and only at its end.
        if (last != (l + 1 == text.count()))
            return std::nullopt;
    }
    if (items.size() != declared)
        return std::nullopt;
    return items;
}

} // namespace korvex::fuzz
