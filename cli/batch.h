#pragma once
// What the subcommands share: usage errors, where the output goes, and how
// messages reach standard error.

#include "common/codepage.h"
#include "common/dialect.h"
#include "common/fileio.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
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

// --output FILE or --output-dir DIR; neither (or "--output -") means
// standard output. With quiet, the messages of a file converted without
// fault are left out.
struct OutputChoice {
    std::optional<std::filesystem::path> file;
    std::optional<std::filesystem::path> dir;
    bool standardOutputNamed = false; // "--output -"
    bool quiet = false;
    // Several FILEs may go one after another to standard output (show draws
    // them so); otherwise they need an --output-dir.
    bool severalToStandardOutput = false;
    // Several FILEs may also go together into one text, to --output FILE or
    // standard output (the bitmap command's sets of pictures).
    bool severalIntoOne = false;
};

// Takes --output / --output-dir (with their value, as "--output X" or
// "--output=X") or --quiet at args[i]; advances i past what it took. False
// when args[i] is none of them.
bool takeOutputOption(const std::vector<std::string>& args, std::size_t& i, OutputChoice& choice);

// The value of an option at args[i] ("--name X" or "--name=X"), advancing i;
// nothing when args[i] is not that option. A missing value is a usage error.
std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name);

// Reads a command's arguments from the left: an operand (a FILE, "-", or any
// argument after "--", which itself ends the options) is added to operands;
// at an option, takeOption takes it and its value, advancing i past them, or
// gives false for an option the command does not have, which is a usage error
// that names the option and the command. On Windows the operands' wildcards
// are expanded (cli/wildcards.h); option values never are.
void readArguments(const std::vector<std::string>& args, std::string_view command,
                   std::vector<std::string>& operands, const std::function<bool(std::size_t& i)>& takeOption);

// The value of --dialect: a dialect's optionName.
Dialect parseDialect(const std::string& text);

// The value of --code-page: a page's name (codepage.h).
CodePage parseCodePage(const std::string& text);

// The dialect of a command that writes one: --dialect when given, else the
// one of --output's extension (dialectOfFileName), else the default. note is
// the line that says why when the extension chose another than the default, or the warning when
// --dialect contradicts the extension; empty otherwise.
struct DialectChoice {
    Dialect dialect = kDefaultDialect;
    std::string note;
    bool warning = false;
};
DialectChoice chooseDialect(std::optional<Dialect> given, const OutputChoice& output);

// One file of the call: as given, as a path, and the name of its output in
// an --output-dir folder. "-" is standard input.
struct InputFile {
    std::string argument;
    std::filesystem::path path;
    std::filesystem::path outputName;

    bool standardInput() const { return argument == "-"; }
    // How messages name it: "standard input" for "-", else its path.
    std::string display() const;
};

// The name that standard input has where a file has its name (the array
// name of a picture, the output's name in a folder) unless --name gives one.
inline constexpr std::string_view kStandardInputName = "stdin";

// Reads the input into bytes when it is a stream: standard input, a pipe, a
// FIFO or a device named by its path, at most kStreamReadLimit bytes. Gives
// false in isStream for a file that is read as a file (and reads nothing).
IoResult readStreamInput(const InputFile& file, std::string& bytes, bool& isStream);

// The output name a command gives the output of an input path.
using OutputNamer = std::function<std::filesystem::path(const std::filesystem::path& input)>;

// The files of a call, checked against the output choice (at least one
// file; several files need --output-dir; --output and --output-dir exclude
// each other; --output names a file, not an empty text; --output-dir names a
// folder that exists; each fault a usage error, found before any file is
// touched) and, into a folder, for clashes: when two inputs would write the
// same output file (the same name, letters folded where the file system folds
// them), a usage error names the inputs and the output, and nothing is
// written. Standard input ("-") may be given once; outputNameOf gets
// kStandardInputName for it.
std::vector<InputFile> planFiles(const std::vector<std::string>& files, const OutputChoice& choice,
                                 const OutputNamer& outputNameOf);

// The messages of one file, as they are printed on standard error: each
// carriage return in a message starts a new line and, with several files,
// every line is prefixed by the file's name. A file that is refused has its
// name on every line even when it is the only one (OutputQueue::fail). A
// warning is a message that --quiet keeps.
class FileMessages {
public:
    FileMessages(std::string_view fileLabel, bool withLabel) : label_(fileLabel), withLabel_(withLabel) {}
    void add(std::string_view message);
    void add(std::u16string_view message);
    void addWarning(std::string_view message);
    // From now on, and for what was added before, every line names the file.
    void nameTheFile() { withLabel_ = true; }
    std::string text() const;
    // The warnings alone, what --quiet prints of a file done without fault.
    std::string warnings() const;

private:
    struct Message {
        std::string text;
        bool warning;
    };
    std::string lines(std::string_view message) const;

    std::string label_;
    bool withLabel_;
    std::vector<Message> messages_;
};

// Adds the dialect choice's note: a warning, or a line that --quiet leaves out.
void addDialectNote(FileMessages& messages, const DialectChoice& choice);

// Makes a file's output, handing it to the sink piece by piece.
using Producer = std::function<void(const PieceSink&)>;

// Sends each file's output where the choice says (standard output, the file
// given, or the folder given under the output's name) and prints each file's
// messages, in the order of the files. Into a folder, the outputs of up to
// kFilesPerFlush files are written together, with one flush to the disk for
// all of them; their messages wait until then, so that no file is reported
// converted before its output is in place.
class OutputQueue {
public:
    static constexpr std::size_t kFilesPerFlush = 250;

    // inputs are every file of the call: no output is ever written over one
    // of them.
    OutputQueue(const OutputChoice& choice, const std::vector<InputFile>& inputs);
    // A file that ends without output.
    void fail(FileMessages messages);
    // A file's output. Once it is in place, done (unless empty) is added to the messages
    // (with --quiet only the warnings are printed); otherwise "cannot write <where>: <the system's reason>". An output that
    // would be one of the inputs (the same file, links followed) is refused
    // before anything is written, naming both.
    void send(FileMessages messages, const std::filesystem::path& outputName, const Producer& produce,
              std::string done);
    // Converts one file through convert, which ends with send() or fail().
    // Running out of memory in it is that file's failure, "not enough memory
    // to convert FILE"; the other files go on.
    void convert(const InputFile& file, bool withLabel, const std::function<void()>& convert);
    // Writes what waits and prints the messages still held. True when every
    // file so far was sent and its output is in place.
    bool finish();

private:
    struct Waiting {
        FileMessages messages;
        std::string done;
        std::string where;
        bool hasOutput;
    };
    void flush();
    // The input (as given) that target is, if any.
    const std::string* inputAt(const std::filesystem::path& target) const;

    OutputChoice choice_;
    std::unordered_map<std::string, std::string> inputsByIdentity_;
    AtomicWriteBatch batch_;
    std::vector<Waiting> waiting_;
    bool allWritten_ = true;
};

// A path given on the command line.
std::filesystem::path pathFromArgument(const std::string& argument);

} // namespace korvex::cli
