// make-planet-files against what goes wrong around it: sources beyond its bounds, a planted link,
// a file size limit, two runs into one directory, and the leftovers of a run that was killed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "planet_converter.h"
#include "converter_fixture.h"
#include "planet_fixture.h"

namespace {

using converter_fixture::Convert;
using converter_fixture::Outcome;
using converter_fixture::SourceLines;
using converter_fixture::WriteLines;
using fixture::ReadAll;

// A source of one block of L with `count` tiny terms.
void WriteSourceOfTerms(const std::filesystem::path& path, int count) {
  std::ofstream out(path, std::ios::binary);
  char line[200];
  std::snprintf(line, sizeof line,
                " VSOP87 VERSION D4    EARTH     VARIABLE 1 (LBR)       *T**0 %6d TERMS    "
                "HELIOCENTRIC DYNAMICAL ECLIPTIC AND EQUINOX OF THE DATE\n",
                count);
  out << line;
  const std::string term =
      " 4310    1  0  0  0  0  0  0  0  0  0  0  0  0  0.00000000000     0.00000000000     "
      "0.00000000001 0.00000000000       0.00000000000 ";
  for (int k = 1; k <= count; ++k) {
    std::string t = term;
    char rank[6];
    std::snprintf(rank, sizeof rank, "%5d", k);
    t.replace(5, 5, rank);
    out << t << '\n';
  }
}

int RunShell(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> Pair = {"PLANETS.DAT", "PLANETS.NDX"};

}  // namespace

TEST(Converter, RefusesMoreTermsThanTheLoaderHolds) {
  fixture::ScratchDir dir;
  WriteSourceOfTerms(dir.Path() / "full.ear", 2637);
  WriteSourceOfTerms(dir.Path() / "over.ear", 2638);
  EXPECT_EQ(Convert((dir.Path() / "full.ear").string(), dir.Path() / "full").exitCode, 0);
  EXPECT_EQ(Entries(dir.Path() / "full"), Pair);
  const Outcome over = Convert((dir.Path() / "over.ear").string(), dir.Path() / "over");
  EXPECT_EQ(over.exitCode, 1);
  EXPECT_EQ(over.err, "make-planet-files: " + (dir.Path() / "over.ear").string() +
                          ": 2638 terms, more than the 2637 that the program's loader holds\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "over" / "PLANETS.NDX"));
}

TEST(Converter, RefusesASourceBeyondItsSizeBound) {
  fixture::ScratchDir dir;
  const auto huge = dir.Path() / "huge.ear";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, (64u << 20) + 1);  // sparse: no disk, one byte too many
  const Outcome run = Convert(huge.string(), dir.Path() / "out");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "make-planet-files: " + huge.string() + ": larger than 67108864 bytes\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
}

TEST(Converter, ALinkPlantedUnderAnOldTemporaryNameIsNeverWrittenThrough) {
  fixture::ScratchDir dir;
  fixture::WriteBytes(dir.Path() / "precious", "keep");
  const auto out = dir.Path() / "out";
  std::filesystem::create_directory(out);
  for (const char* name : {"PLANETS.DAT.new", "PLANETS.NDX.new"})
    std::filesystem::create_symlink(dir.Path() / "precious", out / name);
  const Outcome run = Convert(VSOP87_SOURCE, out);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadAll(dir.Path() / "precious"), "keep");
  EXPECT_EQ(Entries(out), Pair);
  EXPECT_EQ(ReadAll(out / "PLANETS.DAT"), ReadAll(std::string(PLANET_FILES_DIR) + "PLANETS.DAT"));
}

TEST(Converter, AWriteBeyondTheFileSizeLimitFailsWithAMessageAndLeavesTheOldPair) {
  fixture::ScratchDir dir;
  const auto out = dir.Path() / "out";
  std::filesystem::create_directory(out);
  fixture::WriteBytes(out / "PLANETS.NDX", "old index");
  fixture::WriteBytes(out / "PLANETS.DAT", "old terms");
  // 20 blocks of 512 bytes: the new term file (58 KB) does not fit.
  const int code = RunShell("ulimit -f 20; '" + std::string(MAKE_PLANET_FILES) + "' '" +
                       VSOP87_SOURCE + "' '" + out.string() + "' >/dev/null 2>'" +
                       (dir.Path() / "err").string() + "'");
  EXPECT_EQ(code, 1);
  EXPECT_NE(ReadAll(dir.Path() / "err").find("File too large"), std::string::npos)
      << ReadAll(dir.Path() / "err");
  EXPECT_EQ(Entries(out), Pair);
  EXPECT_EQ(ReadAll(out / "PLANETS.NDX"), "old index");
  EXPECT_EQ(ReadAll(out / "PLANETS.DAT"), "old terms");
}

TEST(Converter, TwoRunsIntoOneDirectoryLeaveOneWholePair) {
  fixture::ScratchDir dir;
  // Two sources whose pairs differ in both files: the whole Earth, and its longitude alone.
  const std::vector<std::string> lines = SourceLines();
  WriteLines(dir.Path() / "a.ear", lines);
  WriteLines(dir.Path() / "b.ear",
             std::vector<std::string>(lines.begin(), lines.begin() + 1086));
  std::string pairs[2][2];
  for (int k = 0; k < 2; ++k) {
    const auto ref = dir.Path() / ("ref" + std::to_string(k));
    ASSERT_EQ(Convert((dir.Path() / (k == 0 ? "a.ear" : "b.ear")).string(), ref).exitCode, 0);
    pairs[k][0] = ReadAll(ref / "PLANETS.NDX");
    pairs[k][1] = ReadAll(ref / "PLANETS.DAT");
  }
  ASSERT_NE(pairs[0][0], pairs[1][0]);
  const auto out = dir.Path() / "out";
  const std::string tool = std::string("'") + MAKE_PLANET_FILES + "' '";
  for (int race = 0; race < 30; ++race) {
    SCOPED_TRACE(race);
    const std::string both = "s=0; " + tool + (dir.Path() / "a.ear").string() + "' '" +
                             out.string() + "' >/dev/null 2>&1 & " + tool +
                             (dir.Path() / "b.ear").string() + "' '" + out.string() +
                             "' >/dev/null 2>&1 || s=1; wait $! || s=1; exit $s";
    ASSERT_EQ(RunShell(both), 0);
    const std::string ndx = ReadAll(out / "PLANETS.NDX"), dat = ReadAll(out / "PLANETS.DAT");
    const bool whole = (ndx == pairs[0][0] && dat == pairs[0][1]) ||
                       (ndx == pairs[1][0] && dat == pairs[1][1]);
    ASSERT_TRUE(whole) << "index of " << (ndx == pairs[0][0] ? "a" : "b") << ", terms of "
                       << (dat == pairs[0][1] ? "a" : "b");
    ASSERT_EQ(Entries(out), Pair);
  }
}

// What a run killed at each point leaves, and what the next run makes of it.
TEST(Converter, TheLeftoversOfAKilledRunArePutRightAndTold) {
  struct Case {
    const char* when;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::string ndx, dat;                                  // the pair after the recovery
    const char* note;
  };
  const Case cases[] = {
      {"nothing left", {{"PLANETS.NDX", "old index"}, {"PLANETS.DAT", "old terms"}},
       "old index", "old terms", ""},
      {"while writing",
       {{"PLANETS.NDX", "old index"}, {"PLANETS.DAT", "old terms"},
        {"PLANETS.DAT.new-aB3dE9", "half"}, {"PLANETS.NDX.new", "old fixed name"}},
       "old index", "old terms", "while writing"},
      {"before the terms were renamed",
       {{"PLANETS.NDX", "old index"}, {"PLANETS.DAT", "old terms"},
        {"PLANETS.DAT.old", "old terms"}, {"PLANETS.DAT.new-x", "new terms"},
        {"PLANETS.NDX.new-y", "new index"}},
       "old index", "old terms", "restored"},
      {"between the two renames",
       {{"PLANETS.NDX", "old index"}, {"PLANETS.DAT", "new terms"},
        {"PLANETS.DAT.old", "old terms"}, {"PLANETS.NDX.new-y", "new index"}},
       "old index", "old terms", "restored"},
      {"after both renames",
       {{"PLANETS.NDX", "new index"}, {"PLANETS.DAT", "new terms"},
        {"PLANETS.DAT.old", "old terms"}},
       "new index", "new terms", "leftover is removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    fixture::ScratchDir dir;
    for (const auto& [name, content] : c.files) fixture::WriteBytes(dir.Path() / name, content);
    std::string note, why;
    ASSERT_TRUE(converter::RecoverPair(dir.Path(), note, why)) << why;
    EXPECT_EQ(Entries(dir.Path()), Pair);
    EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.NDX"), c.ndx);
    EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.DAT"), c.dat);
    if (*c.note == '\0') {
      EXPECT_EQ(note, "");
    } else {
      EXPECT_NE(note.find(c.note), std::string::npos) << note;
      EXPECT_EQ(note.rfind(dir.Path().string() + ": ", 0), 0u) << note;
    }
  }
  // The program says so on standard error, and then puts its own pair in place.
  fixture::ScratchDir dir;
  fixture::WriteBytes(dir.Path() / "PLANETS.NDX", "old index");
  fixture::WriteBytes(dir.Path() / "PLANETS.DAT", "new terms");
  fixture::WriteBytes(dir.Path() / "PLANETS.DAT.old", "old terms");
  fixture::WriteBytes(dir.Path() / "PLANETS.NDX.new", "new index");
  const Outcome run = Convert(VSOP87_SOURCE, dir.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "make-planet-files: " + dir.Path().string() +
                         ": an earlier run was ended before it was complete; the pair it "
                         "replaced is restored\n");
  EXPECT_EQ(Entries(dir.Path()), Pair);
  EXPECT_EQ(ReadAll(dir.Path() / "PLANETS.DAT"),
            ReadAll(std::string(PLANET_FILES_DIR) + "PLANETS.DAT"));
}
