#pragma once
// The status text that both programs show when a command fails in a way that
// no other message describes.

#include <string_view>

namespace korvex {

inline constexpr std::u16string_view kApplicationErrorText = u"Application error!";

} // namespace korvex
