/*
 * Delivers finished bytes to a named file or, for "-", to standard output, and can check that
 * target beforehand. Named files are passed on to CheckOutputFile and WriteFileAtomically;
 * standard output is handled here.
 */
#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "atomic_file.h"
#include "output_paths.h"

namespace bvhost {

bool IsStandardOutput(const std::string& path) { return path == "-"; }

Status CheckBinaryStandardOutput(const std::string& what) {
  if (isatty(STDOUT_FILENO) == 1) {
    return Status::Fail(kExitUsage, "standard output is a terminal; send " + what + " to a file or a pipe");
  }
  return Status::Ok();
}

Status CheckOutputTarget(const std::string& path, const std::string& what, const std::string& input) {
  return IsStandardOutput(path) ? CheckBinaryStandardOutput(what) : CheckOutputFile(path, input);
}

// Reads errno, so call it straight after the failed write, before another call can change it.
Status StandardOutputFailed() {
  return Status::Fail(kExitOutput, std::string("cannot write to standard output: ") + std::strerror(errno));
}

Status WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!IsStandardOutput(path)) return WriteFileAtomically(path, bytes);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return StandardOutputFailed();
  // Buffered bytes may fail only when flushed, so success is reported after the flush.
  return std::fflush(stdout) == 0 ? Status::Ok() : StandardOutputFailed();
}

}  // namespace bvhost
