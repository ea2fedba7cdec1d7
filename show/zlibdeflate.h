#pragma once
// A zlib stream of bytes, for the PNG files that show writes.

#include <string>
#include <string_view>

namespace korvex {

// The bytes compressed as one zlib stream (header, deflate blocks, Adler-32).
// Throws std::bad_alloc when memory runs out.
std::string deflateZlib(std::string_view bytes);

} // namespace korvex
