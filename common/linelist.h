#pragma once
// The ordered list of text lines that both programs work on: a font source,
// an array text or the settings text. Lines are numbered from 0 and hold no
// line-break characters. The list remembers the encoding of the last file read
// into it and writes in that encoding.

#include "common/fileio.h"
#include "common/textcodec.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// What follows the last line when the list is written.
enum class FinalBreak {
    Always, // CR LF after every line, the last one too
    AsRead, // CR LF after the last line only when the file read had one there
};

class LineList {
public:
    // Replaces the lines with the text of a file's bytes; the encoding comes
    // from the byte-order mark. CR LF, a lone CR and a lone LF each end a
    // line; a final line break starts no further line.
    void readBytes(std::string_view bytes);
    // The same from a file; on failure the list is unchanged.
    IoResult readFile(const std::filesystem::path& path);

    std::size_t count() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // A line at or beyond the count reads as empty text.
    const std::u16string& line(std::size_t index) const;
    const std::vector<std::u16string>& lines() const { return lines_; }

    void setLine(std::size_t index, std::u16string text);
    void append(std::u16string text);
    void insert(std::size_t index, std::u16string text);
    // Inserts several lines at once in front of line index, in their order.
    void insert(std::size_t index, std::vector<std::u16string> texts);
    // Drops the lines (and a stray byte of the file read); the remembered
    // encoding stays.
    void clear();

    TextEncoding encoding() const { return encoding_; }
    bool endedWithLineBreak() const { return endedWithLineBreak_; }

    // The bytes of the file that write() makes: the remembered encoding with
    // its mark, lines ended by CR LF. When the text holds a character that
    // the 8-bit code page lacks, UTF-8 with its mark is written instead, so
    // that nothing is lost.
    std::string toBytes(FinalBreak finalBreak) const;
    IoResult write(const std::filesystem::path& path, FinalBreak finalBreak) const;
    // The same bytes as toBytes, handed to put in pieces of about 1 MiB, so
    // that a large text is never held a second time as bytes.
    void encodeInPieces(FinalBreak finalBreak, const PieceSink& put) const;

    // The whole text, lines joined by CR LF, each line followed by one (as the
    // clipboard gets it).
    std::u16string text() const;

private:
    std::vector<std::u16string> lines_;
    // The last byte of a UTF-16 file with an odd number of bytes: half a
    // character, which no line can hold. It is written back after the text.
    std::string strayByte_;
    TextEncoding encoding_ = TextEncoding::Ansi;
    bool endedWithLineBreak_ = false;
};

} // namespace korvex
