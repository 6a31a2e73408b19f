/*
 * Ends an open progress line and unlinks the noted temporary file when SIGINT or SIGTERM arrives;
 * the handler reads only static flags and a fixed buffer.
 */
#include "interruption.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace bvhost {
namespace {

volatile std::sig_atomic_t lineOpen = 0;
volatile std::sig_atomic_t temporaryNoted = 0;
char temporary[4096];

void CleanUpAndStop(int signal) {
  if (lineOpen) (void)!write(STDERR_FILENO, "\n", 1);
  if (temporaryNoted) unlink(temporary);
  // With the default action restored, the raised signal ends the process instead of running this
  // handler again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void CleanUpOnInterrupt() {
  std::signal(SIGINT, CleanUpAndStop);
  std::signal(SIGTERM, CleanUpAndStop);
}

void NoteProgressLine(bool open) { lineOpen = open ? 1 : 0; }

void NoteTemporaryFile(const char* path) {
  // Cleared before the copy, as the handler must not unlink a half-written name.
  temporaryNoted = 0;
  if (path == nullptr || std::strlen(path) >= sizeof temporary) return;
  std::strcpy(temporary, path);
  temporaryNoted = 1;
}

}  // namespace bvhost
