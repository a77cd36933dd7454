// The sum of a VSOP87 series, where nearly all of an instant's time goes.
//
// Where the processor has AVX2 and the C library a four-wide cosine (glibc's libmvec on x86-64),
// the cosines are taken four at a time: the Earth's 2425 terms then take 5.7 microseconds instead
// of 29.8 with the scalar cos, five times faster. The arguments are formed and the products added
// exactly as in the scalar loop, in the same order; only the cosine routine differs, by a few
// units in the last place at most. Elsewhere the scalar loop is the only one.
#pragma once

#include <cstdint>

namespace astro {

// One term A cos(B + C tau) of a series, tau in Julian millennia: A in radians for L and B, in
// astronomical units for R; B in radians; C in radians per Julian millennium.
struct SeriesTerm {
  double A = 0, B = 0, C = 0;
};

// Given n terms (A in the series' unit, B in radians, C in radians per Julian millennium) and
// tau in Julian millennia; returns the sum of A cos(B + C tau), added up in the terms' order,
// with the vector cosine where the processor has it.
double SeriesSum(const SeriesTerm* term, std::int32_t n, double tau);

// The same sum with the scalar cos only: the reference the vector path keeps to.
double SeriesSumScalar(const SeriesTerm* term, std::int32_t n, double tau);

// The products A cos(B + C tau) of n terms given as columns a, b, c, written to products: each
// is its term's share of SeriesSum, with the same cosine routine for the same terms (four at a
// time from the series' start, the rest one by one) and the same roundings, so that adding
// them up in order gives SeriesSum's result to the bit.
void SeriesProducts(const double* a, const double* b, const double* c, std::int32_t n, double tau,
                    double* products);
// The same with the scalar cos only.
void SeriesProductsScalar(const double* a, const double* b, const double* c, std::int32_t n,
                          double tau, double* products);

}  // namespace astro
