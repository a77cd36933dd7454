// One instant of the display: LibrationAt with the generated planetary files, its failures, and
// the pole direction with its rotations.

#include "astro/libration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/obliquity.h"
#include "astro/planets.h"
#include "common/io_error.h"
#include "planet_fixture.h"

using namespace astro;

namespace {

constexpr double Deg = std::numbers::pi / 180;

struct Outputs {
  double ra = -1, dec = -2;
  EphemerisResult eph;
  Outputs() {
    // Recognisable previous contents.
    eph.LibrationL = 11;
    eph.PositionAngle = 12;
    eph.BrightLimbAngle = 13;
  }
  explicit Outputs(const Libration& l)
      : ra(l.RightAscension), dec(l.Declination), eph(l.Ephemeris) {}
};

bool SameBits(const Outputs& a, const Outputs& b) {
  return std::memcmp(&a.ra, &b.ra, sizeof a.ra) == 0 &&
         std::memcmp(&a.dec, &b.dec, sizeof a.dec) == 0 &&
         std::memcmp(&a.eph, &b.eph, sizeof a.eph) == 0;
}

Matrix3 MinusObliquity(double T) {
  return RotationX(-MeanObliquity(T).Angle);
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(LibrationAt, TwelfthOfApril1992WithThePoleDirection) {
  const double T = JulianCenturies(2448724.5);
  ASSERT_EQ(T, -0.07722108145106092);
  const Outputs o(LibrationAt(T));
  EXPECT_NEAR(o.ra / Deg, 134.68847, 5e-6);
  EXPECT_NEAR(o.dec / Deg, 13.76836, 5e-6);
  EXPECT_NEAR(o.eph.LibrationL / Deg, -1.2312, 5e-5);
  EXPECT_NEAR(o.eph.LibrationB / Deg, 4.1998, 5e-5);
  EXPECT_NEAR(o.eph.PositionAngle / Deg, 15.0841, 5e-5);

  EXPECT_NEAR(MeanObliquity(T).Angle / Deg, 23.4402953, 5e-8);
  const PolePosition pole = PoleDirection(o.eph, o.ra, o.dec, MinusObliquity(T));
  EXPECT_NEAR(pole.X, -1.5285, 5e-5);
  EXPECT_NEAR(pole.Y, 0.1016, 5e-5);

  // The same instant again gives the same bits.
  const Outputs again(LibrationAt(T));
  EXPECT_TRUE(SameBits(o, again));
}

TEST(LibrationAt, OnlyThePhaseAndBrightLimbDependOnThePlanetaryFiles) {
  // An Earth without terms puts the Sun at longitude pi, distance 0.
  fixture::ScratchDir dir;
  fixture::WritePair(dir, fixture::EmptyIndex(), {});
  const double T = JulianCenturies(2448724.5);
  const Outputs real(LibrationAt(T));
  const Outputs empty(LibrationAt(T, dir.Prefix()));
  EXPECT_EQ(real.ra, empty.ra);
  EXPECT_EQ(real.dec, empty.dec);
  EXPECT_EQ(real.eph.LibrationL, empty.eph.LibrationL);
  EXPECT_EQ(real.eph.LibrationB, empty.eph.LibrationB);
  EXPECT_EQ(real.eph.OpticalL, empty.eph.OpticalL);
  EXPECT_EQ(real.eph.PhysicalB, empty.eph.PhysicalB);
  EXPECT_EQ(real.eph.PositionAngle, empty.eph.PositionAngle);
  EXPECT_NE(real.eph.PhaseAngle, empty.eph.PhaseAngle);
  EXPECT_NE(real.eph.BrightLimbAngle, empty.eph.BrightLimbAngle);
  // With the real Sun (about 22.3 degrees) the phase is the one of the worked example.
  EXPECT_NEAR(real.eph.PhaseAngle / Deg, 69.08, 0.02);
}

TEST(LibrationAt, AFailureLeavesTheOutputsAndPrintsNothing) {
  const double T = JulianCenturies(2448724.5);
  fixture::ScratchDir missing;  // no files at all
  fixture::ScratchDir tooMany;  // an Earth of 2638 terms
  auto index = fixture::EmptyIndex();
  std::array<int, 18> counts{};
  counts[0] = 2638;
  fixture::SetRun(index, 3, 0, counts);
  fixture::WritePair(tooMany, index, std::vector<fixture::Term>(2638, {1e-6, 0, 0}));

  for (const fixture::ScratchDir* dir : {&missing, &tooMany}) {
    Outputs o;
    const Outputs before = o;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      o = Outputs(LibrationAt(T, dir->Prefix()));
      ADD_FAILURE() << "no IoError";
    } catch (const IoError& e) {
      const std::string expected = dir == &missing ? "No such file" : "too many planetary terms";
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
    // The library reports through the exception alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(SameBits(o, before));
    EXPECT_THROW(DisplayInstantAt(T, T, dir->Prefix()), IoError);
  }
  // And the next call with good files works again.
  const Outputs o(LibrationAt(T));
  EXPECT_NEAR(o.ra / Deg, 134.68847, 5e-6);
}

TEST(DisplayInstant, IsTheLibrationWithThePoleTurnedByTheNamedObliquity) {
  const PlanetTerms earth = ReadEarthTerms();
  for (double T : {-0.07722108145106092, 0.0, 0.2613, -3.5, 9.25}) {
    SCOPED_TRACE(T);
    const Outputs direct(LibrationAt(T, earth));
    const PolePosition ownPole =
        PoleDirection(direct.eph, direct.ra, direct.dec, MinusObliquity(T));

    // The table: the obliquity of the row's own instant.
    const DisplayInstant row = DisplayInstantAt(T, T, earth);
    EXPECT_TRUE(SameBits(Outputs(row.Moon), direct));
    EXPECT_TRUE(SameBits(row.Pole.X, ownPole.X));
    EXPECT_TRUE(SameBits(row.Pole.Y, ownPole.Y));
    // What the view from a place reuses is the same place and orientation.
    EXPECT_TRUE(SameBits(row.Geocentric.Orientation.RightAscension, direct.ra));
    EXPECT_TRUE(SameBits(row.Geocentric.Orientation.LibrationB, direct.eph.LibrationB));

    // The display: the obliquity of the batch's start moves the pole, and nothing else.
    const double batchStart = T - 0.5;
    const DisplayInstant step = DisplayInstantAt(T, batchStart, earth);
    EXPECT_TRUE(SameBits(Outputs(step.Moon), direct));
    const PolePosition batchPole =
        PoleDirection(direct.eph, direct.ra, direct.dec, MinusObliquity(batchStart));
    EXPECT_TRUE(SameBits(step.Pole.X, batchPole.X));
    EXPECT_TRUE(SameBits(step.Pole.Y, batchPole.Y));
    EXPECT_NE(step.Pole.Y, row.Pole.Y);

    // Read afresh from the directory: the same bits as from the terms read once.
    const DisplayInstant fresh = DisplayInstantAt(T, batchStart);
    EXPECT_TRUE(SameBits(Outputs(fresh.Moon), direct));
    EXPECT_TRUE(SameBits(fresh.Pole.X, step.Pole.X));
    EXPECT_TRUE(SameBits(fresh.Pole.Y, step.Pole.Y));
  }
}

// What the window plots of a step, without the Sun: the same bits as the display's instant.
TEST(PlotInstant, IsTheDisplayInstantsLibrationAndPole) {
  const PlanetTerms earth = ReadEarthTerms();
  for (double T = -3.5; T < 9.3; T += 0.0731) {
    SCOPED_TRACE(T);
    for (const double batchStart : {T, T - 0.01, T - 0.5}) {
      const DisplayInstant display = DisplayInstantAt(T, batchStart, earth);
      const PlotInstant plot = PlotInstantAt(T, batchStart);
      EXPECT_TRUE(SameBits(plot.LibrationL, display.Moon.Ephemeris.LibrationL));
      EXPECT_TRUE(SameBits(plot.LibrationB, display.Moon.Ephemeris.LibrationB));
      EXPECT_TRUE(SameBits(plot.Pole.X, display.Pole.X));
      EXPECT_TRUE(SameBits(plot.Pole.Y, display.Pole.Y));
    }
  }
}

// Each rotation alone, from the lunar pole along the third axis: the signs of the angles.
struct PoleCase {
  const char* name;
  double P, b, dec, ra;
  bool obliquity;  // the rotation by minus 23.44 degrees, else the identity
  double x, y;     // degrees
};
void PrintTo(const PoleCase& c, std::ostream* os) {
  *os << c.name;
}

class PoleDirectionRotations : public testing::TestWithParam<PoleCase> {};

TEST_P(PoleDirectionRotations, TurnTheAxisAsTheirSignsSay) {
  const PoleCase& c = GetParam();
  EphemerisResult e;
  e.PositionAngle = c.P * Deg;
  e.LibrationB = c.b * Deg;
  Matrix3 m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (c.obliquity) m = RotationX(-23.44 * Deg);
  const PolePosition pole = PoleDirection(e, c.ra * Deg, c.dec * Deg, m);
  EXPECT_NEAR(pole.X, c.x, 1e-12);
  EXPECT_NEAR(pole.Y, c.y, 1e-12);
}

namespace {
const double S = std::sin(10 * Deg) / Deg;  // 10 degrees off the axis, in the plotted unit
}

INSTANTIATE_TEST_SUITE_P(
    Signs, PoleDirectionRotations,
    testing::Values(PoleCase{"none", 0, 0, 0, 0, false, 0, 0},
                    PoleCase{"positionAngle", 10, 0, 0, 0, false, 0, S},
                    PoleCase{"latitude", 0, 10, 0, 0, false, S, 0},
                    PoleCase{"declination", 0, 0, 10, 0, false, S, 0},
                    PoleCase{"latitudeThenRightAscension", 0, 10, 0, 90, false, 0, -S},
                    // The axis leans by b towards the Earth, and its projection on the sky
                    // stands at P from the north: turning first would give (S cos 10, S).
                    PoleCase{"latitudeAndPositionAngle", 10, 10, 0, 0, false, S,
                             std::cos(10 * Deg) * S},
                    PoleCase{"obliquityOnly", 0, 0, 0, 0, true, 0, std::sin(23.44 * Deg) / Deg}),
    [](const testing::TestParamInfo<PoleCase>& info) { return std::string(info.param.name); });

TEST(LibrationAt, TermsReadOnceGiveTheSameBitsAsTheFiles) {
  const PlanetTerms earth = ReadEarthTerms();
  for (int k = -40; k <= 40; ++k) {
    const double T = k * 0.0917 - 0.0003 * k * k;
    const Outputs fromFiles(LibrationAt(T));
    const Outputs fromTerms(LibrationAt(T, earth));
    EXPECT_TRUE(SameBits(fromFiles, fromTerms)) << "T " << T;
  }
  fixture::ScratchDir missing;
  EXPECT_THROW(ReadEarthTerms(missing.Prefix()), IoError);
}
