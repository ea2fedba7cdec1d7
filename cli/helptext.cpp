/*
 * Builds the help-text fragments that are generated rather than written. wrapped fits a paragraph
 * into lines no longer than kHelpWidth, and proseList joins items as prose. The dialect functions
 * take their wording from kDialects, so the help follows that table.
 */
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
        // A break comes only after a line already holds a word, so the first word always joins
        // lead and an overlong word stands alone. With 76 characters on the line, a 5-letter word
        // would need 82 and starts a fresh indent line.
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

std::string dialectFromExtension()
{
    std::vector<std::string> rows;
    for (const DialectTraits& d : kDialects) {
        std::vector<std::string> extensions;
        forEachExtension(d.outputExtensions, [&](std::string_view e) { extensions.emplace_back(e); });
        rows.push_back(proseList(extensions) + " " + std::string(d.optionName));
    }
    std::string text = "without --dialect, the extension of --output FILE chooses (in any case): ";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i == 0 ? "" : ", ") + rows[i];
    return text + "; other names take " + std::string(defaultDialectValue())
        + ". A --dialect that contradicts the extension is warned about.";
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
