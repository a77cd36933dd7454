// The instruction set of the numerical kernels that are compiled once per set and chosen when
// the program starts (the series' sines in astro, the disc's pixels in disc): one choice for
// all of them, so that LIBRATION_VECTOR_PATH moves every kernel at once.
//
// Kernels compiled for a wider set must not include this header: its inline functions would be
// compiled there with the wider instructions, and the linker may keep that copy for everyone.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace common {

enum class VectorPath { Plain, Avx2, Avx512 };

inline const char* VectorPathName(VectorPath path) {
  switch (path) {
    case VectorPath::Plain:
      return "plain";
    case VectorPath::Avx2:
      return "avx2";
    case VectorPath::Avx512:
      return "avx512";
  }
  return "?";
}

// The widest path this processor runs: AVX-512, AVX2 with FMA, or the plain one.
inline VectorPath WidestVectorPath() {
#if defined(__x86_64__)
  static const VectorPath widest = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return VectorPath::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return VectorPath::Avx2;
    return VectorPath::Plain;
  }();
  return widest;
#else
  return VectorPath::Plain;
#endif
}

// The path that the word `wanted` (a name, or null) names if it is not wider than `widest`;
// otherwise `widest`.
inline VectorPath NarrowedVectorPath(const char* wanted, VectorPath widest) {
  if (wanted == nullptr) return widest;
  for (VectorPath p : {VectorPath::Plain, VectorPath::Avx2, VectorPath::Avx512})
    if (std::strcmp(wanted, VectorPathName(p)) == 0 &&
        static_cast<int>(p) <= static_cast<int>(widest))
      return p;
  return widest;
}

// The path of every kernel that is not told one: the widest, or a narrower one that the
// environment's LIBRATION_VECTOR_PATH names (plain, avx2 or avx512), so that one machine can
// measure the others' paths. Chosen once, at the first call.
inline VectorPath BestVectorPath() {
  static const VectorPath chosen =
      NarrowedVectorPath(std::getenv("LIBRATION_VECTOR_PATH"), WidestVectorPath());
  return chosen;
}

// Whether this processor runs a path; the plain one always.
inline bool VectorPathSupported(VectorPath path) {
  return static_cast<int>(path) <= static_cast<int>(WidestVectorPath());
}

}  // namespace common
