// The display's planetary terms (astro::PlanetTermsHolder): read once, read again when a file
// changes, reported again for as long as a file is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "astro/planets.h"
#include "common/io_error.h"
#include "planet_fixture.h"

namespace {

// An Earth of one term, A cos(B + C tau) in the longitude's first series, its A telling one
// version of the files from another.
void WriteEarth(const fixture::ScratchDir& dir, double a) {
  std::vector<fixture::IndexRecord> index = fixture::EmptyIndex();
  std::array<int, 18> counts{};
  counts[0] = 1;
  fixture::SetRun(index, 3, 0, counts);
  fixture::WritePair(dir, index, {{a, 0.5, 1.0}});
}

double FirstAmplitude(const astro::PlanetTerms& terms) {
  return terms.Terms.empty() ? 0.0 : terms.Terms.front().A;
}

void SetModified(const std::filesystem::path& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct ::stat StatOf(const std::filesystem::path& path) {
  struct ::stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info;
}

TEST(PlanetTermsCache, ReadsOnceWhileTheFilesStayTheSame) {
  fixture::ScratchDir dir;
  WriteEarth(dir, 1.5);
  astro::PlanetTermsHolder cache(dir.Prefix());
  EXPECT_FALSE(cache.Loaded());
  EXPECT_EQ(FirstAmplitude(cache.Current()), 1.5);
  EXPECT_TRUE(cache.Loaded());
  // Rewritten in place with the same size, inode and modification time: nothing tells the
  // files apart, so they are not read again.
  const auto data = dir.Path() / "PLANETS.DAT", index = dir.Path() / "PLANETS.NDX";
  const struct ::stat dataBefore = StatOf(data), indexBefore = StatOf(index);
  WriteEarth(dir, 2.5);
  SetModified(data, dataBefore.st_mtim.tv_sec, dataBefore.st_mtim.tv_nsec);
  SetModified(index, indexBefore.st_mtim.tv_sec, indexBefore.st_mtim.tv_nsec);
  ASSERT_EQ(StatOf(data).st_ino, dataBefore.st_ino);
  ASSERT_EQ(StatOf(index).st_ino, indexBefore.st_ino);
  EXPECT_EQ(FirstAmplitude(cache.Current()), 1.5);
  EXPECT_EQ(&cache.Current(), &cache.Terms());
}

// Each of size, modification time and inode alone makes the files count as changed.
TEST(PlanetTermsCache, AChangedFileIsReadAgain) {
  const struct {
    const char* what;
    std::function<void(const fixture::ScratchDir&)> change;
  } cases[] = {
      {"a longer term file",
       [](const fixture::ScratchDir& dir) {
         std::vector<fixture::IndexRecord> index = fixture::EmptyIndex();
         std::array<int, 18> counts{};
         counts[0] = 2;
         fixture::SetRun(index, 3, 0, counts);
         fixture::WritePair(dir, index, {{7.5, 0.5, 1.0}, {0.25, 0, 0}});
       }},
      {"a new modification time only",
       [](const fixture::ScratchDir& dir) {
         const auto data = dir.Path() / "PLANETS.DAT";
         const struct ::stat before = StatOf(data);
         WriteEarth(dir, 7.5);
         SetModified(data, before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec);
       }},
      {"a file renamed over it, of the same size and time",
       [](const fixture::ScratchDir& dir) {
         const auto data = dir.Path() / "PLANETS.DAT";
         const struct ::stat before = StatOf(data);
         fixture::ScratchDir other;
         WriteEarth(other, 7.5);
         const auto replacement = dir.Path() / "PLANETS.DAT.new";
         std::filesystem::copy_file(other.Path() / "PLANETS.DAT", replacement);
         SetModified(replacement, before.st_mtim.tv_sec, before.st_mtim.tv_nsec);
         std::filesystem::rename(replacement, data);
         EXPECT_NE(StatOf(data).st_ino, before.st_ino);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::ScratchDir dir;
    WriteEarth(dir, 1.5);
    astro::PlanetTermsHolder cache(dir.Prefix());
    ASSERT_EQ(FirstAmplitude(cache.Current()), 1.5);
    c.change(dir);
    EXPECT_EQ(FirstAmplitude(cache.Current()), 7.5);
  }
}

TEST(PlanetTermsCache, AMissingFileFailsAtEveryLookUntilItIsBack) {
  fixture::ScratchDir dir;
  WriteEarth(dir, 1.5);
  astro::PlanetTermsHolder cache(dir.Prefix());
  ASSERT_EQ(FirstAmplitude(cache.Current()), 1.5);
  const auto index = dir.Path() / "PLANETS.NDX";
  const std::string kept = fixture::ReadAll(index);
  std::filesystem::remove(index);
  for (int look = 0; look < 2; ++look) {
    try {
      cache.Current();
      ADD_FAILURE() << "no failure for a missing PLANETS.NDX";
    } catch (const IoError& e) {
      EXPECT_EQ(e.FileName, dir.Prefix() + "PLANETS.NDX");
    }
    EXPECT_FALSE(cache.Loaded());
  }
  fixture::WriteBytes(index, kept);
  EXPECT_EQ(FirstAmplitude(cache.Current()), 1.5);
  // Another directory is read at the next look.
  fixture::ScratchDir other;
  WriteEarth(other, 3.5);
  cache.SetDirectory(other.Prefix());
  EXPECT_EQ(FirstAmplitude(cache.Current()), 3.5);
}

}  // namespace
