#pragma once
// The standard streams of a program on Windows (korvex-convert and its helper
// korvex-convert-typeface): the command line speaks UTF-8 and bytes.

namespace korvex::cli {

// Messages (UTF-8) reach a console readable through its UTF-8 code page,
// given back at the end, and standard input, output and error carry their
// bytes unchanged (no CR added before LF, none taken away, no Ctrl+Z as the
// end). Does nothing elsewhere than on Windows.
void prepareStandardStreams();

} // namespace korvex::cli
