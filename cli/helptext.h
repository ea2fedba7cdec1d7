#pragma once
// Pieces of the help texts that are made rather than written: paragraphs
// wrapped to the terminal's customary width, and the dialects of --dialect
// as the table of common/dialect.h lists them.

#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

// Help lines are at most this long.
inline constexpr std::size_t kHelpWidth = 80;

// text (words separated by single spaces) as lines of at most kHelpWidth
// characters, broken at spaces: the first line begins with lead, every
// further line with indent; each line ends with "\n". A word longer than a
// line stands alone on its line.
std::string wrapped(std::string_view text, std::string_view lead = {}, std::string_view indent = {});

// items as prose: "a", "a or b", "a, b or c".
std::string proseList(const std::vector<std::string>& items);

// The values of --dialect in a synopsis: "pascal|basic|c".
std::string dialectChoices();

// The values of --dialect in prose, the default marked: "pascal (default), basic or c".
std::string dialectValues();

// The dialects' names in prose: "mikroPascal, mikroBasic or mikroC".
std::string dialectNames();

// How the dialect follows --output's extension without --dialect, in prose:
// "without --dialect, --output's extension chooses (any case): .mpas or .pas
// pascal, ...; a --dialect that contradicts it is warned about".
std::string dialectFromExtension();

// The value of --dialect that gives the default dialect: "pascal".
std::string_view defaultDialectValue();

} // namespace korvex::cli
