// The planetary term loader and evaluator: the generated Earth files against the official check
// values, and small hand-made file pairs for the loader's edge cases and failures.

#include "astro/planets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>

#include "common/io_error.h"
#include "planet_fixture.h"

using namespace astro;
using fixture::ScratchDir;
using fixture::Term;

namespace {

// Loads inside one open period and always closes it, so a failing test leaves no buffer behind.
struct OpenPeriod {
  explicit OpenPeriod(const std::string& dir) { OpenPlanetData(dir); }
  ~OpenPeriod() { ClosePlanetData(); }
};

SphericalPosition Helio(int body, double T) {
  SphericalPosition p;
  PlanetHeliocentric(body, p, T);
  return p;
}

// The IoError of `load`, or a failure if none was thrown.
template <typename F>
IoError ErrorOf(F load) {
  try {
    load();
  } catch (const IoError& e) {
    return e;
  }
  ADD_FAILURE() << "no IoError";
  return IoError("", "");
}

std::array<int, 18> Counts(std::initializer_list<std::pair<int, int>> seriesAndCount) {
  std::array<int, 18> counts{};
  for (auto [s, n] : seriesAndCount) counts[s] = n;
  return counts;
}

// n terms whose L0 sum at T = 0 is n * 1e-3 (each A cos B with B = 0).
std::vector<Term> Filler(int n) {
  return std::vector<Term>(n, Term{1e-3, 0, 1});
}

}  // namespace

TEST(EarthFromGeneratedFiles, MatchesTheOfficialCheckValuesAtTenEpochs) {
  std::ifstream chk(EARTH_CHECK_FILE);
  ASSERT_TRUE(chk) << EARTH_CHECK_FILE;
  // Each epoch: a line " VSOP87D  EARTH       JD2451545.0 ...", then " l ... rad  b ... rad  r ...
  // au".
  int epochs = 0;
  double jd = 0;
  for (std::string line; std::getline(chk, line);) {
    const auto at = line.find("JD");
    if (line.find("VSOP87D") != std::string::npos && at != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str() + at, "JD%lf", &jd), 1) << line;
      continue;
    }
    double l = 0, b = 0, r = 0;
    if (std::sscanf(line.c_str(), " l %lf rad b %lf rad r %lf au", &l, &b, &r) != 3) continue;
    const double T = (jd - 2451545.0) / 36525.0;
    OpenPeriod open(PLANET_FILES_DIR);
    LoadPlanetTerms(3);
    const SphericalPosition p = Helio(3, T);
    SCOPED_TRACE("JD " + std::to_string(jd));
    EXPECT_NEAR(p.Longitude, l, 1e-9);
    EXPECT_NEAR(p.Latitude, b, 1e-9);
    EXPECT_NEAR(p.Distance, r, 1e-9);
    ++epochs;
  }
  EXPECT_EQ(epochs, 10);
}

TEST(EarthFromGeneratedFiles, SunIsOppositeTheEarth) {
  OpenPeriod open(PLANET_FILES_DIR);
  LoadPlanetTerms(3);
  const double T = -0.07722108145106092;
  const SphericalPosition earth = Helio(3, T);
  SphericalPosition sun;
  SunGeocentric(3, sun, T);
  EXPECT_NEAR(
      std::remainder(sun.Longitude - earth.Longitude - std::numbers::pi, 2 * std::numbers::pi), 0,
      1e-15);
  EXPECT_GE(sun.Longitude, 0);
  EXPECT_LT(sun.Longitude, 2 * std::numbers::pi);
  EXPECT_EQ(sun.Latitude, -earth.Latitude);
  EXPECT_EQ(sun.Distance, earth.Distance);
  // 12 April 1992: the Sun near 22.3 degrees of longitude, about 1.0024 au away.
  EXPECT_NEAR(sun.Longitude * 180 / std::numbers::pi, 22.34, 0.05);
  EXPECT_NEAR(sun.Distance, 1.0024, 0.0005);
}

TEST(PlanetLoader, AllZeroCountsLoadNothingAndEvaluateToZero) {
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 4, 0, Counts({{0, 1}}));  // body 4 has one term at record 0
  fixture::WritePair(dir, index, {Term{0.5, 0, 0}});
  OpenPeriod open(dir.Prefix());
  LoadPlanetTerms(2);  // all 18 counts 0
  const SphericalPosition p = Helio(2, 0.3);
  EXPECT_EQ(p.Longitude, 0);
  EXPECT_EQ(p.Latitude, 0);
  EXPECT_EQ(p.Distance, 0);
  SphericalPosition sun;
  SunGeocentric(2, sun, 0.3);
  EXPECT_DOUBLE_EQ(sun.Longitude, std::numbers::pi);
  EXPECT_EQ(sun.Latitude, 0);
  // The next body still loads and evaluates from its own record.
  LoadPlanetTerms(4);
  EXPECT_EQ(Helio(4, 0).Longitude, 0.5);
}

TEST(PlanetLoader, FilePositionsBecomeBufferPositionsAndOnlyPowerZeroCountsAtTauZero) {
  ScratchDir dir;
  std::vector<Term> terms(1000, Term{9, 9, 9});  // records nobody points at
  // Body 5 from record 1000: L0 two terms, L1 one, B0 one, R0 one, R2 one.
  const std::vector<Term> body5 = {{0.25, 0.5, 100}, {0.125, 1.0, 200}, {2.0, 0.25, 50},
                                   {0.01, 2.0, 30},  {1.5, 0.0, 10},    {0.75, 0.5, 5}};
  terms.insert(terms.end(), body5.begin(), body5.end());
  // Body 1 from record 0: one R0 term.
  terms[0] = {3.0, 0.0, 0.0};
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 5, 1000, Counts({{0, 2}, {1, 1}, {6, 1}, {12, 1}, {14, 1}}));
  fixture::SetRun(index, 1, 0, Counts({{12, 1}}));
  fixture::WritePair(dir, index, terms);

  OpenPeriod open(dir.Prefix());
  LoadPlanetTerms(5);  // File First 1000 becomes buffer record 0
  LoadPlanetTerms(1);  // File First 0 becomes buffer record 6, after body 5

  const SphericalPosition at0 = Helio(5, 0);
  EXPECT_DOUBLE_EQ(at0.Longitude, 0.25 * std::cos(0.5) + 0.125 * std::cos(1.0));
  EXPECT_DOUBLE_EQ(at0.Latitude, 0.01 * std::cos(2.0));
  EXPECT_DOUBLE_EQ(at0.Distance, 1.5);

  const double T = 0.05, tau = T / 10;
  const SphericalPosition p = Helio(5, T);
  const double L = 0.25 * std::cos(0.5 + 100 * tau) + 0.125 * std::cos(1.0 + 200 * tau) +
                   2.0 * std::cos(0.25 + 50 * tau) * tau;
  EXPECT_DOUBLE_EQ(p.Longitude, L);
  EXPECT_DOUBLE_EQ(p.Latitude, 0.01 * std::cos(2.0 + 30 * tau));
  EXPECT_DOUBLE_EQ(p.Distance,
                   1.5 * std::cos(10 * tau) + 0.75 * std::cos(0.5 + 5 * tau) * tau * tau);

  EXPECT_EQ(Helio(1, T).Distance, 3.0);
}

TEST(PlanetLoader, LongitudeIsReducedLatitudeIsNot) {
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 3, 0, Counts({{0, 1}, {6, 1}}));
  fixture::WritePair(dir, index, {Term{7.0, 0, 0}, Term{-7.0, 0, 0}});
  OpenPeriod open(dir.Prefix());
  LoadPlanetTerms(3);
  const SphericalPosition p = Helio(3, 0);
  EXPECT_NEAR(p.Longitude, 7.0 - 2 * std::numbers::pi, 1e-15);
  EXPECT_EQ(p.Latitude, -7.0);
}

// Terms loaded in one open period share the 2637-record buffer.
struct CapacityCase {
  const char* name;
  std::vector<int> termsPerLoad;  // bodies 1, 2, ... in this order
  bool overflows;
};
void PrintTo(const CapacityCase& c, std::ostream* os) {
  *os << c.name;
}

class PlanetLoaderCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(PlanetLoaderCapacity, FailsExactlyWhenATermFindsNoRoom) {
  const CapacityCase& c = GetParam();
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  int next = 0;
  for (std::size_t k = 0; k < c.termsPerLoad.size(); ++k) {
    // Split each body over L0 and R5, so the last series sees the full buffer.
    const int n = c.termsPerLoad[k];
    fixture::SetRun(index, static_cast<int>(k) + 1, next, Counts({{0, n / 2}, {17, n - n / 2}}));
    next += n;
  }
  fixture::WritePair(dir, index, Filler(next));

  OpenPeriod open(dir.Prefix());
  testing::internal::CaptureStdout();
  bool threw = false;
  std::string what;
  try {
    for (std::size_t k = 0; k < c.termsPerLoad.size(); ++k)
      LoadPlanetTerms(static_cast<int>(k) + 1);
  } catch (const IoError& e) {
    threw = true;
    what = e.what();
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(threw, c.overflows) << what;
  EXPECT_EQ(out, c.overflows ? "!!! ERROR !!! Too many planetary terms !\n" : "");
  if (!c.overflows) {
    // Every body evaluates from its own records: body 1's L0 half at T = 0.
    EXPECT_NEAR(Helio(1, 0).Longitude, (c.termsPerLoad[0] / 2) * 1e-3, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buffer, PlanetLoaderCapacity,
    testing::Values(CapacityCase{"exactly2637", {2637}, false},
                    CapacityCase{"one2638", {2638}, true},
                    CapacityCase{"twoLoadsMaking2637", {2000, 637}, false},
                    CapacityCase{"twoLoadsMaking2638", {2000, 638}, true},
                    CapacityCase{"thirdLoadAfterAFullBuffer", {2637, 0, 1}, true}),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

TEST(PlanetLoader, TheSameBodyTwiceTakesRoomTwiceAndPointsAtTheSecondCopy) {
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 3, 0, Counts({{0, 1300}}));
  fixture::WritePair(dir, index, Filler(1300));
  OpenPeriod open(dir.Prefix());
  LoadPlanetTerms(3);
  LoadPlanetTerms(3);  // 2600 of 2637
  EXPECT_NEAR(Helio(3, 0).Longitude, 1.3, 1e-12);
  testing::internal::CaptureStdout();
  EXPECT_THROW(LoadPlanetTerms(3), IoError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "!!! ERROR !!! Too many planetary terms !\n");
}

TEST(PlanetLoader, BodyNineOrMoreReadsNothingEvenWithoutFiles) {
  ScratchDir dir;  // empty: neither file exists
  OpenPeriod open(dir.Prefix());
  for (std::int32_t body : {9, 10, 1000, INT32_MAX}) {
    EXPECT_NO_THROW(LoadPlanetTerms(body)) << body;
    const SphericalPosition p = Helio(body, 0.1);  // nothing there to add up
    EXPECT_EQ(p.Longitude, 0);
    EXPECT_EQ(p.Distance, 0);
  }
}

TEST(PlanetLoader, NegativeBodyFailsAtTheSeek) {
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::WritePair(dir, index, Filler(1));
  OpenPeriod open(dir.Prefix());
  for (std::int32_t body : {-1, -9, INT32_MIN}) {
    const IoError e = ErrorOf([&] { LoadPlanetTerms(body); });
    EXPECT_EQ(e.FileName, dir.Prefix() + "PLANETS.NDX") << body;
    EXPECT_EQ(e.SystemText, std::strerror(EINVAL)) << body;
    EXPECT_EQ(Helio(body, 0).Longitude, 0);
  }
}

struct DamageCase {
  const char* name;
  // Builds the pair for body 3 in `dir`.
  void (*make)(const ScratchDir& dir);
  const char* file;  // the file the error names
  const char* text;  // part of its system text
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class PlanetLoaderDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(PlanetLoaderDamage, GivesAnErrorNamingTheFile) {
  const DamageCase& c = GetParam();
  ScratchDir dir;
  c.make(dir);
  OpenPeriod open(dir.Prefix());
  const IoError e = ErrorOf([] { LoadPlanetTerms(3); });
  EXPECT_EQ(e.FileName, dir.Prefix() + c.file);
  EXPECT_NE(e.SystemText.find(c.text), std::string::npos) << e.SystemText;
  // Whatever was half converted, evaluating it reads nothing outside the loaded records.
  const SphericalPosition p = Helio(3, 0.2);
  EXPECT_TRUE(std::isfinite(p.Longitude) && std::isfinite(p.Distance));
}

namespace {
std::vector<fixture::IndexRecord> Earth(int start, std::array<int, 18> counts) {
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 3, start, counts);
  return index;
}
const std::array<int, 18> SomeCounts = Counts({{0, 3}, {1, 2}, {6, 2}, {12, 3}});  // 10 terms
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, PlanetLoaderDamage,
    testing::Values(
        DamageCase{"indexMissing",
                   [](const ScratchDir& d) {
                     fixture::WriteBytes(d.Path() / "PLANETS.DAT", fixture::TermBytes(Filler(10)));
                   },
                   "PLANETS.NDX", "No such file or directory"},
        DamageCase{"bothMissingNamesTheIndex", [](const ScratchDir&) {}, "PLANETS.NDX",
                   "No such file or directory"},
        DamageCase{"termsMissing",
                   [](const ScratchDir& d) {
                     fixture::WriteBytes(d.Path() / "PLANETS.NDX",
                                         fixture::IndexBytes(Earth(0, SomeCounts)));
                   },
                   "PLANETS.DAT", "No such file or directory"},
        DamageCase{"indexUnreadable",
                   [](const ScratchDir& d) {
                     std::filesystem::create_directory(d.Path() / "PLANETS.NDX");
                     fixture::WriteBytes(d.Path() / "PLANETS.DAT", fixture::TermBytes(Filler(10)));
                   },
                   "PLANETS.NDX", "is not a regular file"},
        // Named pipes without a writer: opening one must neither wait nor read it.
        DamageCase{"indexNamedPipe",
                   [](const ScratchDir& d) {
                     ASSERT_EQ(::mkfifo((d.Path() / "PLANETS.NDX").c_str(), 0600), 0);
                     fixture::WriteBytes(d.Path() / "PLANETS.DAT", fixture::TermBytes(Filler(10)));
                   },
                   "PLANETS.NDX", "is not a regular file"},
        DamageCase{"termsNamedPipe",
                   [](const ScratchDir& d) {
                     ASSERT_EQ(::mkfifo((d.Path() / "PLANETS.DAT").c_str(), 0600), 0);
                     fixture::WriteBytes(d.Path() / "PLANETS.NDX",
                                         fixture::IndexBytes(Earth(0, SomeCounts)));
                   },
                   "PLANETS.DAT", "is not a regular file"},
        DamageCase{"termsDevice",
                   [](const ScratchDir& d) {
                     std::filesystem::create_symlink("/dev/zero", d.Path() / "PLANETS.DAT");
                     fixture::WriteBytes(d.Path() / "PLANETS.NDX",
                                         fixture::IndexBytes(Earth(0, SomeCounts)));
                   },
                   "PLANETS.DAT", "is not a regular file"},
        DamageCase{"termsUnreadable",
                   [](const ScratchDir& d) {
                     std::filesystem::create_directory(d.Path() / "PLANETS.DAT");
                     fixture::WriteBytes(d.Path() / "PLANETS.NDX",
                                         fixture::IndexBytes(Earth(0, SomeCounts)));
                   },
                   "PLANETS.DAT", "is not a regular file"},
        DamageCase{"indexHoldsThreeRecords",
                   [](const ScratchDir& d) {
                     auto index = Earth(0, SomeCounts);
                     index.resize(3);
                     fixture::WritePair(d, index, Filler(10));
                   },
                   "PLANETS.NDX", "read past end of file"},
        DamageCase{"indexRecordCutShort",
                   [](const ScratchDir& d) {
                     std::string bytes = fixture::IndexBytes(Earth(0, SomeCounts));
                     fixture::WriteBytes(d.Path() / "PLANETS.NDX", bytes.substr(0, 3 * 72 + 40));
                     fixture::WriteBytes(d.Path() / "PLANETS.DAT", fixture::TermBytes(Filler(10)));
                   },
                   "PLANETS.NDX", "read past end of file"},
        DamageCase{"termsCutShort",
                   [](const ScratchDir& d) {
                     std::string bytes = fixture::TermBytes(Filler(10));
                     fixture::WriteBytes(d.Path() / "PLANETS.DAT", bytes.substr(0, 7 * 24 + 5));
                     fixture::WriteBytes(d.Path() / "PLANETS.NDX",
                                         fixture::IndexBytes(Earth(0, SomeCounts)));
                   },
                   "PLANETS.DAT", "read past end of file"},
        DamageCase{
            "runBeyondTheTermFile",
            [](const ScratchDir& d) { fixture::WritePair(d, Earth(500, SomeCounts), Filler(10)); },
            "PLANETS.DAT", "read past end of file"},
        DamageCase{
            "negativeStart",
            [](const ScratchDir& d) { fixture::WritePair(d, Earth(-5, SomeCounts), Filler(10)); },
            "PLANETS.DAT", "Invalid argument"},
        DamageCase{"laterSeriesOffTheRun",
                   [](const ScratchDir& d) {
                     auto index = Earth(0, SomeCounts);
                     index[3][12].first = 8;  // R0 belongs at record 7
                     fixture::WritePair(d, index, Filler(11));
                   },
                   "PLANETS.NDX", "damaged index"},
        DamageCase{"seriesFarOutside",
                   [](const ScratchDir& d) {
                     auto index = Earth(0, SomeCounts);
                     index[3][6].first = 30000;
                     fixture::WritePair(d, index, Filler(10));
                   },
                   "PLANETS.NDX", "damaged index"},
        DamageCase{"seriesBeforeTheRun",
                   [](const ScratchDir& d) {
                     auto index = Earth(100, SomeCounts);
                     index[3][1].first = -32768;
                     fixture::WritePair(d, index, Filler(120));
                   },
                   "PLANETS.NDX", "damaged index"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(PlanetLoader, AShortTermFileKeepsWhatWasReadAndItsRoomIsUsed) {
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 3, 0, Counts({{0, 10}}));     // the short file holds 7 of these
  fixture::SetRun(index, 4, 0, Counts({{12, 2630}}));  // 7 + 2630 = 2637 fit
  fixture::SetRun(index, 5, 0, Counts({{12, 2631}}));  // 7 + 2631 do not
  fixture::WriteBytes(dir.Path() / "PLANETS.NDX", fixture::IndexBytes(index));
  const std::string bytes = fixture::TermBytes(Filler(2631));
  for (int nextBody : {4, 5}) {
    fixture::WriteBytes(dir.Path() / "PLANETS.DAT", bytes.substr(0, 7 * 24 + 10));
    OpenPeriod open(dir.Prefix());
    const IoError e = ErrorOf([] { LoadPlanetTerms(3); });
    EXPECT_EQ(e.SystemText, "read past end of file");
    // The files are opened afresh by every load: now the term file is complete.
    fixture::WriteBytes(dir.Path() / "PLANETS.DAT", bytes);
    testing::internal::CaptureStdout();
    if (nextBody == 4) {
      EXPECT_NO_THROW(LoadPlanetTerms(4));
      EXPECT_NEAR(Helio(4, 0).Distance, 2.630, 1e-12);
    } else {
      EXPECT_THROW(LoadPlanetTerms(5), IoError);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              nextBody == 4 ? "" : "!!! ERROR !!! Too many planetary terms !\n");
  }
}

TEST(PlanetLoader, ADirectoryLongerThanEightyCharactersIsRefused) {
  // The first 80 characters name a directory that holds a good pair; the whole name does not
  // exist. Reading the shortened directory's files would be reading someone else's data.
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 3, 0, Counts({{0, 1}}));
  fixture::WritePair(dir, index, Filler(1));
  std::string cut = dir.Prefix();
  if (cut.size() > 78) GTEST_SKIP() << "temporary directory name too long";
  if (cut.size() % 2 == 1) cut += "/";
  while (cut.size() < 80) cut += "./";
  ASSERT_EQ(cut.size(), 80u);
  const std::string longName = cut + "elsewhere/";
  {
    OpenPeriod open(cut);
    EXPECT_NO_THROW(LoadPlanetTerms(3));  // exactly 80 characters are kept whole
  }
  OpenPeriod open(longName);
  const IoError e = ErrorOf([] { LoadPlanetTerms(3); });
  EXPECT_EQ(e.FileName, longName + "PLANETS.NDX");
  EXPECT_NE(e.SystemText.find("80"), std::string::npos);
  EXPECT_NO_THROW(LoadPlanetTerms(9));
}

TEST(PlanetLoader, NothingIsReadOrWrittenOutsideAnOpenPeriod) {
  ScratchDir dir;
  auto index = fixture::EmptyIndex();
  fixture::SetRun(index, 3, 0, Counts({{0, 1}, {12, 1}}));
  fixture::WritePair(dir, index, {Term{1, 0, 0}, Term{1, 0, 0}});
  OpenPlanetData(dir.Prefix());
  LoadPlanetTerms(3);
  EXPECT_EQ(Helio(3, 0).Distance, 1);
  ClosePlanetData();
  // The index still names buffer records, but the buffer is gone.
  EXPECT_EQ(Helio(3, 0).Distance, 0);
  const IoError e = ErrorOf([] { LoadPlanetTerms(3); });
  EXPECT_NE(e.SystemText.find("not opened"), std::string::npos);
  // A new period: body 3 is not loaded in it yet.
  OpenPeriod open(dir.Prefix());
  EXPECT_EQ(Helio(3, 0).Distance, 0);
  ClosePlanetData();
  ClosePlanetData();  // closing twice is harmless
}

namespace {

bool SameBits(const SphericalPosition& a, const SphericalPosition& b) {
  return std::memcmp(&a.Longitude, &b.Longitude, sizeof a.Longitude) == 0 &&
         std::memcmp(&a.Latitude, &b.Latitude, sizeof a.Latitude) == 0 &&
         std::memcmp(&a.Distance, &b.Distance, sizeof a.Distance) == 0;
}

// The Sun of the files in `dir` through an open period and through terms read once, at T.
void ExpectSameSun(const std::string& dir, const PlanetTerms& terms, double T) {
  SphericalPosition fromFiles, fromTerms;
  {
    OpenPeriod open(dir);
    LoadPlanetTerms(3);
    SunGeocentric(3, fromFiles, T);
  }
  SunGeocentric(terms, fromTerms, T);
  EXPECT_TRUE(SameBits(fromFiles, fromTerms))
      << "T " << T << ": " << fromFiles.Longitude << " " << fromTerms.Longitude << ", "
      << fromFiles.Latitude << " " << fromTerms.Latitude << ", " << fromFiles.Distance << " "
      << fromTerms.Distance;
}

}  // namespace

TEST(PreloadedTerms, GiveTheSameBitsAsTheFilesForTheRealEarth) {
  const PlanetTerms terms = ReadPlanetTerms(PLANET_FILES_DIR, 3);
  EXPECT_EQ(terms.Terms.size(), 2425u);
  for (int k = -60; k <= 60; ++k) ExpectSameSun(PLANET_FILES_DIR, terms, k * 0.371 + 1e-3 * k * k);
  ExpectSameSun(PLANET_FILES_DIR, terms, 0);
  ExpectSameSun(PLANET_FILES_DIR, terms, -0.07722108145106092);
}

TEST(PreloadedTerms, GiveTheSameBitsForSeriesOfEveryLengthAndEmptyOnes) {
  // Series of 0 to 9 terms and a long one, so that the cosines taken four at a time, their
  // remainders, empty series between full ones and lanes that run idle all occur.
  const struct {
    const char* name;
    std::array<int, 18> counts;
  } cases[] = {
      {"mixed",
       Counts(
           {{0, 9}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 4}, {8, 7}, {12, 40}, {13, 6}, {17, 8}})},
      {"one series", Counts({{12, 13}})},
      {"one term", Counts({{6, 1}})},
      {"no terms", Counts({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    auto index = fixture::EmptyIndex();
    fixture::SetRun(index, 3, 2, c.counts);
    std::vector<Term> file(2, Term{7, 7, 7});  // records before the run
    for (int k = 0; k < 200; ++k) {
      file.push_back(Term{1e-3 * std::cos(k * 1.7) / (1 + k % 7), k * 0.61, 100.0 + 37.3 * k});
    }
    fixture::WritePair(dir, index, file);
    const PlanetTerms terms = ReadPlanetTerms(dir.Prefix(), 3);
    for (double T : {0.0, 0.25, -1.3, 7.77, -33.0}) ExpectSameSun(dir.Prefix(), terms, T);
  }
}

TEST(PreloadedTerms, FailLikeTheLoaderAndLeaveNoOpenPeriod) {
  ScratchDir missing;
  const IoError e = ErrorOf([&] { ReadPlanetTerms(missing.Prefix(), 3); });
  EXPECT_NE(std::string(e.what()).find(missing.Prefix() + "PLANETS.NDX"), std::string::npos)
      << e.what();
  // Nothing stays open after the failure: loading now has no buffer to load into.
  const IoError closed = ErrorOf([&] { LoadPlanetTerms(3); });
  EXPECT_NE(std::string(closed.what()).find("not opened"), std::string::npos) << closed.what();

  // A body of nine or more has no terms and reads nothing: the Sun then stands at pi.
  const PlanetTerms none = ReadPlanetTerms(missing.Prefix(), 9);
  EXPECT_TRUE(none.Terms.empty());
  SphericalPosition sun;
  SunGeocentric(none, sun, 0.4);
  EXPECT_DOUBLE_EQ(sun.Longitude, std::numbers::pi);
  EXPECT_EQ(sun.Latitude, 0);
  EXPECT_EQ(sun.Distance, 0);
}
