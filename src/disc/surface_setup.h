// What the surface's kernels need of a picture, worked out once for it: plain numbers, so that
// the kernels compiled for each instruction set (surface_kernel.inc) share this header without
// sharing any inline code (no member has a default, so the type has no constructor of its own).
#pragma once

#include <cstdint>

namespace disc {

struct SurfaceSetup {
  // The disc on the picture (pixels): its centre's column and its radius, the square of the
  // radius within which a pixel lies wholly inside, and the distance beyond which an edge pixel
  // shows the surface just inside the limb.
  double centreX, radius, inverseRadius, inner, edge;
  // From the picture's axes to the body's east and north on the disc: the flips (1 or -1),
  // then the rotation's cosine and sine.
  double flipX, flipY, cosR, sinR;
  // The observer's axes in the Moon's frame (towards its east and north on the disc, towards
  // the observer) and the unit vector of the sub-solar point.
  double east[3], north[3], view[3], sun[3];
  // The albedo map, row by row from latitude 90.
  const std::uint8_t* grey;
  std::int32_t mapWidth, mapHeight;
  // 1 for the Sun's shading (Lommel-Seeliger), 0 for flat; the albedo's gain, the day side's
  // lowest level and its range above it, the earthshine's highest level.
  std::int32_t sunShading;
  double gain, dayFloor, dayRange, earthshineTop;
};

}  // namespace disc
