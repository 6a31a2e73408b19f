/*
 * Forks a child with its standard streams redirected, waits for it and returns its exit code with
 * what it wrote. RunBvhost puts bvhost's path before the arguments and goes through RunProgram.
 * Output goes to temporary files, read and unlinked after the wait, so a long output cannot block
 * on a full pipe. A pseudo-terminal has a finite buffer and is therefore drained before the wait.
 */
#include "bvhost_runner.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bvhosttest {
namespace {

std::string TemporaryOutput(int* fd) {
  char path[] = "/tmp/bvhost-test-output-XXXXXX";
  *fd = mkstemp(path);
  return path;
}

std::string TakeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path.c_str());
  return text;
}

[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const RunSettings& settings, int out, int err) {
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  // With both flags set, err is the child's side of the terminal and serves for input too;
  // /dev/null gives end of file at once.
  int in = settings.stdinTerminal && settings.stderrTerminal ? err : open("/dev/null", O_RDONLY);
  dup2(in, STDIN_FILENO);
  if (settings.fileSizeLimit >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(settings.fileSizeLimit), static_cast<rlim_t>(settings.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  for (const std::string& entry : settings.environment) putenv(const_cast<char*>(entry.c_str()));
  if (settings.interruptAfterMs >= 0) setpgid(0, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  // Reached only when execv fails; _exit leaves the stdio buffers copied from the parent
  // unflushed.
  _exit(127);
}

}  // namespace

// Everything the terminal's other side receives until the child closes it.
std::string DrainTerminal(int master) {
  std::string text;
  char buffer[4096];
  // Once the child's side is closed, read on Linux fails with EIO instead of returning 0; both end
  // the loop.
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

RunResult RunProgram(const std::vector<std::string>& argv, const RunSettings& settings) {
  int out = -1, err = -1, master = -1;
  std::string outPath = TemporaryOutput(&out);
  std::string errPath;
  if (settings.stderrTerminal) {
    if (openpty(&master, &err, nullptr, nullptr, nullptr) != 0) return RunResult();
  } else {
    errPath = TemporaryOutput(&err);
  }
  if (settings.stdoutTerminal && master >= 0) {
    close(out);
    out = dup(err);
  } else if (!settings.stdoutPath.empty()) {
    close(out);
    out = open(settings.stdoutPath.c_str(), O_WRONLY);
  }
  RunResult result;
  pid_t child = fork();
  if (child == 0) ExecChild(argv, settings, out, err);
  close(out);
  // The parent's own copy must go, or DrainTerminal would never see the terminal close.
  close(err);
  if (child > 0 && settings.interruptAfterMs >= 0) {
    setpgid(child, child);  // whichever of the two runs first
    usleep(static_cast<useconds_t>(settings.interruptAfterMs) * 1000);
    kill(-child, SIGINT);
  }
  if (master >= 0) {
    result.err = DrainTerminal(master);
    close(master);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = TakeFile(outPath);
  if (master < 0) result.err = TakeFile(errPath);
  return result;
}

RunResult RunBvhost(const std::vector<std::string>& args, const RunSettings& settings) {
  std::vector<std::string> argv{BVHOST_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, settings);
}

}  // namespace bvhosttest
