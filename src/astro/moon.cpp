#include "astro/moon.h"

#include <cmath>
#include <cstddef>

#include "astro/series_terms.h"
#include "astro/vector_trig.h"

namespace astro {

const std::array<QuarticCoefficients, 6> MoonArgumentPolynomials = {{
    {{125.044555, -1934.1361849, 0.0020762, 2.139449e-06, -1.64973e-08}},      // Omega
    {{297.8502042, 445267.1115168, -0.00163, 1.831945e-06, -8.84447e-09}},     // D
    {{357.5291092, 35999.0502909, -0.0001536, 4.083299e-08, 0.0}},             // M
    {{134.9634114, 477198.8676313, 0.008997, 1.434741e-05, -6.79717e-08}},     // M'
    {{93.2720993, 483202.0175273, -0.0034029, -2.836075e-07, 1.15833e-09}},    // F
    {{218.3164591, 481267.88134236, -0.0013268, 1.855835e-06, -1.53388e-08}},  // L'
}};

const std::array<LongitudeDistanceTerm, 60> LongitudeDistanceTerms = {{
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
}};

const std::array<LatitudeTerm, 60> LatitudeTerms = {{
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
}};

namespace {

double Argument(std::size_t row, double T) {
  return Reduce2Pi(static_cast<double>(Poly4(MoonArgumentPolynomials[row], T) * DegToRad));
}

// The arguments of the periodic terms in the batch's layout of series_terms.h: the sines of the
// longitude terms, the sines of the latitude terms, the eight additive terms below, and then the
// cosines of the longitude terms for the distance, so that a direction alone takes the first
// blocks only.
constexpr std::size_t TermCount = series_terms::MoonTermCount;
static_assert(LongitudeDistanceTerms.size() == TermCount && LatitudeTerms.size() == TermCount,
              "the two tables make blocks together");
constexpr std::size_t AdditiveCount = series_terms::MoonAdditiveCount;
constexpr std::size_t LatitudeAt = series_terms::MoonLatitudeAt;
constexpr std::size_t AdditiveAt = series_terms::MoonAdditiveAt;
constexpr std::size_t DistanceAt = series_terms::MoonDistanceAt;
constexpr std::size_t BatchSize = series_terms::MoonBatchSize;
constexpr std::int32_t Blocks = series_terms::MoonBlocks;
constexpr std::int32_t DirectionBlocks = (DistanceAt + vector_trig::Width - 1) / vector_trig::Width;
constexpr std::size_t PaddedSize = series_terms::MoonPaddedSize;

// 0 for a sine, 1 for a cosine, in the order of the batch.
constexpr std::array<double, PaddedSize> Quarters = [] {
  std::array<double, PaddedSize> q{};
  for (std::size_t i = DistanceAt; i < BatchSize; ++i) q[i] = 1;
  q[AdditiveAt + 7] = 1;  // cos F
  return q;
}();

// The coefficients of the terms as doubles (exactly their integers) and the power of E each
// carries.
struct TermFactors {
  double Longitude = 0, Distance = 0, Latitude = 0;
  std::int32_t LongitudeE = 0, LatitudeE = 0;
};
// Made when the program starts, from the tables (constant-initialised before it).
const std::array<TermFactors, TermCount> MoonTermFactors = [] {
  std::array<TermFactors, TermCount> f{};
  for (std::size_t i = 0; i < TermCount; ++i) {
    const LongitudeDistanceTerm& l = LongitudeDistanceTerms[i];
    const LatitudeTerm& b = LatitudeTerms[i];
    f[i].Longitude = l.Longitude;
    f[i].Distance = l.Distance;
    f[i].Latitude = b.Latitude;
    f[i].LongitudeE = l.M < 0 ? -l.M : l.M;
    f[i].LatitudeE = b.M < 0 ? -b.M : b.M;
  }
  return f;
}();

// The term's argument D d + M m + M' m' + F f, its multiples added in that order.
// (A multiple 0 adds a zero, which changes no sum.)
template <typename Term>
double TermArgument(const Term& t, const FundamentalArguments& a) {
  return ((t.D * a.D + t.M * a.M) + t.MPrime * a.MPrime) + t.F * a.F;
}

}  // namespace

FundamentalArguments MoonArguments(double T) {
  FundamentalArguments a;
  a.Omega = Argument(0, T);
  a.D = Argument(1, T);
  a.M = Argument(2, T);
  a.MPrime = Argument(3, T);
  a.F = Argument(4, T);
  a.E = 1.0 - (7.4e-6 * T + 0.002516) * T;
  return a;
}

void MoonPosition(double T, SphericalPosition& position) {
  position = MoonPosition(T, MoonArguments(T));
}

namespace {

// The additive terms' arguments from L', A1, A2, A3 and the mean arguments, into the batch.
void PutAdditive(double* additive, double lPrime, double a1, double a2, double a3,
                 const FundamentalArguments& args) {
  additive[0] = a1;
  additive[1] = lPrime - args.F;
  additive[2] = a2;
  additive[3] = lPrime;
  additive[4] = a3;
  additive[5] = lPrime - args.MPrime;
  additive[6] = lPrime + args.MPrime;
  additive[7] = args.F;
}

// The three sums of the periodic terms: longitude and latitude in 1e-6 degree, distance in m.
struct Sums {
  double L = 0, B = 0, R = 0;
};

// The sums from the batch's values (in the batch's order) and E.
Sums SumsOf(const double* sines, double E, bool distance) {
  // Every term in M carries E, those in 2M its square; a term without M is multiplied by
  // nothing (which is what a factor 1 does). The three sums run side by side, each in its own
  // order.
  const double ePower[3] = {1.0, E, E * E};
  double sumL = 0.0;
  double sumR = 0.0;
  double sumB = 0.0;
  for (std::size_t i = 0; i < TermCount; ++i) {
    const std::int32_t el = MoonTermFactors[i].LongitudeE, eb = MoonTermFactors[i].LatitudeE;
    const double sl = el == 0 ? sines[i] : sines[i] * ePower[el];
    sumL = sumL + MoonTermFactors[i].Longitude * sl;
    if (distance) {
      const double sr = el == 0 ? sines[DistanceAt + i] : sines[DistanceAt + i] * ePower[el];
      sumR = sumR + MoonTermFactors[i].Distance * sr;
    }
    const double sb = eb == 0 ? sines[LatitudeAt + i] : sines[LatitudeAt + i] * ePower[eb];
    sumB = sumB + MoonTermFactors[i].Latitude * sb;
  }

  // Venus, Jupiter and the flattening of the Earth.
  const double* s = sines + AdditiveAt;
  const double sinA1 = s[0];
  sumL = sumL + 3958.0 * sinA1;
  sumL = sumL + 1962.0 * s[1];
  sumL = sumL + 318.0 * s[2];
  sumB = sumB - 2235.0 * s[3];
  sumB = sumB + 382.0 * s[4];
  sumB = sumB + 350.0 * sinA1 * s[7];  // 175 sin(A1 - F) + 175 sin(A1 + F)
  sumB = sumB + 127.0 * s[5];
  sumB = sumB - 115.0 * s[6];
  return {sumL, sumB, sumR};
}

// The place from the sums and L'.
SphericalPosition PlaceOf(const Sums& sums, double lPrime, bool distance) {
  // Not reduced from above: L' is below 2 pi, and the periodic sum may carry it a little past.
  SphericalPosition position;
  double lambda = static_cast<double>(lPrime + sums.L * 1.7453292519943295e-08L);
  if (lambda < 0.0) lambda = static_cast<double>(lambda + TwoPi);
  position.Longitude = lambda;
  position.Latitude = static_cast<double>(sums.B * 1e-6L * DegToRad);
  position.Distance = distance ? 385000.56 + sums.R * 0.001 : 0.0;
  return position;
}

double PlanetaryArgument(double constant, double rate, double T) {
  return static_cast<double>((constant + rate * T) * DegToRad);
}

// The batch of a carried place: the direction's and the distance's values, then the
// companions that the direction's values lack: the latitude terms' cosines and the additive
// terms' other quarter (the longitude terms' cosines are the distance's values).
constexpr std::size_t CompanionAt = series_terms::MoonCompanionAt;
constexpr std::size_t CarriedPaddedSize = series_terms::MoonCarriedPaddedSize;
constexpr std::int32_t CarriedBlocks =
    static_cast<std::int32_t>(CarriedPaddedSize / vector_trig::Width);

constexpr std::array<double, CarriedPaddedSize> CarriedQuarters = [] {
  std::array<double, CarriedPaddedSize> q{};
  for (std::size_t i = 0; i < PaddedSize; ++i) q[i] = Quarters[i];
  for (std::size_t i = 0; i < TermCount; ++i) q[CompanionAt + i] = 1;
  for (std::size_t i = 0; i < AdditiveCount; ++i)
    q[CompanionAt + TermCount + i] = 1 - Quarters[AdditiveAt + i];
  return q;
}();

// Each term's turn in a Julian century at J2000.0 (radians) times its coefficient, and its
// square's half times the coefficient, with the power of E that the term carries: a sum's rate
// is the sum of rate times cosine, its acceleration minus that of half-square times sine.
struct TermRates {
  std::array<double, TermCount> Rate{}, HalfSquare{};
  std::array<std::int32_t, TermCount> PowerOfE{};
};
constexpr double TurnOf(std::int32_t d, std::int32_t m, std::int32_t mPrime, std::int32_t f) {
  const auto rate = [](std::size_t row) {
    return MoonArgumentPolynomials[row][1] * static_cast<double>(DegToRad);
  };
  return d * rate(1) + m * rate(2) + mPrime * rate(3) + f * rate(4);
}
template <typename Term, typename Coefficient>
constexpr TermRates RatesOf(const std::array<Term, TermCount>& terms, Coefficient coefficient) {
  TermRates r;
  for (std::size_t i = 0; i < TermCount; ++i) {
    const Term& t = terms[i];
    const double turn = TurnOf(t.D, t.M, t.MPrime, t.F);
    r.Rate[i] = coefficient(t) * turn;
    r.HalfSquare[i] = coefficient(t) * turn * turn / 2;
    r.PowerOfE[i] = t.M < 0 ? -t.M : t.M;
  }
  return r;
}
// Made when the program starts, from the tables (constant-initialised before it).
const TermRates LongitudeRates =
    RatesOf(LongitudeDistanceTerms, [](const LongitudeDistanceTerm& t) { return 1.0 * t.Longitude; });
const TermRates DistanceRates =
    RatesOf(LongitudeDistanceTerms, [](const LongitudeDistanceTerm& t) { return 1.0 * t.Distance; });
const TermRates LatitudeRates =
    RatesOf(LatitudeTerms, [](const LatitudeTerm& t) { return 1.0 * t.Latitude; });

// The change of a sum over dT from its terms' values v and derivatives w (the values of the
// angle a quarter turn on), to the second power of dT. Four partial sums, added at the end.
double ChangeOfSum(const TermRates& t, const double* v, const double* w, const double (&ePower)[3],
                   double dT) {
  double rate[4] = {}, acceleration[4] = {};
  static_assert(TermCount % 4 == 0, "the terms go four at a time");
  for (std::size_t i = 0; i < TermCount; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t j = i + k;
      const double e = ePower[t.PowerOfE[j]];
      rate[k] += e * t.Rate[j] * w[j];
      acceleration[k] += e * t.HalfSquare[j] * v[j];
    }
  }
  const double r = (rate[0] + rate[1]) + (rate[2] + rate[3]);
  const double a = (acceleration[0] + acceleration[1]) + (acceleration[2] + acceleration[3]);
  return (r - a * dT) * dT;
}

// The rate of row `row` of MoonArgumentPolynomials at T, radians a Julian century.
double ArgumentRate(std::size_t row, double T) {
  const QuarticCoefficients& c = MoonArgumentPolynomials[row];
  return static_cast<double>(((4 * c[4] * T + 3 * c[3]) * T + 2 * c[2]) * T + c[1]) *
         static_cast<double>(DegToRad);
}

double Wrapped(double angle) {
  const double turn = static_cast<double>(TwoPi);
  return angle < 0 ? angle + turn : (angle >= turn ? angle - turn : angle);
}

}  // namespace

namespace {

// The arguments of the batch at T into x, and with `companions` those of the carried batch's
// companions as well; returns L'.
double PutArguments(double T, const FundamentalArguments& args, double* x, bool companions) {
  const double lPrime = Argument(5, T);
  for (std::size_t i = 0; i < TermCount; ++i) {
    x[i] = x[DistanceAt + i] = TermArgument(LongitudeDistanceTerms[i], args);
    x[LatitudeAt + i] = TermArgument(LatitudeTerms[i], args);
  }
  PutAdditive(x + AdditiveAt, lPrime, PlanetaryArgument(119.75, 131.849, T),
              PlanetaryArgument(53.09, 479264.29, T), PlanetaryArgument(313.45, 481266.484, T),
              args);
  if (companions) {
    for (std::size_t i = 0; i < TermCount; ++i) x[CompanionAt + i] = x[LatitudeAt + i];
    for (std::size_t i = 0; i < AdditiveCount; ++i)
      x[CompanionAt + TermCount + i] = x[AdditiveAt + i];
  }
  return lPrime;
}

}  // namespace

SphericalPosition MoonPosition(double T, const FundamentalArguments& args, bool distance) {
  // Every sine and cosine of the instant in one batch.
  alignas(64) double x[PaddedSize] = {};
  const double lPrime = PutArguments(T, args, x, false);
  alignas(64) double sines[PaddedSize];
  vector_trig::QuarterSines(x, Quarters.data(), distance ? Blocks : DirectionBlocks, sines);
  return PlaceOf(SumsOf(sines, args.E, distance), lPrime, distance);
}

namespace {

// MoonPositionCarried from the carried batch of T.
CarriedMoon CarriedOfSines(double T, const FundamentalArguments& args, double lPrime,
                           const double* sines, double dT) {
  CarriedMoon r;
  const Sums now = SumsOf(sines, args.E, true);
  r.Now = PlaceOf(now, lPrime, true);

  // The arguments' turns over dT from their rates at T: the higher powers of the polynomials
  // change the rates by parts in 1e8 a century, nothing over minutes.
  const double turnF = ArgumentRate(4, T) * dT, turnMPrime = ArgumentRate(3, T) * dT;
  const double lPrimeShift = ArgumentRate(5, T) * dT;

  // The periodic sums on, E kept at T (its change over minutes moves a term by parts in 1e10);
  // a cosine's derivative is minus the sine, and a sine's acceleration minus itself.
  const double ePower[3] = {1.0, args.E, args.E * args.E};
  alignas(64) double minusSines[TermCount];
  for (std::size_t i = 0; i < TermCount; ++i) minusSines[i] = -sines[i];
  Sums changed = now;
  changed.L += ChangeOfSum(LongitudeRates, sines, sines + DistanceAt, ePower, dT);
  changed.R += ChangeOfSum(DistanceRates, sines + DistanceAt, minusSines, ePower, dT);
  changed.B += ChangeOfSum(LatitudeRates, sines + LatitudeAt, sines + CompanionAt, ePower, dT);
  // The additive terms turned on one by one.
  const double turn[AdditiveCount] = {
      static_cast<double>(131.849 * DegToRad) * dT,    lPrimeShift - turnF,
      static_cast<double>(479264.29 * DegToRad) * dT,  lPrimeShift,
      static_cast<double>(481266.484 * DegToRad) * dT, lPrimeShift - turnMPrime,
      lPrimeShift + turnMPrime,                        turnF};
  double v[AdditiveCount];
  const double* s = sines + AdditiveAt;
  for (std::size_t i = 0; i < AdditiveCount; ++i) {
    const double other = sines[CompanionAt + TermCount + i];
    const double w = Quarters[AdditiveAt + i] != 0 ? -other : other;
    const double d = turn[i];
    v[i] = s[i] + (w * d - s[i] * (d * d / 2));
  }
  changed.L += 3958.0 * (v[0] - s[0]) + 1962.0 * (v[1] - s[1]) + 318.0 * (v[2] - s[2]);
  changed.B += -2235.0 * (v[3] - s[3]) + 382.0 * (v[4] - s[4]) +
               350.0 * (v[0] * v[7] - s[0] * s[7]) + 127.0 * (v[5] - s[5]) -
               115.0 * (v[6] - s[6]);
  r.Later = PlaceOf(changed, Wrapped(lPrime + lPrimeShift), true);
  return r;
}

}  // namespace

CarriedMoon MoonPositionCarried(double T, const FundamentalArguments& args, double dT) {
  alignas(64) double x[CarriedPaddedSize] = {};
  const double lPrime = PutArguments(T, args, x, true);
  alignas(64) double sines[CarriedPaddedSize];
  vector_trig::QuarterSines(x, CarriedQuarters.data(), CarriedBlocks, sines);
  return CarriedOfSines(T, args, lPrime, sines, dT);
}

namespace series_terms {

double MoonMeanLongitude(double T) {
  return Argument(5, T);
}

void MoonAdditiveArguments(double T, const FundamentalArguments& args, double lPrime,
                           double* additive) {
  PutAdditive(additive, lPrime, PlanetaryArgument(119.75, 131.849, T),
              PlanetaryArgument(53.09, 479264.29, T), PlanetaryArgument(313.45, 481266.484, T),
              args);
}

SphericalPosition MoonPositionOfSines(const FundamentalArguments& args, double lPrime,
                                      const double* sines, bool distance) {
  return PlaceOf(SumsOf(sines, args.E, distance), lPrime, distance);
}

CarriedMoon MoonCarriedOfSines(double T, const FundamentalArguments& args, double lPrime,
                               const double* sines, double dT) {
  return CarriedOfSines(T, args, lPrime, sines, dT);
}

}  // namespace series_terms

}  // namespace astro
