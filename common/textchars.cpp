#include "common/textchars.h"

#include <string>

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

std::u16string identifierFrom(std::u16string_view name)
{
    std::u16string out;
    out.reserve(name.size() + 1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (isIdentifierCharacter(name[i])) {
            out += name[i];
            continue;
        }
        if (startsSurrogatePair(name, i))
            ++i;
        out += u'_';
    }
    if (!out.empty() && isDecimalDigit(out.front()))
        out.insert(out.begin(), u'_');
    return out;
}

} // namespace korvex
