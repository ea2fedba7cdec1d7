#include "cli/commandrun.h"

#include "cli/batch.h"
#include "cli/interrupts.h"

#include <cstdio>
#include <new>

namespace korvex::cli {
namespace {

// "--help" or "-h" among a command's options (before "--") asks for its usage.
bool asksForHelp(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i)
        if (isHelp(args[i]))
            return true;
    return false;
}

} // namespace

int usageError(const std::string& message)
{
    std::fprintf(stderr, "korvex-convert: %s\nTry 'korvex-convert --help'.\n", message.c_str());
    return kExitUsage;
}

int printToStandardOutput(std::string_view text) { return writeToStream(stdout, text) ? kExitOk : kExitFailed; }

bool isHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

int runCommand(const Command& command, const std::vector<std::string>& args)
{
    if (asksForHelp(args))
        return printToStandardOutput(command.usage());
    removeTemporaryFilesOnInterrupt();
    try {
        return command.run(args);
    } catch (const UsageError& e) {
        return usageError(e.what());
    } catch (const std::bad_alloc&) {
        // Outside any one file's conversion (the command line itself).
        std::fputs("korvex-convert: not enough memory\n", stderr);
        return kExitFailed;
    }
}

} // namespace korvex::cli
