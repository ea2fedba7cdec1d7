#pragma once
// Bytes as the tests compare them: a std::string as a QByteArray, and bytes
// as upper-case hexadecimal.

#include <QByteArray>

#include <cstddef>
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
