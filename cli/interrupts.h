#pragma once
// What an interrupt leaves: when korvex-convert is ended by a termination
// signal (SIGINT, SIGTERM or SIGHUP; Ctrl+C or Ctrl+Break on Windows), every
// temporary file that its atomic writes have made is removed, the outputs
// already renamed into place stay (each one whole, as a rename is), and the
// process ends with status 128 + the signal's number.

namespace korvex::cli {

// Sets the handlers; call once before the first file is written.
void removeTemporaryFilesOnInterrupt();

} // namespace korvex::cli
