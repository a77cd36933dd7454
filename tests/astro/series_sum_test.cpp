#include "astro/series_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace astro;

// Terms of the size the Earth's series have: amplitudes up to 1, frequencies up to 1e4 rad per
// millennium.
std::vector<SeriesTerm> RandomTerms(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> a(-1.0, 1.0), b(0.0, 6.3), c(0.0, 1e4);
  std::vector<SeriesTerm> terms(static_cast<std::size_t>(n));
  for (SeriesTerm& t : terms) t = {a(gen), b(gen), c(gen)};
  return terms;
}

// Whatever cosine the processor gets, every term counts with its own amplitude and argument, the
// tail past the last group of four included: each term alone must give A cos(B + C tau).
TEST(SeriesSum, EachTermCountsOnce) {
  const std::vector<SeriesTerm> terms = RandomTerms(11, 1);
  for (std::size_t k = 0; k < terms.size(); ++k) {
    std::vector<SeriesTerm> one(terms.size());
    one[k] = terms[k];
    const double tau = -0.0077;
    const double expected = terms[k].A * std::cos(terms[k].B + terms[k].C * tau);
    EXPECT_NEAR(SeriesSum(one.data(), static_cast<std::int32_t>(one.size()), tau), expected, 1e-15)
        << k;
  }
}

// The vector path differs from the scalar one only by the cosine's last-place rounding.
TEST(SeriesSum, MatchesTheScalarSum) {
  for (int n : {0, 1, 3, 4, 5, 8, 2425}) {
    const std::vector<SeriesTerm> terms = RandomTerms(n, static_cast<unsigned>(n) + 7);
    for (double tau : {-0.2, -0.0077, 0.0, 0.05}) {
      const double scalar = SeriesSumScalar(terms.data(), n, tau);
      EXPECT_NEAR(SeriesSum(terms.data(), n, tau), scalar, 1e-12) << n << " " << tau;
    }
  }
  EXPECT_EQ(SeriesSum(nullptr, 0, 0.3), 0.0);
}

}  // namespace
