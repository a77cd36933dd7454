// The Moon's disc as the observer sees it: an orthographic view of the globe with the albedo
// map, lit from the sub-solar point, on a picture of palette indexes. Plain C++, no window
// system: the picture is a buffer that the caller writes as PNG or GIF.
//
// Construction: a selenographic point (latitude beta, longitude lambda, east positive) is the
// unit vector p = (cos beta cos lambda, cos beta sin lambda, sin beta) of the Moon's frame (x
// towards the mean centre, z the north pole). Seen from the direction v of the sub-observer
// point (l, b), its place on the disc in disc radii is u = p . (-sin l, cos l, 0) towards the
// Moon's east (which an observer sees towards the sky's west) and w = p . (-sin b cos l,
// -sin b sin l, cos b) towards the Moon's north; the point faces the observer while p . v > 0.
// The Moon's north stands at the position angle P of its axis, counted from the sky's north
// through east (to the left on a picture with north up), so the picture's axes (x right, y up)
// are (u, w) turned counter-clockwise by the rotation: P, or P minus the parallactic angle to
// have the zenith up. A flip mirrors the result last. The Sun shines along s, the unit vector of
// the sub-solar point: p . s is the cosine of the Sun's zenith distance there (above 0: day).
// The axes and their inverse are common/orthographic.h's, shared with astro's features.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/vector_path.h"

namespace disc {

// A grey albedo map, equirectangular: column 0 begins at longitude -180, the last ends at 180;
// row 0 begins at latitude 90, the last ends at -90. Samples are taken at pixel centres.
struct AlbedoMap {
  std::int32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Grey;  // row by row
};

// The picture: one palette index a pixel, row by row from the top.
struct Picture {
  std::int32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
  Picture() = default;
  Picture(std::int32_t width, std::int32_t height)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, 0) {}
  std::uint8_t& At(std::int32_t x, std::int32_t y) {
    return Pixels[static_cast<std::size_t>(y) * Width + x];
  }
  std::uint8_t At(std::int32_t x, std::int32_t y) const {
    return Pixels[static_cast<std::size_t>(y) * Width + x];
  }
};

// The palette: grey levels 0 .. GreyLevels - 1 from black to white, then the overlay colours.
inline constexpr std::int32_t GreyLevels = 232;
inline constexpr std::uint8_t GridIndex = 232;      // selenographic grid
inline constexpr std::uint8_t MeanLimbIndex = 233;  // the mean limb and the mean centre
inline constexpr std::uint8_t MarkerIndex = 234;    // the marked feature
inline constexpr std::uint8_t LabelIndex = 235;     // feature names and their ticks
inline constexpr std::uint8_t CaptionIndex = 236;   // the caption
// Night-side levels (earthshine) are at most EarthshineTop; every day-side pixel of the disc
// (before the limb's edge blends it with the background) is at least DayFloor, so the darkest
// lit surface is always brighter than the brightest earthshine.
inline constexpr std::int32_t EarthshineTop = 12;
inline constexpr std::int32_t DayFloor = 20;
using Palette = std::array<std::array<std::uint8_t, 3>, 256>;
const Palette& DiscPalette();

// Where the observer looks from and how the picture is turned. Radians.
struct View {
  double SubObserverL = 0, SubObserverB = 0;  // selenographic, east positive
  double Rotation = 0;  // the Moon's north from the picture's up, counter-clockwise as seen
  bool FlipX = false, FlipY = false;  // mirror left-right, top-bottom
  double SubsolarL = 0, SubsolarB = 0;
};

enum class Shading {
  Sun,  // Lommel-Seeliger: albedo times 2 cos i / (cos i + cos e), a dusty surface's law
  Flat  // every day-side pixel at its albedo
};

// The disc's centre (pixels, from the picture's top-left corner; pixel (i, j) covers i .. i + 1)
// and radius: the picture's centre and 45 % of its smaller side.
struct DiscPlace {
  double CentreX = 0, CentreY = 0, Radius = 0;
};
DiscPlace PlaceOf(std::int32_t width, std::int32_t height);

// A selenographic point (radians) on the picture: pixel coordinates (as DiscPlace's), its place
// in disc radii along the picture's axes (x right, y up: with the sky's north up and no flip,
// x towards the sky's west and y towards its north), and whether it faces the observer.
struct Projected {
  double X = 0, Y = 0;
  double DiscX = 0, DiscY = 0;
  bool Visible = false;
};
Projected Project(const View& view, const DiscPlace& place, double latitude, double longitude);
// The way back: the selenographic latitude and longitude (radians, longitude -pi .. pi) of the
// facing point under the picture's point (x, y) in pixels; false off the disc.
bool Unproject(const View& view, const DiscPlace& place, double x, double y, double& latitude,
               double& longitude);

// The surface: every pixel of the picture, black off the disc, the limb's edge blended with the
// black by the share of the pixel the disc covers; the map sampled bilinearly; the night side in
// faint earthshine.
// The arithmetic runs on the given vector path (common/vector_path.h), every path giving the
// same pixels.
void DrawSurface(Picture& picture, const AlbedoMap& map, const View& view, Shading shading,
                 common::VectorPath path = common::BestVectorPath());
// The same for the rows firstRow to endRow - 1 alone (cut to the picture), the others left as
// they are; each pixel depends on nothing but its place, so rows may be drawn in any order and on
// several threads at once.
void DrawSurfaceRows(Picture& picture, const AlbedoMap& map, const View& view, Shading shading,
                     std::int32_t firstRow, std::int32_t endRow,
                     common::VectorPath path = common::BestVectorPath());
// DrawSurface's picture, bit for bit, on `threads` threads (the calling one among them): bands
// of 16 rows in turn. For a window that draws the disc at its frame rate.
void DrawSurfaceOnThreads(Picture& picture, const AlbedoMap& map, const View& view,
                          Shading shading, std::int32_t threads);

// Overlays, drawn over the surface in their palette index.
// Parallels and meridians every stepDegrees (the equator and the zero meridian among them).
void DrawGrid(Picture& picture, const View& view, double stepDegrees);
// The mean limb (the great circle 90 degrees from the mean centre) and a cross at the mean
// centre (0, 0), where they face the observer.
void DrawMeanOverlays(Picture& picture, const View& view);
// The radius of DrawMarker's ring on a picture with that disc (pixels); the ring is two pixels
// wide outwards from it.
double MarkerRadius(const DiscPlace& place);
// A ring around a point of the picture, the point itself left free.
void DrawMarker(Picture& picture, double x, double y, std::uint8_t index);
// A line of one pixel's width, both ends included, cut to the picture.
void DrawSegment(Picture& picture, double x1, double y1, double x2, double y2, std::uint8_t index);

// Whether the pixel shows the day side of the disc (a grey level at or above DayFloor).
inline bool IsLit(std::uint8_t pixel) {
  return pixel >= DayFloor && pixel < GreyLevels;
}

}  // namespace disc
