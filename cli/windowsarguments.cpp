#include "cli/windowsarguments.h"

#include "common/textcodec.h"

namespace korvex::cli {

std::string quoteWindowsArgument(std::string_view argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(argument);
    std::string quoted = "\"";
    // Backslashes are held back until what follows them is known.
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(2 * backslashes + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        quoted.push_back(c);
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    quoted.push_back('"');
    return quoted;
}

std::vector<std::string> utf8Arguments(int argc, const wchar_t* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // wchar_t holds UTF-16 code units on Windows; elsewhere (the tests)
        // each is taken as one unit.
        std::u16string units;
        for (const wchar_t* c = argv[i]; *c != L'\0'; ++c)
            units.push_back(static_cast<char16_t>(*c));
        arguments.push_back(utf16ToUtf8(units));
    }
    return arguments;
}

} // namespace korvex::cli
