#pragma once
// One subcommand of korvex-convert and how it runs: its help, its usage
// errors, the interrupt clean-up and running out of memory are handled here
// alike for every command, in korvex-convert and in the typeface helper
// program (typefacemain.cpp).

#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

struct Command {
    std::string_view name;
    std::string summary; // its paragraph in the overview, wrapped there
    std::string_view (*usage)();
    // Takes the arguments after the command's name; gives the exit status.
    // Throws UsageError for a wrong command line.
    int (*run)(const std::vector<std::string>& args);
};

// Runs one command with the arguments after its name: its usage for -h or
// --help, else the command itself, with the interrupt clean-up set and a
// usage error printed with its one-line hint.
int runCommand(const Command& command, const std::vector<std::string>& args);

// Prints a usage error with its hint to standard error; gives kExitUsage.
int usageError(const std::string& message);

// Writes a help text to standard output; gives the exit status.
int printToStandardOutput(std::string_view text);

// "--help" or "-h".
bool isHelp(std::string_view arg);

} // namespace korvex::cli
