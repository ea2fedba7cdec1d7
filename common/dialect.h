#pragma once
// The target dialect of both programs and its two texts.

#include <cstdint>
#include <string_view>

namespace korvex {

// Stored as the settings value "Compiler".
enum class CompilerKind : std::uint8_t { MikroPascal = 0, MikroBasic = 1, MikroC = 2 };

// A stored value above 2 reads as mikroPascal.
constexpr CompilerKind compilerKindFromStored(std::uint8_t stored)
{
    return stored <= 2 ? static_cast<CompilerKind>(stored) : CompilerKind::MikroPascal;
}

constexpr std::uint8_t storedValue(CompilerKind kind) { return static_cast<std::uint8_t>(kind); }

// "//" for mikroPascal and mikroC, "'" for mikroBasic.
constexpr std::u16string_view commentPrefix(CompilerKind kind)
{
    return kind == CompilerKind::MikroBasic ? u"'" : u"//";
}

// "0x" for mikroC, "$" for the other two.
constexpr std::u16string_view hexPrefix(CompilerKind kind)
{
    return kind == CompilerKind::MikroC ? u"0x" : u"$";
}

} // namespace korvex
