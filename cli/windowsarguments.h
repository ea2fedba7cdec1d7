#pragma once
// A program started on Windows gets one command line, not a list of
// arguments: the spawn calls join their arguments with spaces as they are, and
// the started program's C runtime (or CommandLineToArgvW) splits the line
// again. Each argument is quoted here so that it comes back as it was given.
// The arguments a program gets arrive in UTF-16 (wmain) and are turned into
// the UTF-8 that the command line works in.

#include <string>
#include <string_view>
#include <vector>

namespace korvex::cli {

// The argument as it is written in a Windows command line. An argument that
// is not empty and holds no space, tab or double quote stays as it is.
// Otherwise it is put in double quotes; inside them a double quote becomes
// \", the backslashes before a double quote (the closing one too) are doubled
// and every other backslash is left alone. Only ASCII bytes are looked at, so
// the argument may be UTF-8.
std::string quoteWindowsArgument(std::string_view argument);

// The arguments after the program's name, from UTF-16 (as wmain gets them)
// to UTF-8.
std::vector<std::string> utf8Arguments(int argc, const wchar_t* const* argv);

} // namespace korvex::cli
