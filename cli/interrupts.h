#pragma once
// What an interrupt leaves: when korvex-convert is ended by SIGINT, SIGTERM or
// SIGHUP, every temporary file that its atomic writes have made is removed,
// the outputs already renamed into place stay (each one whole, as a rename
// is), and the process ends with status 128 + the signal's number.

namespace korvex::cli {

// Sets the handlers; call once before the first file is written. On Windows
// the C runtime's SIGINT, SIGBREAK and SIGTERM stand for the three.
void removeTemporaryFilesOnInterrupt();

} // namespace korvex::cli
