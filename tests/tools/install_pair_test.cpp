// Replacing the planetary files: a reader finds the old pair or the new one, never half of each,
// also when a rename fails (injected through the converter's rename parameter).

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "planet_converter.h"
#include "planet_fixture.h"

namespace {

using fixture::ReadAll;

// The renames of InstallPair, the one numbered FailingRename (1-based) failing.
int Renames = 0;
int FailingRename = 0;
void RenameFailingOnce(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code& ec) {
  if (++Renames == FailingRename) {
    ec = std::make_error_code(std::errc::io_error);
    return;
  }
  converter::StandardRename(from, to, ec);
}

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

TEST(Converter, AFailedRenameLeavesTheOldPairWhole) {
  const std::vector<unsigned char> newIndex(72 * 9, 0x11), newTerms(24 * 3, 0x22);
  const std::set<std::string> pair = {"PLANETS.DAT", "PLANETS.NDX"};
  for (const bool withOldPair : {true, false}) {
    for (const int failing : {1, 2}) {
      SCOPED_TRACE(std::string(withOldPair ? "over a pair" : "into an empty directory") +
                   ", rename " + std::to_string(failing) + " fails");
      fixture::ScratchDir dir;
      if (withOldPair) {
        fixture::WriteBytes(dir.Path() / "PLANETS.NDX", "old index");
        fixture::WriteBytes(dir.Path() / "PLANETS.DAT", "old terms");
      }
      Renames = 0;
      FailingRename = failing;
      std::string why;
      EXPECT_FALSE(converter::InstallPair(dir.Path(), newIndex, newTerms, why, RenameFailingOnce));
      EXPECT_NE(why.find(std::strerror(EIO)), std::string::npos) << why;
      if (withOldPair) {
        EXPECT_EQ(Names(dir.Path()), pair);
        EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.NDX"), "old index");
        EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.DAT"), "old terms");
      } else {
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{});
      }
    }
  }
  // Without a failure the new pair replaces the old one and nothing else is left.
  fixture::ScratchDir dir;
  fixture::WriteBytes(dir.Path() / "PLANETS.NDX", "old index");
  fixture::WriteBytes(dir.Path() / "PLANETS.DAT", "old terms");
  Renames = 0;
  FailingRename = 0;
  std::string why;
  ASSERT_TRUE(converter::InstallPair(dir.Path(), newIndex, newTerms, why, RenameFailingOnce))
      << why;
  EXPECT_EQ(Renames, 2);
  EXPECT_EQ(Names(dir.Path()), pair);
  EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.NDX"), std::string(newIndex.begin(), newIndex.end()));
  EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.DAT"), std::string(newTerms.begin(), newTerms.end()));
}
