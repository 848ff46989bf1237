#pragma once
// A write into a closed pipe or past the file-size limit raises a signal
// that ends the process by default. Ignored, such a write fails with its
// error ("Broken pipe", "File too large") and the code that made it reports
// it, or goes on where the output was only a message.
//
// A request to end (SIGTERM, SIGINT) that comes while a file is put in place
// waits for the write to finish, so that the temporary file beside it is
// renamed or removed first; then it ends the process as it would have.

namespace dm::client {

// Set once at start, before any thread exists, for the whole process.
void ignore_write_signals();

// While one lives, a request to end waits; when it goes, a request that came
// ends the process with its signal. Where a request already has a handler of
// its own (a window layer's), that handler stays.
class EndWaitsForWrite {
 public:
  EndWaitsForWrite();
  EndWaitsForWrite(const EndWaitsForWrite&) = delete;
  EndWaitsForWrite& operator=(const EndWaitsForWrite&) = delete;
  ~EndWaitsForWrite();

 private:
  bool installed_[2] = {};
};

}  // namespace dm::client
