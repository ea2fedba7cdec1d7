// korvex-convert typeface runs in a program of its own, korvex-convert-typeface,
// so that FreeType and the libraries it brings are loaded only when a font is
// made: every other command starts without them (a third of the start-up time
// of a one-picture call). The helper lies beside korvex-convert in a build
// folder and in the installed libexec folder (KORVEX_HELPER_DIR, relative to
// the folder of korvex-convert) once installed.

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/windowsarguments.h"

#include "common/fileio.h"
#include "common/textcodec.h"
#ifdef _WIN32
#include "common/windowsapi.h"
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#ifndef KORVEX_HELPER_DIR
#define KORVEX_HELPER_DIR "."
#endif
#ifndef KORVEX_HAS_TYPEFACE
#define KORVEX_HAS_TYPEFACE 1
#endif

namespace korvex::cli {
namespace {

constexpr const char* kHelperName = "korvex-convert-typeface";

// The running program's own file; empty when the system cannot tell.
std::filesystem::path runningProgram()
{
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    if (length == 0 || length == std::size(buffer))
        return {};
    return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
#endif
}

// Where the helper is: beside the program (a build folder) or in the
// installed helper folder; just its name, to be found on the PATH, when neither
// holds it.
std::filesystem::path helperProgram()
{
    std::string name = kHelperName;
#ifdef _WIN32
    name += ".exe";
#endif
    const std::filesystem::path program = runningProgram();
    if (!program.empty()) {
        const std::filesystem::path folder = program.parent_path();
        for (const std::filesystem::path& candidate :
             {folder / name, (folder / KORVEX_HELPER_DIR / name).lexically_normal()}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error))
                return candidate;
        }
    }
    return name;
}

} // namespace

int runTypefaceProgram(const std::vector<std::string>& args)
{
#if !KORVEX_HAS_TYPEFACE
    // Built without FreeType (KORVEX_BUILD_TYPEFACE off): say so rather than
    // fail to find the helper.
    (void)args;
    std::fputs("korvex-convert: typeface is not part of this build of korvex-convert (it was built without\n"
               "FreeType)\n",
               stderr);
    return kExitFailed;
#else
    const std::filesystem::path helper = helperProgram();
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef _WIN32
    // The helper gets one command line, which its runtime splits again: each
    // argument is quoted for that split ("C:\My Fonts\a.ttf" stays one), and
    // passed in UTF-16 so that names outside the ANSI code page survive.
    std::vector<std::wstring> quoted;
    quoted.reserve(args.size() + 1);
    const auto addQuoted = [&quoted](const std::string& argument) {
        const std::u16string text = utf8ToUtf16(quoteWindowsArgument(argument));
        quoted.emplace_back(text.begin(), text.end());
    };
    addQuoted(displayPath(helper));
    for (const std::string& arg : args)
        addQuoted(arg);
    std::vector<const wchar_t*> argv;
    argv.reserve(quoted.size() + 1);
    for (const std::wstring& argument : quoted)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const intptr_t status = helper.has_parent_path() ? _wspawnv(_P_WAIT, helper.c_str(), argv.data())
                                                     : _wspawnvp(_P_WAIT, helper.c_str(), argv.data());
    if (status != -1)
        return static_cast<int>(status);
#else
    const std::string helperText = helper.string();
    std::vector<const char*> argv;
    argv.push_back(helperText.c_str());
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    // The helper takes this process's place: its messages, output, exit status
    // and signals are the command's own.
    if (helper.has_parent_path())
        execv(helperText.c_str(), const_cast<char* const*>(argv.data()));
    else
        execvp(helperText.c_str(), const_cast<char* const*>(argv.data()));
#endif
    const std::string reason = std::strerror(errno);
    std::fprintf(stderr, "korvex-convert: cannot start %s: %s\n", displayPath(helper).c_str(), reason.c_str());
    return kExitFailed;
#endif
}

} // namespace korvex::cli
