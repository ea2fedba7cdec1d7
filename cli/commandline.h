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
// batch.h, commandrun.h and interrupts.h.

#include "cli/commandrun.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

// Every subcommand, in the order the overview lists them.
std::span<const Command> commands();

// Runs the command line (the arguments after the program's name) and gives
// the exit status: 0 all done, 1 a file failed, 2 a wrong command line.
int runCommandLine(const std::vector<std::string>& args);

} // namespace korvex::cli
