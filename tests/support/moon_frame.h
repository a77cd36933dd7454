// An independent geometric construction for the tests: plain three-vectors in the equatorial
// frame of date, the sky's directions at a right ascension and declination, and the Moon's own
// axes built from its geocentric direction and its libration and position angle alone, with no
// libration formula involved.
#pragma once

#include <cmath>

namespace moon_frame {

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(double k, V3 a) {
  return {k * a.x, k * a.y, k * a.z};
}
inline double Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline V3 Unit(V3 a) {
  return (1 / std::sqrt(Dot(a, a))) * a;
}
// The unit vector towards right ascension alpha, declination delta (radians).
inline V3 Direction(double alpha, double delta) {
  return {std::cos(delta) * std::cos(alpha), std::cos(delta) * std::sin(alpha), std::sin(delta)};
}
// The sky's north and east at a direction of right ascension alpha, declination delta.
inline V3 North(double alpha, double delta) {
  return {-std::sin(delta) * std::cos(alpha), -std::sin(delta) * std::sin(alpha), std::cos(delta)};
}
inline V3 East(double alpha) {
  return {-std::sin(alpha), std::cos(alpha), 0};
}

// The Moon's axes in the equatorial frame of date: x towards its prime meridian on the equator,
// y 90 degrees east of it, and the north pole.
struct MoonAxes {
  V3 x, y, pole;
};

// From the Moon's geocentric direction (alpha, delta), its libration in longitude l and latitude
// b and the position angle P of its axis (radians): the pole tilted by b towards the Earth at
// position angle P, the prime meridian l west of the meridian that faces the Earth.
inline MoonAxes MoonAxesAt(double alpha, double delta, double l, double b, double P) {
  const V3 m = Direction(alpha, delta);
  const V3 pole =
      std::cos(b) * (std::cos(P) * North(alpha, delta) + std::sin(P) * East(alpha)) -
      std::sin(b) * m;
  const V3 w = (1 / std::cos(b)) * ((-1.0 * m) - std::sin(b) * pole);
  const V3 zw = Cross(pole, w);
  return {std::cos(l) * w - std::sin(l) * zw, std::sin(l) * w + std::cos(l) * zw, pole};
}

}  // namespace moon_frame
