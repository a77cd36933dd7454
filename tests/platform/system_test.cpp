#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

TEST(System, ExecutablePathIsThisProgram) {
  const std::string path = platform::ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.find_last_of('/') + 1), "platform_system_test");
}

TEST(System, ArgumentsAreThoseAfterTheProgramName) {
  char program[] = "prog";
  char first[] = "params.txt";
  char second[] = "x";
  char* argv[] = {program, first, second, nullptr};
  platform::SetArguments(3, argv);
  EXPECT_EQ(platform::Arguments(), (std::vector<std::string>{"params.txt", "x"}));
  platform::SetArguments(1, argv);
  EXPECT_TRUE(platform::Arguments().empty());
}

TEST(System, MonotonicClockCountsTheSleep) {
  const std::int64_t before = platform::MonotonicMs();
  platform::SleepMs(3);
  EXPECT_GE(platform::MonotonicMs(), before + 3);
}

TEST(System, EndProgramFlushesOutputAndGivesTheExitCode) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    std::printf("unflushed");  // no newline: still in the buffer
    platform::EndProgram(7);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[64];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(output, "unflushed");
}

TEST(System, NoDrawingWindowIsNeverActive) {
  EXPECT_FALSE(platform::DrawingWindowActive());
  int x = 1, y = 1, w = 1, h = 1;
  platform::DrawingWindowClientRect(x, y, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

}  // namespace
