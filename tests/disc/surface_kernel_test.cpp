// The surface kernel's own arc tangent and arc sine against the C library's, on every vector
// path this processor runs: within a few units in the last place everywhere, the zeros' signs
// and the quadrants exactly as atan2 has them, and the same bits on every path.

#include "disc/surface_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using common::VectorPath;

constexpr VectorPath Paths[] = {VectorPath::Plain, VectorPath::Avx2, VectorPath::Avx512};

double UlpOf(double v) {
  const double a = std::fabs(v);
  return std::nextafter(a, std::numeric_limits<double>::infinity()) - a;
}

// The error in units of the last place of the C library's value (at least the smallest
// normal's, so that a zero compares sensibly).
double UlpError(double got, double want) {
  return std::fabs(got - want) / std::max(UlpOf(want), std::numeric_limits<double>::min());
}

struct Pair {
  double y, x;
};

// Points of every kind (the kernel's domain: magnitudes below 1e300, not both subnormal): the
// axes and the diagonals with their signed zeros, each side of the
// centres' borders (tangents of pi/16 and 3 pi/16, where the kernel changes its centre), near
// the axes and the diagonals, tiny and huge magnitudes, and a sweep round the circle.
std::vector<Pair> Points() {
  std::vector<Pair> p = {
      {0.0, 1.0},    {-0.0, 1.0},  {0.0, -1.0},    {-0.0, -1.0}, {1.0, 0.0},        {-1.0, 0.0},
      {1.0, -0.0},   {-1.0, -0.0}, {0.0, 0.0},     {-0.0, 0.0},  {0.0, -0.0},       {-0.0, -0.0},
      {1.0, 1.0},    {-1.0, 1.0},  {1.0, -1.0},    {-1.0, -1.0}, {1e-300, 1},       {1, 1e-300},
      {-1e-300, -1}, {3e-310, 1},  {1e300, 3e300}, {5e-324, -1}, {-1e-310, 1e-300},
  };
  for (const double border : {std::tan(M_PI / 16), std::tan(3 * M_PI / 16), 1.0})
    for (int k = -4; k <= 4; ++k) {
      const double t = border + k * 1e-16;
      for (const double sy : {1.0, -1.0})
        for (const double sx : {1.0, -1.0}) {
          p.push_back({sy * t, sx * 1.0});
          p.push_back({sy * 1.0, sx * t});
        }
    }
  for (int k = 0; k < 20000; ++k) {
    const double a = -M_PI + 2 * M_PI * (k + 0.37) / 20000;
    const double r = std::ldexp(1.0, k % 41 - 20);
    p.push_back({r * std::sin(a), r * std::cos(a)});
  }
  return p;
}

TEST(SurfaceKernel, ArcTangentFollowsTheLibraryOnEveryPath) {
  const std::vector<Pair> points = Points();
  std::vector<double> y, x;
  for (const Pair& p : points) {
    y.push_back(p.y);
    x.push_back(p.x);
  }
  // One short of a whole block, so that the padded tail is used too.
  const auto count = static_cast<std::int32_t>(points.size() - 1);
  std::vector<double> first;
  for (const VectorPath path : Paths) {
    if (!common::VectorPathSupported(path)) continue;
    SCOPED_TRACE(common::VectorPathName(path));
    std::vector<double> out(points.size(), 99);
    disc::surface::Arctangents(y.data(), x.data(), count, out.data(), path);
    EXPECT_EQ(out.back(), 99) << "wrote beyond the count";
    double worst = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      const double want = std::atan2(y[i], x[i]);
      ASSERT_EQ(std::signbit(out[i]), std::signbit(want)) << y[i] << " " << x[i];
      if (want == 0 || std::fabs(want) == M_PI) {
        EXPECT_EQ(out[i], want) << y[i] << " " << x[i];
      }
      worst = std::max(worst, UlpError(out[i], want));
      ASSERT_LE(UlpError(out[i], want), 4) << y[i] << " " << x[i] << ": " << out[i] << " " << want;
    }
    RecordProperty(std::string("worst_ulp_") + common::VectorPathName(path), std::to_string(worst));
    out.pop_back();
    if (first.empty()) {
      first = out;
    } else {
      EXPECT_EQ(out, first) << "the paths differ";
    }
  }
}

TEST(SurfaceKernel, ArcSineFollowsTheLibraryOnEveryPath) {
  std::vector<double> z = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 1e-300, -1e-300, 5e-324};
  for (int k = 1; k <= 52; ++k) {
    z.push_back(1 - std::ldexp(1.0, -k));
    z.push_back(-1 + std::ldexp(1.0, -k));
  }
  for (int k = 0; k <= 20000; ++k) z.push_back(-1 + 2.0 * k / 20000);
  for (int k = 0; k < 2000; ++k) z.push_back(std::sin(k * 0.0007853981633974483));
  const auto count = static_cast<std::int32_t>(z.size());
  std::vector<double> first;
  for (const VectorPath path : Paths) {
    if (!common::VectorPathSupported(path)) continue;
    SCOPED_TRACE(common::VectorPathName(path));
    std::vector<double> out(z.size());
    disc::surface::Arcsines(z.data(), count, out.data(), path);
    for (std::int32_t i = 0; i < count; ++i) {
      const double want = std::asin(z[i]);
      ASSERT_EQ(std::signbit(out[i]), std::signbit(want)) << z[i];
      ASSERT_LE(UlpError(out[i], want), 4) << z[i] << ": " << out[i] << " " << want;
    }
    EXPECT_EQ(out[2], std::asin(1.0));
    EXPECT_EQ(out[3], std::asin(-1.0));
    if (first.empty()) {
      first = out;
    } else {
      EXPECT_EQ(out, first) << "the paths differ";
    }
  }
}

}  // namespace
