#pragma once
// What the subcommands share: usage errors, where the output goes, and how
// messages reach standard error.

#include "fileio.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // a file could not be read, recognised, converted or written
constexpr int kExitUsage = 2;

// A wrong command line; main prints the message with a one-line hint.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --output FILE or --output-dir DIR; neither means standard output.
struct OutputChoice {
    std::optional<std::filesystem::path> file;
    std::optional<std::filesystem::path> dir;
};

// Takes --output / --output-dir (with their value, as "--output X" or
// "--output=X") at args[i]; advances i past what it took. False when args[i]
// is neither.
bool takeOutputOption(const std::vector<std::string>& args, std::size_t& i, OutputChoice& choice);

// The value of an option at args[i] ("--name X" or "--name=X"), advancing i;
// nothing when args[i] is not that option. A missing value is a usage error.
std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name);

// Checks the files against the output choice: at least one file; several
// files need --output-dir; --output and --output-dir exclude each other.
void checkFiles(const std::vector<std::string>& files, const OutputChoice& choice);

// Sends one file's output where the choice says: standard output, the file
// given, or the folder given under outputName.
IoResult deliver(const OutputChoice& choice, const std::filesystem::path& outputName, std::string_view bytes);

// Writes a message to standard error; each carriage return in it starts a
// new line. With several files, every line is prefixed by the file's name.
void report(std::string_view fileLabel, bool withLabel, std::u16string_view message);
void report(std::string_view fileLabel, bool withLabel, std::string_view message);

// A path given on the command line.
std::filesystem::path pathFromArgument(const std::string& argument);

} // namespace korvex::cli
