#include "disc/disc_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

#include "common/orthographic.h"
#include "disc/surface_kernel.h"

namespace disc {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::int32_t TopLevel = GreyLevels - 1;
// The map holds albedos of about 0.25 (maria) to 0.65 (highlands): stretched so that the brightest
// highlands come near white.
constexpr double Gain = 1.35;

using common::Dot;
using common::UnitOf;
using common::Vec3;

// The observer's axes in the Moon's frame: towards the Moon's east on the disc, towards its
// north on the disc, towards the observer.
struct Axes {
  Vec3 east, north, view;
  double cosR = 1, sinR = 0;
  double flipX = 1, flipY = 1;
};

Axes AxesOf(const View& v) {
  const common::OrthographicAxes o = common::OrthographicAxesAt(v.SubObserverL, v.SubObserverB);
  Axes a;
  a.east = o.east;
  a.north = o.north;
  a.view = o.view;
  a.cosR = std::cos(v.Rotation);
  a.sinR = std::sin(v.Rotation);
  a.flipX = v.FlipX ? -1 : 1;
  a.flipY = v.FlipY ? -1 : 1;
  return a;
}

// Picture axes (x right, y up, disc radii) of the point (u east, w north).
void ToPicture(const Axes& a, double u, double w, double& x, double& y) {
  x = a.flipX * (u * a.cosR - w * a.sinR);
  y = a.flipY * (u * a.sinR + w * a.cosR);
}

void Plot(Picture& picture, double x, double y, std::uint8_t index) {
  const double fx = std::floor(x), fy = std::floor(y);
  if (!(fx >= 0 && fx < picture.Width && fy >= 0 && fy < picture.Height)) return;
  picture.At(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)) = index;
}

Projected ProjectOn(const Axes& a, const DiscPlace& place, double latitude, double longitude) {
  const Vec3 p = UnitOf(latitude, longitude);
  Projected r;
  ToPicture(a, Dot(p, a.east), Dot(p, a.north), r.DiscX, r.DiscY);
  r.X = place.CentreX + r.DiscX * place.Radius;
  r.Y = place.CentreY - r.DiscY * place.Radius;
  r.Visible = Dot(p, a.view) > 0;
  return r;
}

// A curve on the globe through the points of `at` (t from 0 to 1), drawn where it faces the
// observer, in segments short enough to look round. The view's axes are the same for every
// point, so they are worked out once.
template <typename Point>
void DrawCurve(Picture& picture, const View& view, const DiscPlace& place, std::uint8_t index,
               double turns, Point at) {
  const auto steps = static_cast<std::int32_t>(std::clamp(place.Radius * 4 * turns, 16.0, 20000.0));
  const Axes a = AxesOf(view);
  Projected last = ProjectOn(a, place, at(0.0).first, at(0.0).second);
  for (std::int32_t k = 1; k <= steps; ++k) {
    const auto [lat, lon] = at(static_cast<double>(k) / steps);
    const Projected p = ProjectOn(a, place, lat, lon);
    if (p.Visible && last.Visible) DrawSegment(picture, last.X, last.Y, p.X, p.Y, index);
    last = p;
  }
}

}  // namespace

const Palette& DiscPalette() {
  static const Palette palette = [] {
    Palette p{};
    for (std::int32_t i = 0; i < GreyLevels; ++i) {
      const auto g = static_cast<std::uint8_t>((i * 255 + TopLevel / 2) / TopLevel);
      p[static_cast<std::size_t>(i)] = {g, g, g};
    }
    p[GridIndex] = {70, 110, 160};
    p[MeanLimbIndex] = {230, 140, 40};
    p[MarkerIndex] = {255, 60, 60};
    p[LabelIndex] = {250, 220, 90};
    p[CaptionIndex] = {235, 235, 235};
    return p;
  }();
  return palette;
}

DiscPlace PlaceOf(std::int32_t width, std::int32_t height) {
  return {width / 2.0, height / 2.0, 0.45 * std::min(width, height)};
}

Projected Project(const View& view, const DiscPlace& place, double latitude, double longitude) {
  return ProjectOn(AxesOf(view), place, latitude, longitude);
}

bool Unproject(const View& view, const DiscPlace& place, double x, double y, double& latitude,
               double& longitude) {
  const Axes a = AxesOf(view);
  // Undo the flip, then the rotation, to the body's east and north on the disc.
  const double px = a.flipX * (x - place.CentreX) / place.Radius;
  const double py = a.flipY * (place.CentreY - y) / place.Radius;
  const double u = px * a.cosR + py * a.sinR;
  const double w = -px * a.sinR + py * a.cosR;
  return common::FromDisc({a.east, a.north, a.view}, u, w, latitude, longitude);
}

void DrawSurfaceRows(Picture& picture, const AlbedoMap& map, const View& view, Shading shading,
                     std::int32_t firstRow, std::int32_t endRow, common::VectorPath path) {
  const DiscPlace place = PlaceOf(picture.Width, picture.Height);
  const Axes a = AxesOf(view);
  const Vec3 sun = UnitOf(view.SubsolarB, view.SubsolarL);
  const double radius = place.Radius;
  SurfaceSetup setup;
  setup.centreX = place.CentreX;
  setup.radius = radius;
  setup.inverseRadius = 1 / radius;
  setup.inner = radius > 0.5 ? (radius - 0.5) * (radius - 0.5) : 0;
  setup.edge = radius * 0.999999;
  setup.flipX = a.flipX;
  setup.flipY = a.flipY;
  setup.cosR = a.cosR;
  setup.sinR = a.sinR;
  for (const auto& [to, from] : {std::pair{setup.east, a.east}, std::pair{setup.north, a.north},
                                 std::pair{setup.view, a.view}, std::pair{setup.sun, sun}}) {
    to[0] = from.x;
    to[1] = from.y;
    to[2] = from.z;
  }
  setup.grey = map.Grey.data();
  setup.mapWidth = map.Width;
  setup.mapHeight = map.Height;
  setup.sunShading = shading == Shading::Sun ? 1 : 0;
  setup.gain = Gain;
  setup.dayFloor = DayFloor;
  setup.dayRange = TopLevel - DayFloor;
  setup.earthshineTop = EarthshineTop;
  for (std::int32_t j = std::max(firstRow, 0); j < std::min(endRow, picture.Height); ++j) {
    std::uint8_t* row = picture.Pixels.data() + static_cast<std::size_t>(j) * picture.Width;
    const double dy = place.CentreY - (j + 0.5);
    // Columns that the disc may touch: the rest of the row is background.
    const double half =
        radius + 1 > std::fabs(dy) ? std::sqrt((radius + 1) * (radius + 1) - dy * dy) : -1;
    const auto first = static_cast<std::int32_t>(
        std::clamp(std::floor(place.CentreX - half), 0.0, static_cast<double>(picture.Width)));
    const auto last = static_cast<std::int32_t>(
        std::clamp(std::ceil(place.CentreX + half), 0.0, static_cast<double>(picture.Width)));
    std::fill(row, row + first, std::uint8_t{0});
    std::fill(row + last, row + picture.Width, std::uint8_t{0});
    if (first < last) surface::Row(setup, dy, first, last, row, path);
  }
}

void DrawSurface(Picture& picture, const AlbedoMap& map, const View& view, Shading shading,
                 common::VectorPath path) {
  DrawSurfaceRows(picture, map, view, shading, 0, picture.Height, path);
}

void DrawSurfaceOnThreads(Picture& picture, const AlbedoMap& map, const View& view,
                          Shading shading, std::int32_t threads) {
  // Bands of rows in turn, so that every thread gets a share of the disc's wide middle rows.
  constexpr std::int32_t Band = 16;
  const std::int32_t bands = (picture.Height + Band - 1) / Band;
  threads = std::clamp(threads, 1, std::max(bands, 1));
  if (threads == 1) return DrawSurface(picture, map, view, shading);
  const auto draw = [&](std::int32_t from) {
    for (std::int32_t b = from; b < bands; b += threads)
      DrawSurfaceRows(picture, map, view, shading, b * Band, (b + 1) * Band);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (std::int32_t t = 1; t < threads; ++t) helpers.emplace_back(draw, t);
  draw(0);
  for (std::thread& h : helpers) h.join();
}

void DrawSegment(Picture& picture, double x1, double y1, double x2, double y2, std::uint8_t index) {
  const double length = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
  if (!(length < 1e6)) return;
  const auto steps = static_cast<std::int32_t>(std::ceil(length));
  for (std::int32_t k = 0; k <= steps; ++k) {
    const double t = steps == 0 ? 0 : static_cast<double>(k) / steps;
    Plot(picture, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, index);
  }
}

void DrawGrid(Picture& picture, const View& view, double stepDegrees) {
  if (!(stepDegrees > 0)) return;
  const DiscPlace place = PlaceOf(picture.Width, picture.Height);
  const double step = stepDegrees * Pi / 180;
  for (double lat = 0; lat < Pi / 2 - 1e-9; lat += step) {
    for (const double sign : {1.0, -1.0}) {
      if (lat == 0 && sign < 0) continue;
      DrawCurve(picture, view, place, GridIndex, std::cos(lat), [&](double t) {
        return std::pair{sign * lat, -Pi + 2 * Pi * t};
      });
    }
  }
  for (double lon = 0; lon < 2 * Pi - 1e-9; lon += step) {
    DrawCurve(picture, view, place, GridIndex, 0.5, [&](double t) {
      return std::pair{-Pi / 2 + Pi * t, lon};
    });
  }
}

void DrawMeanOverlays(Picture& picture, const View& view) {
  const DiscPlace place = PlaceOf(picture.Width, picture.Height);
  // The mean limb is the pair of meridians 90 degrees east and west.
  for (const double lon : {Pi / 2, -Pi / 2}) {
    DrawCurve(picture, view, place, MeanLimbIndex, 0.5, [&](double t) {
      return std::pair{-Pi / 2 + Pi * t, lon};
    });
  }
  const Projected centre = Project(view, place, 0, 0);
  if (!centre.Visible) return;
  const double arm = std::max(3.0, place.Radius / 40);
  DrawSegment(picture, centre.X - arm, centre.Y, centre.X + arm, centre.Y, MeanLimbIndex);
  DrawSegment(picture, centre.X, centre.Y - arm, centre.X, centre.Y + arm, MeanLimbIndex);
}

double MarkerRadius(const DiscPlace& place) {
  return std::max(4.0, place.Radius / 30);
}

void DrawMarker(Picture& picture, double x, double y, std::uint8_t index) {
  const double ring = MarkerRadius(PlaceOf(picture.Width, picture.Height));
  const auto steps = static_cast<std::int32_t>(std::ceil(ring * 8));
  for (std::int32_t k = 0; k < steps; ++k) {
    const double t = 2 * Pi * k / steps;
    Plot(picture, x + ring * std::cos(t), y + ring * std::sin(t), index);
    Plot(picture, x + (ring + 1) * std::cos(t), y + (ring + 1) * std::sin(t), index);
  }
}

}  // namespace disc
