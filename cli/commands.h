#pragma once
// The subcommands of korvex-convert. Each takes the arguments after its own
// name and gives the process's exit status.

#include <string>
#include <vector>

namespace korvex::cli {

int runFontCommand(const std::vector<std::string>& args);
int runBitmapCommand(const std::vector<std::string>& args);
int runTypefaceCommand(const std::vector<std::string>& args);

} // namespace korvex::cli
