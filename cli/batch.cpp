/*
 * Turns a subcommand's arguments into options and operands, checks the files against where the
 * output goes, and delivers each file's output and messages to their places. A command reads its
 * arguments with readArguments, using takeValue and takeOutputOption inside its own option
 * callback; planFiles then validates the operands and names each output, and an OutputQueue is
 * built from the planned inputs. Each file ends in OutputQueue::send or fail. Into a folder,
 * outputs gather in batch_ while their messages wait in waiting_, and flush writes the group and
 * prints those messages in file order; finish flushes what is left and tells whether every output
 * was written.
 */
#include "cli/batch.h"

#include "cli/helptext.h"
#include "cli/wildcards.h"

#include "common/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>

namespace korvex::cli {
namespace fs = std::filesystem;

std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name)
{
    // Only the option at args[i] is looked at, so a value that itself starts with "-" is still
    // taken after "--name X".
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size())
            throw UsageError("option " + std::string(name) + " needs a value");
        // Skips the option and its value; the value is args[i - 1] once i has moved.
        i += 2;
        return args[i - 1];
    }
    // The '=' must come right after the full name, so "--outputx" is not "--output", while
    // "--output=" gives an empty value that the caller must judge (checkFiles refuses an empty
    // --output file).
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        ++i;
        return arg.substr(name.size() + 1);
    }
    // i is left unchanged here, so the caller can try the next option name at the same place.
    return std::nullopt;
}

void readArguments(const std::vector<std::string>& args, std::string_view command,
                   std::vector<std::string>& operands, const std::function<bool(std::size_t& i)>& takeOption)
{
    // After "--" every argument is an operand, even one that starts with '-'.
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        // A lone "-" is shorter than 2, so it is an operand (standard input), not an option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            ++i;
        } else if (arg == "--") {
            optionsEnded = true;
            ++i;
        } else if (!takeOption(i)) {
            throw UsageError("unknown option '" + arg + "' for the " + std::string(command) + " command");
        }
    }
    // Only the operands are expanded, after all options are read, so option values keep any
    // wildcard characters.
    if constexpr (kExpandsWildcards)
        operands = expandWildcards(operands, listFolder);
}

Dialect parseDialect(const std::string& text)
{
    for (const DialectTraits& d : kDialects)
        if (text == d.optionName)
            return d.dialect;
    // The error lists every accepted optionName, in the order of kDialects.
    std::vector<std::string> values;
    for (const DialectTraits& d : kDialects)
        values.emplace_back(d.optionName);
    throw UsageError("--dialect takes " + proseList(values) + ", not '" + text + "'");
}

DialectChoice chooseDialect(std::optional<Dialect> given, const OutputChoice& output)
{
    DialectChoice choice;
    // Without --output FILE there is no extension to look at, so the given or default dialect
    // stands without a note.
    choice.dialect = given.value_or(kDefaultDialect);
    if (!output.file)
        return choice;
    // The filename is turned to bytes through UTF-8 so that dialectOfFileName and the messages see
    // the same text on every platform.
    const std::u8string name8 = output.file->filename().u8string();
    const std::string name(name8.begin(), name8.end());
    const std::optional<Dialect> named = dialectOfFileName(name);
    if (!named)
        return choice;
    // With no --dialect the extension decides; a note is written only when that differs from the
    // default.
    if (!given) {
        choice.dialect = *named;
        // Only a choice other than the default is news.
        if (*named != kDefaultDialect)
            choice.note = "the dialect is " + std::string(traitsOf(*named).name) + ", as the extension of " + name
            + " says (--dialect chooses another)";
    } else if (*given != *named) {
        // An explicit --dialect always wins over the extension, but a mismatch is flagged as a
        // warning so that --quiet still prints it.
        choice.note = "warning: --dialect " + std::string(traitsOf(*given).optionName) + " writes "
            + std::string(traitsOf(*given).name) + " into " + name + ", whose extension is "
            + std::string(traitsOf(*named).name) + "'s";
        choice.warning = true;
    }
    return choice;
}

CodePage parseCodePage(const std::string& text)
{
    if (const std::optional<CodePage> named = codePageNamed(text))
        return *named;
    std::vector<std::string> names;
    for (const CodePage page : kCodePages)
        names.emplace_back(codePageName(page));
    throw UsageError("--code-page takes " + proseList(names) + ", not '" + text + "'");
}

bool takeOutputOption(const std::vector<std::string>& args, std::size_t& i, OutputChoice& choice)
{
    // --quiet takes no value, so it is matched exactly and moves i by one.
    if (args[i] == "--quiet") {
        choice.quiet = true;
        ++i;
        return true;
    }
    if (auto v = takeValue(args, i, "--output")) {
        // "--output -" names standard output outright, and a later --output FILE undoes it; the
        // last of several --output options wins.
        if (*v == "-") {
            choice.standardOutputNamed = true;
            choice.file.reset();
        } else {
            choice.file = pathFromArgument(*v);
            choice.standardOutputNamed = false;
        }
        return true;
    }
    if (auto v = takeValue(args, i, "--output-dir")) {
        // Whether DIR exists is judged later, in checkFiles, not while reading.
        choice.dir = pathFromArgument(*v);
        return true;
    }
    return false;
}

namespace {

// The files against the output choice; each fault is a usage error.
void checkFiles(const std::vector<std::string>& files, const OutputChoice& choice)
{
    if (files.empty())
        throw UsageError("no FILE given");
    if ((choice.file || choice.standardOutputNamed) && choice.dir)
        throw UsageError("--output and --output-dir cannot be used together");
    // Several files are allowed without a folder only when the command joins them into one text,
    // or when it sends them one after another to standard output and no --output FILE is given.
    if (files.size() > 1 && !choice.dir && !choice.severalIntoOne && (choice.file || !choice.severalToStandardOutput))
        throw UsageError("several FILEs need --output-dir DIR");
    if (choice.file && choice.file->empty())
        throw UsageError("--output needs a file name");
    if (choice.dir) {
        if (choice.dir->empty())
            throw UsageError("--output-dir needs a folder");
        std::error_code ec;
        // The error code keeps a path that cannot be examined from throwing; its status then
        // counts as not existing.
        const auto status = fs::status(*choice.dir, ec);
        if (!fs::exists(status))
            throw UsageError("--output-dir " + displayPath(*choice.dir) + ": no such folder");
        if (!fs::is_directory(status))
            throw UsageError("--output-dir " + displayPath(*choice.dir) + ": not a folder");
    }
}

// The key under which the file system finds a name in a folder: Windows and
// macOS fold letters (ASCII letters here, which covers the usual clash).
std::string nameKey(const fs::path& name)
{
    std::string key = displayPath(name);
#if defined(_WIN32) || defined(__APPLE__)
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
#endif
    return key;
}

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

} // namespace

std::vector<InputFile> planFiles(const std::vector<std::string>& files, const OutputChoice& choice,
                                 const OutputNamer& outputNameOf)
{
    checkFiles(files, choice);
    // Checked after checkFiles, so the basic usage faults are reported first.
    if (std::count(files.begin(), files.end(), "-") > 1)
        throw UsageError("standard input (-) can be read only once");
    std::vector<InputFile> planned;
    planned.reserve(files.size());
    for (const std::string& argument : files) {
        fs::path path = pathFromArgument(argument);
        // Standard input has no file name, so the namer gets the path made of kStandardInputName
        // instead.
        fs::path outputName = outputNameOf(argument == "-" ? pathFromArgument(std::string(kStandardInputName)) : path);
        planned.push_back({argument, std::move(path), std::move(outputName)});
    }
    if (!choice.dir)
        return planned;

    // Every output name with the inputs that would write it, in the order given.
    std::map<std::string, std::vector<std::size_t>> byOutput;
    std::vector<std::string> order;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        // A key enters order when its second writer arrives, so order lists the clashing names in
        // the order their first clash appears; a name written once never enters it.
        auto& writers = byOutput[nameKey(planned[i].outputName)];
        if (writers.size() == 1)
            order.push_back(nameKey(planned[i].outputName));
        writers.push_back(i);
    }
    if (order.empty())
        return planned;
    // Only the first clash is spelt out, with all of its inputs, e.g. "'a.png', 'A.png' and
    // 'a.PNG' would all be written to ...", and any other clashes are only counted.
    const std::vector<std::size_t>& first = byOutput[order.front()];
    std::string names;
    for (std::size_t k = 0; k < first.size(); ++k) {
        if (k > 0)
            names += k + 1 == first.size() ? " and " : ", ";
        names += inQuotes(planned[first[k]].argument);
    }
    std::string message = names + (first.size() == 2 ? " would both be written to " : " would all be written to ")
        + displayPath(*choice.dir / planned[first.front()].outputName) + "; nothing was written";
    if (order.size() > 1)
        message += " (and " + std::to_string(order.size() - 1) + " more output names clash)";
    throw UsageError(message);
}

std::string FileMessages::lines(std::string_view message) const
{
    std::string text;
    std::size_t start = 0;
    // Using <= makes an empty message one empty line, and a message ending in '\r' gives a last,
    // empty line.
    while (start <= message.size()) {
        std::size_t end = message.find('\r', start);
        if (end == std::string_view::npos)
            end = message.size();
        // withLabel_ is read as each line is built, so nameTheFile also labels messages added
        // before it.
        if (withLabel_)
            text.append(label_).append(": ");
        text.append(message.substr(start, end - start)).push_back('\n');
        start = end + 1;
    }
    return text;
}

void FileMessages::add(std::string_view message) { messages_.push_back({std::string(message), false}); }

void FileMessages::addWarning(std::string_view message) { messages_.push_back({std::string(message), true}); }

std::string FileMessages::text() const
{
    std::string text;
    for (const Message& message : messages_)
        text += lines(message.text);
    return text;
}

std::string FileMessages::warnings() const
{
    std::string text;
    for (const Message& message : messages_)
        if (message.warning)
            text += lines(message.text);
    return text;
}

void addDialectNote(FileMessages& messages, const DialectChoice& choice)
{
    // A warning stays in warnings(), so --quiet keeps it; a plain note is left out under --quiet,
    // and an empty note adds nothing.
    if (choice.warning)
        messages.addWarning(choice.note);
    else if (!choice.note.empty())
        messages.add(std::string_view(choice.note));
}

void FileMessages::add(std::u16string_view message) { add(std::string_view(utf16ToUtf8(message))); }

namespace {

void print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    // Flushing after every print keeps the messages in file order even when standard error is
    // buffered.
    std::fflush(stderr);
}

// Writes to standard output piece by piece and flushes; the first failure wins.
IoResult writeToStandardOutput(const Producer& produce)
{
    IoResult result = IoResult::success();
    // produce runs to its end even after a failure; later pieces are dropped so the first
    // failure's reason is kept.
    produce([&result](std::string_view piece) {
        if (result)
            result = writeToStream(stdout, piece);
    });
    return result;
}

} // namespace

std::string InputFile::display() const { return standardInput() ? "standard input" : displayPath(path); }

IoResult readStreamInput(const InputFile& file, std::string& bytes, bool& isStream)
{
    // isStream is set before any reading, so the caller can tell a stream from a file even when
    // reading fails.
    isStream = file.standardInput() || korvex::isStream(file.path);
    if (!isStream)
        return IoResult::success();
    return file.standardInput() ? readStream(stdin, kStreamReadLimit, bytes)
                                : readStreamFile(file.path, kStreamReadLimit, bytes);
}

OutputQueue::OutputQueue(const OutputChoice& choice, const std::vector<InputFile>& inputs)
    : choice_(choice)
{
    for (const InputFile& input : inputs) {
        // Standard input redirected from a file is that file.
        auto identity = input.standardInput() ? standardInputIdentity() : fileIdentity(input.path);
        if (identity)
            inputsByIdentity_.emplace(std::move(*identity), input.standardInput() ? input.display() : input.argument);
    }
}

const std::string* OutputQueue::inputAt(const fs::path& target) const
{
    // With no inputs to guard there is no need to look the target up on disk.
    if (inputsByIdentity_.empty())
        return nullptr;
    const auto identity = fileIdentity(target);
    // A target without an identity cannot be any of the inputs, so it is not refused.
    if (!identity)
        return nullptr;
    const auto it = inputsByIdentity_.find(*identity);
    return it == inputsByIdentity_.end() ? nullptr : &it->second;
}

void OutputQueue::convert(const InputFile& file, bool withLabel, const std::function<void()>& convert)
{
    try {
        // Only std::bad_alloc is caught; any other exception leaves this function.
        convert();
    } catch (const std::bad_alloc&) {
        // What the conversion held is freed by now; the message needs little.
        FileMessages messages(file.argument, withLabel);
        messages.add(std::string_view("not enough memory to convert " + file.argument));
        fail(std::move(messages));
    }
}

void OutputQueue::fail(FileMessages messages)
{
    allWritten_ = false;
    // A refusal names its file, alone as in a batch.
    messages.nameTheFile();
    // With outputs still waiting for a flush, a refusal is queued behind them so the messages stay
    // in file order; otherwise it is printed at once.
    if (waiting_.empty())
        print(messages.text());
    else
        waiting_.push_back({std::move(messages), {}, {}, false});
}

void OutputQueue::send(FileMessages messages, const fs::path& outputName, const Producer& produce,
                       std::string done)
{
    // An empty target means standard output, which is never checked against the inputs.
    const fs::path target = choice_.dir ? *choice_.dir / outputName : choice_.file.value_or(fs::path());
    if (!target.empty()) {
        if (const std::string* input = inputAt(target)) {
            messages.add("not written: the output " + displayPath(target) + " is the input " + *input);
            fail(std::move(messages));
            return;
        }
    }
    if (choice_.dir) {
        // Into a folder: written with the others, in place at the next flush.
        batch_.add(target, produce);
        waiting_.push_back({std::move(messages), std::move(done), displayPath(target), true});
        // Every kFilesPerFlush outputs the group is written, so no more than that many wait at
        // once.
        if (batch_.size() >= kFilesPerFlush)
            flush();
        return;
    }
    const IoResult written = choice_.file ? writeFileAtomicallyInPieces(*choice_.file, produce)
                                          : writeToStandardOutput(produce);
    if (written) {
        // Under --quiet a file written without fault prints only its warnings, and done is not
        // added.
        if (choice_.quiet) {
            print(messages.warnings());
            return;
        }
        if (!done.empty())
            messages.add(std::string_view(done));
    } else {
        allWritten_ = false;
        messages.add("cannot write " + (choice_.file ? displayPath(*choice_.file) : "to standard output") + ": "
                     + written.reason);
    }
    print(messages.text());
}

void OutputQueue::flush()
{
    // results is read in order, one per Waiting entry that has output, so the entries must stay in
    // the order of their batch_.add calls.
    const std::vector<IoResult> results = batch_.commit();
    // The messages of the whole group go out at once.
    std::string text;
    std::size_t next = 0;
    for (Waiting& w : waiting_) {
        if (w.hasOutput) {
            const IoResult& written = results[next++];
            if (written && choice_.quiet) {
                text += w.messages.warnings();
                continue;
            }
            if (written) {
                if (!w.done.empty())
                    w.messages.add(std::string_view(w.done));
            } else {
                allWritten_ = false;
                w.messages.add("cannot write " + w.where + ": " + written.reason);
            }
        }
        text += w.messages.text();
    }
    // Every entry is printed once and cleared, so a later flush starts from an empty queue.
    waiting_.clear();
    print(text);
}

bool OutputQueue::finish()
{
    flush();
    // allWritten_ becomes false on any fail() or failed write, so finish tells whether every file
    // so far was written.
    return allWritten_;
}

fs::path pathFromArgument(const std::string& argument)
{
    // The argument's bytes are taken as UTF-8, through u8string, whatever the system's own
    // encoding.
    return fs::path(std::u8string(argument.begin(), argument.end()));
}

} // namespace korvex::cli
