#pragma once
// korvex-convert as a library: the table of subcommands and the whole
// command line, so that the program's main() and the tests run the same code.
//
// A subcommand is one row of the table in commandline.cpp: its name, its
// summary for the overview, its usage text and the function that runs it.
// The overview ("korvex-convert --help") is made from the table: each
// command's synopsis (the first paragraph of its usage) and its summary. What every
// command's writing shares (usage checks, name clashes, inputs never written
// over, batches written atomically, running out of memory, interrupts) is in
// batch.h and interrupts.h.

#include <span>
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

// Every subcommand, in the order the overview lists them.
std::span<const Command> commands();

// Runs the command line (the arguments after the program's name) and gives
// the exit status: 0 all done, 1 a file failed, 2 a wrong command line.
int runCommandLine(const std::vector<std::string>& args);

// Runs one command with the arguments after its name: its usage for -h or
// --help, else the command itself, with the interrupt clean-up set and a
// usage error printed with its one-line hint.
int runCommand(const Command& command, const std::vector<std::string>& args);

} // namespace korvex::cli
