#include "batch.h"

#include "textcodec.h"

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

IoResult deliver(const OutputChoice& choice, const fs::path& outputName, std::string_view bytes)
{
    if (choice.file)
        return writeFileAtomically(*choice.file, bytes);
    if (choice.dir)
        return writeFileAtomically(*choice.dir / outputName, bytes);
    return writeToStream(stdout, bytes);
}

void report(std::string_view fileLabel, bool withLabel, std::string_view message)
{
    std::string out;
    std::size_t start = 0;
    while (start <= message.size()) {
        std::size_t end = message.find('\r', start);
        if (end == std::string_view::npos)
            end = message.size();
        if (withLabel)
            out.append(fileLabel).append(": ");
        out.append(message.substr(start, end - start)).push_back('\n');
        start = end + 1;
    }
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

void report(std::string_view fileLabel, bool withLabel, std::u16string_view message)
{
    report(fileLabel, withLabel, std::string_view(utf16ToUtf8(message)));
}

fs::path pathFromArgument(const std::string& argument)
{
    return fs::path(std::u8string(argument.begin(), argument.end()));
}

} // namespace korvex::cli
