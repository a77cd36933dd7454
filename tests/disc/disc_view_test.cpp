// The disc picture's geometry and pixels, on small synthetic maps where the right answer is
// known in closed form.

#include "disc/disc_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Deg = std::numbers::pi / 180;

disc::AlbedoMap UniformMap(std::uint8_t grey) {
  return {8, 4, std::vector<std::uint8_t>(32, grey)};
}

struct ProjectionCase {
  const char* what;
  double l, b, rotation;  // degrees
  bool flipX, flipY;
  double latitude, longitude;  // degrees
  double x, y;                 // disc radii, picture axes
  bool visible;
};

TEST(DiscProjection, PlacesPointsOnThePictureAxes) {
  const double c10 = std::cos(10 * Deg), s30 = std::sin(30 * Deg), c30 = std::cos(30 * Deg);
  const ProjectionCase cases[] = {
      {"mean centre at the centre", 0, 0, 0, false, false, 0, 0, 0, 0, true},
      {"the Moon's east to the right (sky west)", 0, 0, 0, false, false, 0, 90, 1, 0, true},
      {"the Moon's west to the left", 0, 0, 0, false, false, 0, -90, -1, 0, true},
      {"north pole up", 0, 0, 0, false, false, 90, 0, 0, 1, true},
      {"far side hidden", 0, 0, 0, false, false, 0, 180, 0, 0, false},
      {"sub-observer point in l at the centre", 10, 0, 0, false, false, 0, 10, 0, 0, true},
      {"sub-observer point in b at the centre", 0, 10, 0, false, false, 10, 0, 0, 0, true},
      {"north pole tipped towards us by b", 0, 10, 0, false, false, 90, 0, 0, c10, true},
      {"axis turned by P towards the sky's east", 0, 0, 30, false, false, 90, 0, -s30, c30, true},
      {"flip x mirrors left and right", 0, 0, 0, true, false, 0, 90, -1, 0, true},
      {"flip y mirrors top and bottom", 0, 0, 0, false, true, 90, 0, 0, -1, true},
      {"flip xy turns half round", 0, 0, 30, true, true, 90, 0, s30, -c30, true},
  };
  const disc::DiscPlace place = disc::PlaceOf(200, 100);
  EXPECT_DOUBLE_EQ(place.CentreX, 100);
  EXPECT_DOUBLE_EQ(place.CentreY, 50);
  EXPECT_DOUBLE_EQ(place.Radius, 45);
  for (const ProjectionCase& c : cases) {
    disc::View v;
    v.SubObserverL = c.l * Deg;
    v.SubObserverB = c.b * Deg;
    v.Rotation = c.rotation * Deg;
    v.FlipX = c.flipX;
    v.FlipY = c.flipY;
    const disc::Projected p = disc::Project(v, place, c.latitude * Deg, c.longitude * Deg);
    EXPECT_EQ(p.Visible, c.visible) << c.what;
    if (!c.visible) continue;
    EXPECT_NEAR(p.DiscX, c.x, 1e-12) << c.what;
    EXPECT_NEAR(p.DiscY, c.y, 1e-12) << c.what;
    EXPECT_NEAR(p.X, 100 + 45 * c.x, 1e-9) << c.what;
    EXPECT_NEAR(p.Y, 50 - 45 * c.y, 1e-9) << c.what;
    // The way back from the pixel to the globe, with the same rotation and flips.
    double lat = 0, lon = 0;
    ASSERT_TRUE(disc::Unproject(v, place, p.X, p.Y, lat, lon)) << c.what;
    EXPECT_NEAR(lat, c.latitude * Deg, 1e-6) << c.what;
    if (std::fabs(c.latitude) < 89) {
      EXPECT_NEAR(std::remainder(lon - c.longitude * Deg, 2 * std::numbers::pi), 0, 1e-6)
          << c.what;
    }
  }
}

// Off the disc there is no point of the globe; points inside come back as they were projected,
// for views turned, tipped and mirrored every way.
TEST(DiscProjection, UnprojectInvertsProjectAndRefusesTheSky) {
  const disc::DiscPlace place = disc::PlaceOf(300, 300);
  disc::View v;
  double lat = 0, lon = 0;
  EXPECT_FALSE(disc::Unproject(v, place, 150 + 136, 150, lat, lon));
  EXPECT_FALSE(disc::Unproject(v, place, 0, 0, lat, lon));
  for (const double l : {-7.0, 0.0, 6.5})
    for (const double b : {-6.0, 5.0})
      for (const double rotation : {0.0, 23.0, -140.0})
        for (const int flips : {0, 1, 2, 3}) {
          v.SubObserverL = l * Deg;
          v.SubObserverB = b * Deg;
          v.Rotation = rotation * Deg;
          v.FlipX = (flips & 1) != 0;
          v.FlipY = (flips & 2) != 0;
          for (const auto& [la, lo] : {std::pair{43.3, -11.4}, std::pair{-17.0, 58.5},
                                       std::pair{-70.0, -80.0}, std::pair{2.0, 88.0}}) {
            const disc::Projected p = disc::Project(v, place, la * Deg, lo * Deg);
            if (!p.Visible) continue;
            ASSERT_TRUE(disc::Unproject(v, place, p.X, p.Y, lat, lon));
            EXPECT_NEAR(lat / Deg, la, 1e-6) << l << " " << b << " " << rotation << " " << flips;
            EXPECT_NEAR(lon / Deg, lo, 1e-6) << l << " " << b << " " << rotation << " " << flips;
          }
        }
}

struct Counts {
  double lit = 0, sumX = 0, sumY = 0;
};

Counts LitPixels(const disc::Picture& p) {
  const disc::DiscPlace place = disc::PlaceOf(p.Width, p.Height);
  Counts c;
  for (std::int32_t y = 0; y < p.Height; ++y)
    for (std::int32_t x = 0; x < p.Width; ++x)
      if (disc::IsLit(p.Pixels[static_cast<std::size_t>(y) * p.Width + x])) {
        ++c.lit;
        c.sumX += x + 0.5 - place.CentreX;
        c.sumY += place.CentreY - (y + 0.5);
      }
  return c;
}

// With the Sun at the phase angle i from the observer, (1 + cos i) / 2 of the disc is lit, on
// the side towards the Sun.
TEST(DiscSurface, LitShareAndSideFollowThePhase) {
  const disc::AlbedoMap map = UniformMap(128);
  for (const double phase : {0.0, 30.0, 60.0, 90.0, 120.0, 150.0, 175.0}) {
    for (const double turn : {0.0, 35.0}) {
      disc::View v;
      v.SubObserverL = 5 * Deg;
      v.SubObserverB = -4 * Deg;
      v.Rotation = turn * Deg;
      // The Sun over the Moon's east, seen at the phase angle from the sub-observer point.
      v.SubsolarL = v.SubObserverL + phase * Deg;
      v.SubsolarB = v.SubObserverB;
      disc::Picture picture(512, 512);
      disc::DrawSurface(picture, map, v, disc::Shading::Flat);
      const Counts c = LitPixels(picture);
      const double radius = disc::PlaceOf(512, 512).Radius;
      const double share = c.lit / (std::numbers::pi * radius * radius);
      // Within a ring of limb pixels: about 1 / radius.
      EXPECT_NEAR(share, (1 + std::cos(phase * Deg)) / 2, 0.01) << phase << " " << turn;
      if (phase > 0 && phase < 175) {
        // The sub-solar point's direction on the disc (the projection of the Sun's direction,
        // whichever side it is on) is the direction of the lit pixels' centroid.
        const disc::Projected sun =
            disc::Project(v, disc::PlaceOf(512, 512), v.SubsolarB, v.SubsolarL);
        const double expected = std::atan2(sun.DiscY, sun.DiscX);
        const double got = std::atan2(c.sumY, c.sumX);
        EXPECT_NEAR(std::remainder(got - expected, 2 * std::numbers::pi), 0, 1.5 * Deg)
            << phase << " " << turn;
      }
    }
  }
}

TEST(DiscSurface, EarthshineStaysBelowTheDarkestDay) {
  static_assert(disc::EarthshineTop < disc::DayFloor);
  disc::View v;
  v.SubsolarL = 100 * Deg;  // the terminator across the disc
  std::int32_t darkestDay = 255, brightestNight = 0;
  for (const std::uint8_t grey : {0, 255}) {
    disc::Picture picture(300, 300);
    disc::DrawSurface(picture, UniformMap(grey), v, disc::Shading::Sun);
    const disc::DiscPlace place = disc::PlaceOf(300, 300);
    for (std::int32_t y = 0; y < 300; ++y)
      for (std::int32_t x = 0; x < 300; ++x) {
        const double dx = x + 0.5 - place.CentreX, dy = place.CentreY - (y + 0.5);
        if (std::hypot(dx, dy) > place.Radius - 1) continue;  // the limb's blended edge
        // Day where the Sun stands above the horizon at the pixel's place.
        const double u = dx / place.Radius, w = dy / place.Radius;
        const double depth = std::sqrt(1 - u * u - w * w);
        const double sunHeight = depth * std::cos(100 * Deg) + u * std::sin(100 * Deg);
        if (std::fabs(sunHeight) < 0.01) continue;  // a pixel's width of terminator
        const std::int32_t level = picture.At(x, y);
        if (sunHeight > 0) {
          darkestDay = std::min(darkestDay, level);
        } else {
          brightestNight = std::max(brightestNight, level);
        }
      }
  }
  EXPECT_GE(darkestDay, disc::DayFloor);
  EXPECT_LE(brightestNight, disc::EarthshineTop);
  EXPECT_GT(brightestNight, 0);  // there is earthshine
}

TEST(DiscSurface, LimbIsBlendedByCoverageAndBackgroundIsBlack) {
  disc::Picture picture(256, 200);
  disc::DrawSurface(picture, UniformMap(128), disc::View{}, disc::Shading::Flat);
  const disc::DiscPlace place = disc::PlaceOf(256, 200);
  const std::uint8_t full = picture.At(128, 100);
  ASSERT_GT(full, disc::DayFloor);
  int blended = 0;
  for (std::int32_t y = 0; y < 200; ++y)
    for (std::int32_t x = 0; x < 256; ++x) {
      const double r = std::hypot(x + 0.5 - place.CentreX, y + 0.5 - place.CentreY);
      const std::uint8_t v = picture.At(x, y);
      if (r >= place.Radius + 0.75) {
        EXPECT_EQ(v, 0) << x << "," << y;
      } else if (r <= place.Radius - 0.75) {
        EXPECT_EQ(v, full) << x << "," << y;
      } else if (v > 0 && v < full) {
        ++blended;
      }
    }
  // Nearly every pixel the limb crosses is a blend, none a hard step.
  EXPECT_GT(blended, 0.8 * 2 * std::numbers::pi * place.Radius);
}

// A map that grows by one step a column: sampled bilinearly, neighbouring pixels of the disc
// differ by a small fraction of a step; sampled at the nearest map pixel they would jump.
TEST(DiscSurface, MapIsSampledBilinearly) {
  disc::AlbedoMap ramp{16, 4, std::vector<std::uint8_t>(64)};
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 16; ++x) ramp.Grey[static_cast<std::size_t>(y) * 16 + x] = 10 * x;
  disc::View v;
  v.SubsolarL = v.SubObserverL;
  disc::Picture picture(512, 512);
  disc::DrawSurface(picture, ramp, v, disc::Shading::Flat);
  int largest = 0;
  for (std::int32_t x = 156; x < 356; ++x)
    largest = std::max(largest, std::abs(picture.At(x + 1, 256) - picture.At(x, 256)));
  EXPECT_LE(largest, 2);
  // Across the middle of the disc the map climbs by more than two columns.
  EXPECT_GT(picture.At(356, 256) - picture.At(156, 256), 20);
}

TEST(DiscOverlays, GridAndMeanCentreLieWhereTheyProject) {
  disc::View v;
  v.SubObserverL = 6 * Deg;
  v.SubObserverB = 5 * Deg;
  v.Rotation = 20 * Deg;
  disc::Picture picture(400, 400);
  disc::DrawGrid(picture, v, 30);
  const disc::DiscPlace place = disc::PlaceOf(400, 400);
  for (const auto& [lat, lon] : {std::pair{0.0, 40.0}, std::pair{30.0, -20.0},
                                 std::pair{-60.0, 0.0}, std::pair{45.0, 30.0}}) {
    const disc::Projected p = disc::Project(v, place, lat * Deg, lon * Deg);
    ASSERT_TRUE(p.Visible);
    EXPECT_EQ(picture.At(static_cast<int>(p.X), static_cast<int>(p.Y)), disc::GridIndex)
        << lat << " " << lon;
  }
  // Half-way between grid lines: nothing.
  const disc::Projected between = disc::Project(v, place, 15 * Deg, 15 * Deg);
  EXPECT_EQ(picture.At(static_cast<int>(between.X), static_cast<int>(between.Y)), 0);

  disc::Picture mean(400, 400);
  disc::DrawMeanOverlays(mean, v);
  const disc::Projected centre = disc::Project(v, place, 0, 0);
  EXPECT_EQ(mean.At(static_cast<int>(centre.X), static_cast<int>(centre.Y)), disc::MeanLimbIndex);
  const disc::Projected limb = disc::Project(v, place, 20 * Deg, 90 * Deg);
  ASSERT_TRUE(limb.Visible);
  EXPECT_EQ(mean.At(static_cast<int>(limb.X), static_cast<int>(limb.Y)), disc::MeanLimbIndex);
}

}  // namespace

namespace {

// A map with detail everywhere, so that a row drawn from the wrong place shows.
disc::AlbedoMap NoisyMap() {
  disc::AlbedoMap map{97, 53, std::vector<std::uint8_t>(97 * 53)};
  std::uint32_t h = 7;
  for (auto& g : map.Grey) {
    h = h * 1664525u + 1013904223u;
    g = static_cast<std::uint8_t>(h >> 24);
  }
  return map;
}

// On any number of threads the picture is DrawSurface's, bit for bit; a band of rows drawn
// alone changes those rows and no others.
TEST(DiscSurface, ThreadsAndBandsDrawTheSamePicture) {
  const disc::AlbedoMap map = NoisyMap();
  disc::View v;
  v.SubObserverL = 6.3 * Deg;
  v.SubObserverB = -5.1 * Deg;
  v.Rotation = 23 * Deg;
  v.FlipX = true;
  v.SubsolarL = 71 * Deg;
  v.SubsolarB = 1.4 * Deg;
  struct Case {
    std::int32_t width, height, threads;
  };
  for (const Case& c : {Case{301, 203, 2}, Case{301, 203, 3}, Case{200, 333, 7},
                        Case{64, 64, 1000}, Case{65, 17, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " +
                 std::to_string(c.threads));
    for (const disc::Shading shading : {disc::Shading::Sun, disc::Shading::Flat}) {
      disc::Picture one(c.width, c.height), many(c.width, c.height);
      disc::DrawSurface(one, map, v, shading);
      std::fill(many.Pixels.begin(), many.Pixels.end(), std::uint8_t{99});
      disc::DrawSurfaceOnThreads(many, map, v, shading, c.threads);
      EXPECT_EQ(many.Pixels, one.Pixels);
    }
  }
  disc::Picture whole(240, 180), band(240, 180);
  disc::DrawSurface(whole, map, v, disc::Shading::Sun);
  std::fill(band.Pixels.begin(), band.Pixels.end(), std::uint8_t{99});
  disc::DrawSurfaceRows(band, map, v, disc::Shading::Sun, 70, 95);
  for (std::int32_t y = 0; y < 180; ++y)
    for (std::int32_t x = 0; x < 240; ++x)
      ASSERT_EQ(band.At(x, y), y >= 70 && y < 95 ? whole.At(x, y) : 99) << x << ", " << y;
}

}  // namespace

namespace {

constexpr common::VectorPath AllPaths[] = {common::VectorPath::Plain, common::VectorPath::Avx2,
                                           common::VectorPath::Avx512};

struct SurfaceView {
  const char* what;
  std::int32_t width, height;
  double l, b, rotation;  // degrees
  bool flipX, flipY;
  double sunL, sunB;  // degrees
  disc::Shading shading;
};

// Views of every kind: the phases from new to full, tipped and turned, mirrored each way, the
// poles and the far side's meridian in sight, odd and tiny sizes and a wide picture.
constexpr SurfaceView SurfaceViews[] = {
    {"gibbous, turned", 301, 301, 5.1, -3.9, 17, false, false, 60, 1.2, disc::Shading::Sun},
    {"crescent, mirrored in x", 256, 256, -6.8, 6.5, -25, true, false, 160, -1.5,
     disc::Shading::Sun},
    {"full, flat, mirrored in y", 199, 233, 2, 1, 200, false, true, 3, 0.5, disc::Shading::Flat},
    {"first quarter, both mirrors", 400, 300, 7.9, -6.9, 95, true, true, 97, 1.5,
     disc::Shading::Sun},
    {"new moon in earthshine", 180, 180, -3, 2, 0, false, false, 178, 0, disc::Shading::Sun},
    {"the north pole at the centre", 151, 151, 0, 90, 33, false, false, 40, 30, disc::Shading::Sun},
    {"the south pole towards us, the far meridian in sight", 160, 160, 180, -60, -70, true, false,
     120, -10, disc::Shading::Flat},
    {"tiny", 7, 5, 1, 1, 10, false, false, 50, 0, disc::Shading::Sun},
    {"one column", 1, 9, 1, 1, 10, false, false, 50, 0, disc::Shading::Sun},
};

disc::View ViewOf(const SurfaceView& c) {
  disc::View v;
  v.SubObserverL = c.l * Deg;
  v.SubObserverB = c.b * Deg;
  v.Rotation = c.rotation * Deg;
  v.FlipX = c.flipX;
  v.FlipY = c.flipY;
  v.SubsolarL = c.sunL * Deg;
  v.SubsolarB = c.sunB * Deg;
  return v;
}

// The surface's formula pixel by pixel in scalar arithmetic with the C library's arc sine and
// arc tangent: the construction of disc_view.h, written out independently of the kernel.
disc::Picture ReferenceSurface(const disc::AlbedoMap& map, const disc::View& view,
                               disc::Shading shading, std::int32_t width, std::int32_t height) {
  disc::Picture picture(width, height);
  const disc::DiscPlace place = disc::PlaceOf(width, height);
  const double r = place.Radius;
  const double sl = std::sin(view.SubObserverL), cl = std::cos(view.SubObserverL);
  const double sb = std::sin(view.SubObserverB), cb = std::cos(view.SubObserverB);
  const double east[3] = {-sl, cl, 0}, north[3] = {-sb * cl, -sb * sl, cb},
               toward[3] = {cb * cl, cb * sl, sb};
  const double sun[3] = {std::cos(view.SubsolarB) * std::cos(view.SubsolarL),
                         std::cos(view.SubsolarB) * std::sin(view.SubsolarL),
                         std::sin(view.SubsolarB)};
  const double cr = std::cos(view.Rotation), sr = std::sin(view.Rotation);
  const double fx = view.FlipX ? -1 : 1, fy = view.FlipY ? -1 : 1;
  const auto grey = [&](std::int32_t c, std::int32_t row) {
    return static_cast<double>(map.Grey[static_cast<std::size_t>(row) * map.Width + c]);
  };
  for (std::int32_t j = 0; j < height; ++j)
    for (std::int32_t i = 0; i < width; ++i) {
      const double dx = (i + 0.5) - place.CentreX, dy = place.CentreY - (j + 0.5);
      const double squared = dx * dx + dy * dy;
      double coverage = 1, scale = 1 / r;
      if (squared > (r > 0.5 ? (r - 0.5) * (r - 0.5) : 0)) {
        const double distance = std::sqrt(squared);
        coverage = std::clamp(r - distance + 0.5, 0.0, 1.0);
        if (coverage <= 0) continue;
        if (distance > r * 0.999999) scale = 0.999999 / distance;
      }
      const double x = fx * dx * scale, y = fy * dy * scale;
      const double u = x * cr + y * sr, w = -x * sr + y * cr;
      const double depth = std::sqrt(std::max(0.0, 1 - u * u - w * w));
      double p[3];
      for (int k = 0; k < 3; ++k) p[k] = u * east[k] + w * north[k] + depth * toward[k];
      const double latitude = std::asin(std::clamp(p[2], -1.0, 1.0));
      const double longitude = std::atan2(p[1], p[0]);
      const double mx = (longitude / (2 * std::numbers::pi) + 0.5) * map.Width - 0.5;
      const double my =
          std::clamp((0.5 - latitude / std::numbers::pi) * map.Height - 0.5, 0.0, map.Height - 1.0);
      const double x0 = std::floor(mx), y0 = std::floor(my);
      const double tx = mx - x0, ty = my - y0;
      auto c0 = static_cast<std::int32_t>(x0);
      c0 = c0 < 0 ? c0 + map.Width : (c0 >= map.Width ? c0 - map.Width : c0);
      const std::int32_t c1 = c0 + 1 == map.Width ? 0 : c0 + 1;
      const auto r0 = static_cast<std::int32_t>(y0);
      const std::int32_t r1 = std::min(r0 + 1, map.Height - 1);
      const double albedo = ((grey(c0, r0) * (1 - tx) + grey(c1, r0) * tx) * (1 - ty) +
                             (grey(c0, r1) * (1 - tx) + grey(c1, r1) * tx) * ty) /
                            255.0;
      const double cosIncidence = p[0] * sun[0] + p[1] * sun[1] + p[2] * sun[2];
      double level;
      if (cosIncidence > 0) {
        double brightness = 1.35 * albedo;
        if (shading == disc::Shading::Sun)
          brightness *= 2 * cosIncidence / (cosIncidence + std::max(depth, 1e-9));
        level =
            disc::DayFloor + std::min(brightness, 1.0) * (disc::GreyLevels - 1 - disc::DayFloor);
      } else {
        level =
            std::min(albedo * 1.6 * disc::EarthshineTop, static_cast<double>(disc::EarthshineTop));
      }
      picture.At(i, j) = static_cast<std::uint8_t>(level * coverage + 0.5);
    }
  return picture;
}

// The kernel's own arc functions move a bilinear sample by a few units in the last place at
// most, which changes a pixel only where its level lies that close to a rounding border: the
// pictures agree with the C library's formula but for very rare pixels, by one level at most.
TEST(DiscSurface, FollowsTheFormulaWithTheLibrarysArcFunctions) {
  const disc::AlbedoMap map = NoisyMap();
  std::int64_t pixels = 0, differing = 0;
  for (const SurfaceView& c : SurfaceViews) {
    SCOPED_TRACE(c.what);
    const disc::View v = ViewOf(c);
    const disc::Picture want = ReferenceSurface(map, v, c.shading, c.width, c.height);
    disc::Picture got(c.width, c.height);
    disc::DrawSurface(got, map, v, c.shading);
    int largest = 0;
    for (std::size_t k = 0; k < got.Pixels.size(); ++k) {
      const int d = std::abs(got.Pixels[k] - want.Pixels[k]);
      largest = std::max(largest, d);
      differing += d != 0;
    }
    pixels += static_cast<std::int64_t>(got.Pixels.size());
    EXPECT_LE(largest, 1);
  }
  EXPECT_LE(differing, pixels / 100000) << differing << " of " << pixels;
  RecordProperty("differing_pixels", std::to_string(differing) + " of " + std::to_string(pixels));
}

// Every vector path draws the same picture, bit for bit, whole or a band of rows at a time.
TEST(DiscSurface, EveryPathDrawsTheSamePixels) {
  const disc::AlbedoMap map = NoisyMap();
  for (const SurfaceView& c : SurfaceViews) {
    SCOPED_TRACE(c.what);
    const disc::View v = ViewOf(c);
    disc::Picture plain(c.width, c.height);
    disc::DrawSurface(plain, map, v, c.shading, common::VectorPath::Plain);
    for (const common::VectorPath path : AllPaths) {
      if (!common::VectorPathSupported(path)) continue;
      SCOPED_TRACE(common::VectorPathName(path));
      disc::Picture picture(c.width, c.height);
      std::fill(picture.Pixels.begin(), picture.Pixels.end(), std::uint8_t{99});
      for (std::int32_t row = 0; row < c.height; row += 7)
        disc::DrawSurfaceRows(picture, map, v, c.shading, row, row + 7, path);
      EXPECT_EQ(picture.Pixels, plain.Pixels);
    }
  }
}

}  // namespace
