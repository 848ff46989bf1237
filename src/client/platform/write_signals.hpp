#pragma once
// A write into a closed pipe or past the file-size limit raises a signal
// that ends the process by default. Ignored, such a write fails with its
// error ("Broken pipe", "File too large") and the code that made it reports
// it, or goes on where the output was only a message.

namespace dm::client {

// Set once at start, before any thread exists, for the whole process.
void ignore_write_signals();

}  // namespace dm::client
