// A program that is not the client, put where the client's file was: it
// leaves the file DM_STAND_IN_RAN behind, so a test sees that it was started.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

int main() {
  if (const char* ran = std::getenv("DM_STAND_IN_RAN")) ::close(::open(ran, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  return 0;
}
