#include "batch.h"

#include "common/textcodec.h"

#include <cstdio>

namespace korvex::cli {
namespace fs = std::filesystem;

std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name)
{
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size())
            throw UsageError("option " + std::string(name) + " needs a value");
        i += 2;
        return args[i - 1];
    }
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        ++i;
        return arg.substr(name.size() + 1);
    }
    return std::nullopt;
}

bool takeOutputOption(const std::vector<std::string>& args, std::size_t& i, OutputChoice& choice)
{
    if (auto v = takeValue(args, i, "--output")) {
        choice.file = pathFromArgument(*v);
        return true;
    }
    if (auto v = takeValue(args, i, "--output-dir")) {
        choice.dir = pathFromArgument(*v);
        return true;
    }
    return false;
}

void checkFiles(const std::vector<std::string>& files, const OutputChoice& choice)
{
    if (files.empty())
        throw UsageError("no FILE given");
    if (choice.file && choice.dir)
        throw UsageError("--output and --output-dir cannot be used together");
    if (files.size() > 1 && !choice.dir)
        throw UsageError("several FILEs need --output-dir DIR");
}

void FileMessages::add(std::string_view message)
{
    std::size_t start = 0;
    while (start <= message.size()) {
        std::size_t end = message.find('\r', start);
        if (end == std::string_view::npos)
            end = message.size();
        if (withLabel_)
            text_.append(label_).append(": ");
        text_.append(message.substr(start, end - start)).push_back('\n');
        start = end + 1;
    }
}

void FileMessages::add(std::u16string_view message) { add(std::string_view(utf16ToUtf8(message))); }

namespace {

void print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Writes to standard output piece by piece and flushes; the first failure wins.
IoResult writeToStandardOutput(const Producer& produce)
{
    IoResult result;
    produce([&result](std::string_view piece) {
        if (result)
            result = writeToStream(stdout, piece);
    });
    return result;
}

} // namespace

void OutputQueue::fail(FileMessages messages)
{
    allWritten_ = false;
    if (waiting_.empty())
        print(messages.text());
    else
        waiting_.push_back({std::move(messages), {}, {}, false});
}

void OutputQueue::send(FileMessages messages, const fs::path& outputName, const Producer& produce,
                       std::string done)
{
    if (choice_.dir) {
        // Into a folder: written with the others, in place at the next flush.
        const fs::path target = *choice_.dir / outputName;
        batch_.add(target, produce);
        waiting_.push_back({std::move(messages), std::move(done), displayPath(target), true});
        if (batch_.size() >= kFilesPerFlush)
            flush();
        return;
    }
    const IoResult written = choice_.file ? writeFileAtomicallyInPieces(*choice_.file, produce)
                                          : writeToStandardOutput(produce);
    if (written) {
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
    const std::vector<IoResult> results = batch_.commit();
    // The messages of the whole group go out at once.
    std::string text;
    std::size_t next = 0;
    for (Waiting& w : waiting_) {
        if (w.hasOutput) {
            const IoResult& written = results[next++];
            if (written) {
                w.messages.add(std::string_view(w.done));
            } else {
                allWritten_ = false;
                w.messages.add("cannot write " + w.where + ": " + written.reason);
            }
        }
        text += w.messages.text();
    }
    waiting_.clear();
    print(text);
}

bool OutputQueue::finish()
{
    flush();
    return allWritten_;
}

fs::path pathFromArgument(const std::string& argument)
{
    return fs::path(std::u8string(argument.begin(), argument.end()));
}

} // namespace korvex::cli
