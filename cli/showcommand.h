#pragma once
// korvex-convert show: draws array texts and converted font tables.

#include <string>
#include <vector>

namespace korvex::cli {

// Takes the arguments after "show"; gives the exit status. Throws UsageError
// for a wrong command line.
int runShowCommand(const std::vector<std::string>& args);

} // namespace korvex::cli
