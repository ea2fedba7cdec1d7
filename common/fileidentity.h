#pragma once
// What tells one file from another, whatever names lead to it: so that no
// output is ever written over an input.

#include <filesystem>
#include <optional>
#include <string>

namespace korvex {

// The file's identity, links followed: its device and inode number; on
// Windows its volume's serial number and its file index. Nothing for a path
// that names no file.
std::optional<std::string> fileIdentity(const std::filesystem::path& path);

// The same for the file standard input reads, when it is a regular file
// (redirected from one); nothing for a pipe or a terminal.
std::optional<std::string> standardInputIdentity();

} // namespace korvex
