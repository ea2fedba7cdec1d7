#pragma once
// The subcommands of korvex-convert. Each run function takes the arguments
// after its own name and gives the process's exit status; each usage text is
// what "korvex-convert NAME --help" prints. commandline.cpp lists them.

#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

int runFontCommand(const std::vector<std::string>& args);
std::string_view fontUsage();

int runBitmapCommand(const std::vector<std::string>& args);
std::string_view bitmapUsage();

int runShowCommand(const std::vector<std::string>& args);
std::string_view showUsage();

int runTypefaceCommand(const std::vector<std::string>& args);
std::string_view typefaceUsage();
// Runs the typeface command in its own program, korvex-convert-typeface.
int runTypefaceProgram(const std::vector<std::string>& args);

} // namespace korvex::cli
