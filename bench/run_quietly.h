// A program run as a whole process for a benchmark, with its standard output thrown away: the
// command-line tool's benchmarks time it as a user's shell would run it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// The libration-cli to measure: LIBRATION_CLI from the environment (an older build, say), or
// this build's.
inline std::string CliBinary() {
  const char* other = std::getenv("LIBRATION_CLI");
  return other != nullptr && *other != '\0' ? other : LIBRATION_CLI;
}

// Runs args[0] with the arguments after it, standard output to /dev/null; false if it could not
// be started or did not end with exit code 0.
inline bool RunQuietly(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
