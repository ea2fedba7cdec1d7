#include "cli/helptext.h"

#include "common/dialect.h"

namespace korvex::cli {

std::string wrapped(std::string_view text, std::string_view lead, std::string_view indent)
{
    std::string result;
    std::string line(lead);
    bool lineHasWord = false;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (lineHasWord && line.size() + 1 + word.size() > kHelpWidth) {
            result += line + '\n';
            line = indent;
            lineHasWord = false;
        }
        if (lineHasWord)
            line += ' ';
        line += word;
        lineHasWord = true;
    }
    return result + line + '\n';
}

std::string proseList(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

std::string dialectChoices()
{
    std::string text;
    for (const DialectTraits& d : kDialects)
        text += (text.empty() ? "" : "|") + std::string(d.optionName);
    return text;
}

std::string dialectValues()
{
    std::vector<std::string> values;
    for (const DialectTraits& d : kDialects)
        values.push_back(std::string(d.optionName) + (d.dialect == kDefaultDialect ? " (default)" : ""));
    return proseList(values);
}

std::string dialectNames()
{
    std::vector<std::string> names;
    for (const DialectTraits& d : kDialects)
        names.emplace_back(d.name);
    return proseList(names);
}

std::string_view defaultDialectValue() { return traitsOf(kDefaultDialect).optionName; }

} // namespace korvex::cli
