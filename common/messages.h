#pragma once
// The status text that both programs show when a command fails in a way that
// no other message describes.
//
// The string types of messages: a fixed text that a window shows is UTF-16
// (std::u16string, as QString holds it); a reason that only the command line
// prints (a file's fault, a system error) is UTF-8 (std::string), as the
// terminal takes it.

#include <string_view>

namespace korvex {

inline constexpr std::u16string_view kApplicationErrorText = u"Application error!";

} // namespace korvex
