#pragma once
// Reading and writing a test's own files whole: by QString paths for the
// tests that run programs and windows, by std::filesystem paths through the
// standard library for the tests of the cores.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A file's bytes, or "<missing>" when it cannot be read, so that a missing
// file never compares equal to an expected content, an empty one included.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A file of the machine that a test uses where it is installed: its bytes,
// or nothing when it is not there.
inline QByteArray readIfInstalled(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes as the file's whole content; false when it cannot.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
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
