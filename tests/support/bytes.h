#pragma once
// Bytes as the tests compare them: a std::string as a QByteArray, bytes as
// upper-case hexadecimal, and a file's bytes read and written whole through
// the standard library (for the tests of the cores, which take
// std::filesystem paths).

#include <QByteArray>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The bytes of s, to compare with what a program wrote.
inline QByteArray bytesOf(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The first count bytes of a buffer of unsigned bytes, as upper-case
// hexadecimal without separators ("00FF7E").
template <typename Buffer>
QByteArray toHex(const Buffer& bytes, std::size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(count)).toHex().toUpper();
}

template <typename Buffer>
QByteArray toHex(const Buffer& bytes)
{
    return toHex(bytes, bytes.size());
}

// A file's bytes; empty when it cannot be read.
inline std::string readBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes bytes as the file's whole content.
inline void writeBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}
