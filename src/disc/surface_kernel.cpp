#include "disc/surface_kernel.h"

#include <algorithm>
#include <array>

namespace disc::surface {

#define SURFACE_DECLARE(ns)                                                             \
  namespace ns {                                                                        \
  void Row(const SurfaceSetup& setup, double dy, std::int32_t first, std::int32_t last, \
           std::uint8_t* row);                                                          \
  void Arctangents(const double* y, const double* x, std::int32_t count, double* out);  \
  void Arcsines(const double* z, std::int32_t count, double* out);                      \
  }
SURFACE_DECLARE(plain)
#ifdef LIBRATION_SURFACE_X86
SURFACE_DECLARE(avx2)
SURFACE_DECLARE(avx512)
#endif
#undef SURFACE_DECLARE

namespace {

// The path that runs: the one asked for where the processor has it, the plain one otherwise.
common::VectorPath Runnable(common::VectorPath path) {
#ifdef LIBRATION_SURFACE_X86
  return common::VectorPathSupported(path) ? path : common::VectorPath::Plain;
#else
  (void)path;
  return common::VectorPath::Plain;
#endif
}

constexpr std::int32_t Block = 8;  // a multiple of every kernel's lanes

}  // namespace

void Row(const SurfaceSetup& setup, double dy, std::int32_t first, std::int32_t last,
         std::uint8_t* row, common::VectorPath path) {
  switch (Runnable(path)) {
#ifdef LIBRATION_SURFACE_X86
    case common::VectorPath::Avx512:
      return avx512::Row(setup, dy, first, last, row);
    case common::VectorPath::Avx2:
      return avx2::Row(setup, dy, first, last, row);
#endif
    default:
      return plain::Row(setup, dy, first, last, row);
  }
}

void Arctangents(const double* y, const double* x, std::int32_t count, double* out,
                 common::VectorPath path) {
  const auto run = [runs = Runnable(path)](const double* ys, const double* xs, std::int32_t n,
                                           double* to) {
    switch (runs) {
#ifdef LIBRATION_SURFACE_X86
      case common::VectorPath::Avx512:
        return avx512::Arctangents(ys, xs, n, to);
      case common::VectorPath::Avx2:
        return avx2::Arctangents(ys, xs, n, to);
#endif
      default:
        return plain::Arctangents(ys, xs, n, to);
    }
  };
  // Whole blocks straight through, the last few values in a block padded with atan2(0, 1).
  const std::int32_t whole = count / Block * Block;
  run(y, x, whole, out);
  if (whole == count) return;
  std::array<double, Block> ys{}, xs{}, to{};
  xs.fill(1);
  std::copy(y + whole, y + count, ys.begin());
  std::copy(x + whole, x + count, xs.begin());
  run(ys.data(), xs.data(), Block, to.data());
  std::copy(to.begin(), to.begin() + (count - whole), out + whole);
}

void Arcsines(const double* z, std::int32_t count, double* out, common::VectorPath path) {
  const auto run = [runs = Runnable(path)](const double* zs, std::int32_t n, double* to) {
    switch (runs) {
#ifdef LIBRATION_SURFACE_X86
      case common::VectorPath::Avx512:
        return avx512::Arcsines(zs, n, to);
      case common::VectorPath::Avx2:
        return avx2::Arcsines(zs, n, to);
#endif
      default:
        return plain::Arcsines(zs, n, to);
    }
  };
  const std::int32_t whole = count / Block * Block;
  run(z, whole, out);
  if (whole == count) return;
  std::array<double, Block> zs{}, to{};
  std::copy(z + whole, z + count, zs.begin());
  run(zs.data(), Block, to.data());
  std::copy(to.begin(), to.begin() + (count - whole), out + whole);
}

}  // namespace disc::surface
