// Opening the files the programs read: only regular files, never waiting; and their lines.
#include "common/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("regular_file_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    ::alarm(30);  // an open that waits ends the test program instead of hanging the suite
  }
  void TearDown() override {
    ::alarm(0);
    std::filesystem::remove_all(directory_);
  }
  std::filesystem::path Path(const std::string& name) const { return directory_ / name; }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  // The system text of the failure to open name, or "" when it opens.
  static std::string OpenFailure(const std::filesystem::path& name) {
    try {
      common::RegularFile file(name.string());
      return "";
    } catch (const IoError& e) {
      EXPECT_EQ(e.FileName, name.string());
      return e.SystemText;
    }
  }

  std::filesystem::path directory_;
};

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndNothingWaits) {
  Write("plain", "abc");
  Write("empty", "");
  std::filesystem::create_directory(Path("directory"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink(Path("plain"), Path("link"));
  std::filesystem::create_symlink(Path("pipe"), Path("link-to-pipe"));

  EXPECT_EQ(OpenFailure(Path("plain")), "");
  EXPECT_EQ(OpenFailure(Path("empty")), "");
  EXPECT_EQ(OpenFailure(Path("link")), "");  // a link to a regular file is one
  EXPECT_EQ(OpenFailure(Path("missing")), std::strerror(ENOENT));
  for (const std::filesystem::path& name :
       {Path("directory"), Path("pipe"), Path("link-to-pipe"), std::filesystem::path("/dev/null"),
        std::filesystem::path("/dev/zero")}) {
    EXPECT_EQ(OpenFailure(name), "is not a regular file") << name;
  }
  // The message names the file first, as for a missing one.
  try {
    common::RegularFile file(Path("pipe").string());
    ADD_FAILURE() << "the pipe opened";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), Path("pipe").string() + ": is not a regular file");
  }
}

TEST_F(RegularFileTest, ReadsWhatIsThereAndFailsOnAFailingRead) {
  std::string big(200000, 'x');
  for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i % 251);
  Write("big", big);
  common::RegularFile file(Path("big").string());
  EXPECT_EQ(file.ReadAll(), big);
  int error = -1;
  char four[4];
  EXPECT_EQ(file.ReadAt(199998, four, 4, error), 2u);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(four, 2), big.substr(199998));

  // Reads of the process's own memory at address 0 fail although the open succeeds.
  common::RegularFile memory("/proc/self/mem");
  EXPECT_THROW(memory.ReadAll(), IoError);
  EXPECT_EQ(memory.ReadAt(0, four, 4, error), 0u);
  EXPECT_EQ(error, EIO);
}

// The lines as std::getline gives them, without a carriage return at their end.
std::vector<std::string> GetlineLines(const std::string& content) {
  std::istringstream in(content);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST_F(RegularFileTest, LinesAreThoseOfGetlineWithoutCarriageReturns) {
  const std::string longLine(70000, 'y');  // longer than one read of the reader
  const std::string contents[] = {
      "",
      "a",
      "a\n",
      "a\n\n",
      "\n",
      "\n\n\nb",
      "12\r\n4\r\n1992\r\n",
      "x\r",
      "\r\r\n",
      longLine + "\n" + longLine,
      std::string(65535, 'z') + "\nnext\n",
      std::string(65536, 'z') + "\r\n" + std::string("tail"),
      std::string("nul\0inside\n", 11),
  };
  int n = 0;
  for (const std::string& content : contents) {
    const std::string name = std::to_string(n++) + ".txt";
    Write(name, content);
    common::RegularFile file(Path(name).string());
    common::LineReader reader(file, 1 << 20);  // these long lines are taken here
    std::vector<std::string> lines;
    for (std::string line; reader.Next(line);) lines.push_back(line);
    EXPECT_EQ(lines, GetlineLines(content)) << "content " << name;
    std::string after = "unchanged";
    EXPECT_FALSE(reader.Next(after));
  }
}

TEST_F(RegularFileTest, ALineBeyondTheBoundIsRefusedNamingItsNumber) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;  // what arrives before the refusal, or all
    bool refused;
  };
  const std::string full(4096, 'x');
  const Case cases[] = {
      {full + "\n" + full, {full, full}, false},
      {full + "\r\n1\n", {full, "1"}, false},  // the carriage return does not count
      {"12\n" + full + "x\n4\n", {"12"}, true},
      {"12\n" + full + "x", {"12"}, true},
      {"12\n" + full + "\r\r\n", {"12"}, true},
      // Across the reader's own reads, and a line of several of them.
      {std::string(65530, '\n') + full + "y\n", std::vector<std::string>(65530, ""), true},
      {std::string(300000, 'z'), {}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = std::to_string(n++) + ".txt";
    Write(name, c.content);
    common::RegularFile file(Path(name).string());
    common::LineReader reader(file);
    std::vector<std::string> lines;
    try {
      for (std::string line; reader.Next(line);) lines.push_back(line);
      EXPECT_FALSE(c.refused) << name;
    } catch (const IoError& e) {
      EXPECT_TRUE(c.refused) << name;
      EXPECT_EQ(e.SystemText, "line " + std::to_string(c.lines.size() + 1) +
                                  " longer than 4096 characters")
          << name;
    }
    EXPECT_EQ(lines, c.lines) << name;
  }
}

TEST_F(RegularFileTest, ReadAllStopsAtItsLimit) {
  Write("f", std::string(200000, 'a'));
  {
    common::RegularFile file(Path("f").string());
    EXPECT_EQ(file.ReadAll(200000).size(), 200000u);
  }
  common::RegularFile file(Path("f").string());
  try {
    file.ReadAll(199999);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.what(), Path("f").string() + ": larger than 199999 bytes");
  }
}

}  // namespace
