#include "astro/moon_physical.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "astro/angles.h"
#include "astro/nutation.h"
#include "astro/series_terms.h"
#include "astro/vector_trig.h"

namespace astro {

namespace {

// Inclination of the mean lunar equator to the ecliptic, 1.54242 degrees.
constexpr long double MoonInclination = 0.026920307448610937932L;
constexpr double AstronomicalUnitKm = 149597870.0;
// Its sine and cosine, taken once in extended precision and kept as doubles.
const double SinI = static_cast<double>(std::sin(MoonInclination));
const double CosI = static_cast<double>(std::cos(MoonInclination));

// One periodic term of the physical librations: its coefficient in degrees, whether it is a
// cosine, and the multiples of M', M, F, D in its argument, added in that order; or an argument
// of its own (K1, K2 or Omega). A term in M carries E once.
enum class Own { None, K1, K2, Omega };
struct LibrationTerm {
  int Series;  // 0 rho, 1 sigma, 2 tau
  double Coefficient;
  bool Cosine;
  int MPrime, M, F, D;
  Own Other = Own::None;
  bool TimesE = false;
};

constexpr LibrationTerm LibrationTerms[] = {
    {0, -0.02752, true, 1, 0, 0, 0},
    {0, -0.02245, false, 0, 0, 1, 0},
    {0, +0.00684, true, 1, 0, -2, 0},
    {0, -0.00293, true, 0, 0, 2, 0},
    {0, -0.00085, true, 0, 0, 2, -2},
    {0, -0.00054, true, 1, 0, 0, -2},
    {0, -0.0002, false, 1, 0, 1, 0},
    {0, -0.0002, true, 1, 0, 2, 0},
    {0, -0.0002, true, 1, 0, -1, 0},
    {0, +0.00014, true, 1, 0, 2, -2},

    {1, -0.02816, false, 1, 0, 0, 0},
    {1, +0.02244, true, 0, 0, 1, 0},
    {1, -0.00682, false, 1, 0, -2, 0},
    {1, -0.00279, false, 0, 0, 2, 0},
    {1, -0.00083, false, 0, 0, 2, -2},
    {1, +0.00069, false, 1, 0, 0, -2},
    {1, +0.0004, true, 1, 0, 1, 0},
    {1, -0.00025, false, 2, 0, 0, 0},
    {1, -0.00023, false, 1, 0, 2, 0},
    {1, +0.0002, true, 1, 0, -1, 0},
    {1, +0.00019, false, 1, 0, -1, 0},
    {1, +0.00013, false, 1, 0, 2, -2},
    {1, -0.0001, true, 1, 0, -3, 0},

    {2, +0.0252, false, 0, 1, 0, 0, Own::None, true},
    {2, +0.00473, false, 2, 0, -2, 0},
    {2, -0.00467, false, 1, 0, 0, 0},
    {2, +0.00396, false, 0, 0, 0, 0, Own::K1},
    {2, +0.00276, false, 2, 0, 0, -2},
    {2, +0.00196, false, 0, 0, 0, 0, Own::Omega},
    {2, -0.00183, true, 1, 0, -1, 0},
    {2, +0.00115, false, 1, 0, 0, -2},
    {2, -0.00096, false, 1, 0, 0, -1},
    {2, +0.00046, false, 0, 0, 2, -2},
    {2, -0.00039, false, 1, 0, -1, 0},
    {2, -0.00032, false, 1, -1, 0, -1},
    {2, +0.00027, false, 2, -1, 0, -2},
    {2, +0.00023, false, 0, 0, 0, 0, Own::K2},
    {2, -0.00014, false, 0, 0, 0, 2},
    {2, +0.00014, true, 2, 0, -2, 0},
    {2, -0.00012, false, 1, 0, -2, 0},
    {2, -0.00012, false, 2, 0, 0, 0},
    {2, +0.00011, false, 2, -2, 0, -2},
};
// The batch's layout as series_terms.h gives it.
constexpr std::size_t LibrationTermCount = series_terms::LibrationTermCount;
static_assert(std::size(LibrationTerms) == LibrationTermCount, "the batch's layout");
constexpr std::int32_t LibrationBlocks = series_terms::LibrationBlocks;
constexpr std::size_t LibrationPadded = series_terms::LibrationPaddedSize;

constexpr std::array<double, LibrationPadded> LibrationQuarters = [] {
  std::array<double, LibrationPadded> q{};
  for (std::size_t i = 0; i < LibrationTermCount; ++i) q[i] = LibrationTerms[i].Cosine ? 1 : 0;
  return q;
}();

}  // namespace

namespace series_terms {

const std::array<LibrationArgument, LibrationTermCount> LibrationArguments = [] {
  std::array<LibrationArgument, LibrationTermCount> r{};
  for (std::size_t i = 0; i < LibrationTermCount; ++i) {
    const LibrationTerm& t = LibrationTerms[i];
    r[i] = {t.D, t.M, t.MPrime, t.F, static_cast<std::int32_t>(t.Other), t.Cosine};
  }
  return r;
}();

void LibrationOwnArguments(double T, const FundamentalArguments& a, double (&own)[3]) {
  own[0] = static_cast<double>((119.75 + 131.849 * T) * DegToRad);
  own[1] = static_cast<double>((72.56 + 20.186 * T) * DegToRad);
  own[2] = a.Omega;
}

PhysicalLibrations PhysicalLibrationOfSines(const FundamentalArguments& a, const double* sines) {
  // Each series adds its terms in the table's order; the three sums are kept apart in
  // registers rather than in an array indexed by the term.
  double sums[3] = {0, 0, 0};
  double rho = 0, sigma = 0, tau = 0;
  for (std::size_t i = 0; i < LibrationTermCount; ++i) {
    const LibrationTerm& t = LibrationTerms[i];
    const double c = t.TimesE ? t.Coefficient * a.E : t.Coefficient;
    const double v = c * sines[i];
    if (t.Series == 0) {
      rho += v;
    } else if (t.Series == 1) {
      sigma += v;
    } else {
      tau += v;
    }
  }
  sums[0] = rho;
  sums[1] = sigma;
  sums[2] = tau;
  return {static_cast<double>(sums[0] * DegToRad), static_cast<double>(sums[1] * DegToRad),
          static_cast<double>(sums[2] * DegToRad)};
}

}  // namespace series_terms

PhysicalLibrations PhysicalLibration(double T, const FundamentalArguments& a) {
  double own[3];
  series_terms::LibrationOwnArguments(T, a, own);

  alignas(64) double x[LibrationPadded] = {};
  for (std::size_t i = 0; i < LibrationTermCount; ++i) {
    const LibrationTerm& t = LibrationTerms[i];
    double v = 0;
    switch (t.Other) {
      case Own::K1:
        v = own[0];
        break;
      case Own::K2:
        v = own[1];
        break;
      case Own::Omega:
        v = own[2];
        break;
      case Own::None:
        v = series_terms::LibrationArgumentOf(t, a);
        break;
    }
    x[i] = v;
  }
  alignas(64) double sines[LibrationPadded];
  vector_trig::QuarterSines(x, LibrationQuarters.data(), LibrationBlocks, sines);
  return series_terms::PhysicalLibrationOfSines(a, sines);
}

EphemerisContext EphemerisContextAt(double T, double eps0, double dPsi, double dEps, bool axis) {
  const FundamentalArguments arguments = MoonArguments(T);
  return EphemerisContextAt(T, eps0, dPsi, dEps, arguments, PhysicalLibration(T, arguments),
                            axis);
}

EphemerisContext EphemerisContextAt(double T, double eps0, double dPsi, double dEps,
                                    const FundamentalArguments& arguments,
                                    const PhysicalLibrations& physical, bool axis) {
  EphemerisContext c;
  c.T = T;
  c.MeanObliquity = eps0;
  c.NutationLongitude = dPsi;
  c.NutationObliquity = dEps;
  c.Arguments = arguments;
  c.Physical = physical;
  if (!axis) return c;
  const PhysicalLibrations& p = c.Physical;
  const double eps = eps0 + dEps;  // true obliquity
  const double V = static_cast<double>(c.Arguments.Omega + dPsi + p.Sigma / SinI);
  const double sinIRho = static_cast<double>(std::sin(MoonInclination + p.Rho));
  const double cosIRho = static_cast<double>(std::cos(MoonInclination + p.Rho));
  c.SinTrueObliquity = std::sin(eps);
  c.CosTrueObliquity = std::cos(eps);
  const double X = sinIRho * std::sin(V);
  const double Y = sinIRho * std::cos(V) * c.CosTrueObliquity - cosIRho * c.SinTrueObliquity;
  c.AxisRightAscension = ArcTan2(X, Y);
  c.AxisLength = std::sqrt(X * X + Y * Y);
  return c;
}

MoonOrientation MoonOrientationAt(const SphericalPosition& moon, const EphemerisContext& context,
                                  bool positionAngle, bool declination) {
  const FundamentalArguments& args = context.Arguments;
  const PhysicalLibrations& p = context.Physical;
  MoonOrientation o;
  const double lambda = moon.Longitude;
  const double beta = moon.Latitude;
  const double eps = context.MeanObliquity + context.NutationObliquity;  // true obliquity
  const double lambdaApparent = lambda + context.NutationLongitude;

  // The sines and cosines of the optical libration and of the apparent place, in one batch.
  const double W = lambda - args.Omega;
  double v[8];
  vector_trig::SinesCosines({W, beta, lambdaApparent, eps}, v);
  const double sinW = v[0], cosW = v[1], sinBeta = v[2], cosBeta = v[3];

  // The optical libration: the selenographic longitude and latitude of the point that faces
  // the observer, and the argument A that the physical libration needs.
  // The apparent place as well, the four arctangents taken together.
  const double sinLambda = v[4], cosLambda = v[5], sinEps = v[6], cosEps = v[7];
  double arcs[4];
  Arcs({false, true, false, true},
       {sinW * cosBeta * CosI - sinBeta * SinI, -sinW * cosBeta * SinI - sinBeta * CosI,
        cosBeta * sinLambda * cosEps - sinBeta * sinEps,
        sinBeta * cosEps + cosBeta * sinEps * sinLambda},
       {cosW * cosBeta, 0, cosBeta * cosLambda, 0}, arcs);
  const double A = arcs[0];
  o.OpticalL = ReducePi(A - args.F);
  o.OpticalB = arcs[1];
  double alpha = 0;
  if (positionAngle) {
    alpha = arcs[2];
    if (alpha < 0.0) alpha = static_cast<double>(alpha + TwoPi);
    o.RightAscension = alpha;
    if (declination) o.Declination = arcs[3];
  }

  alignas(64) const double y[8] = {A, A, o.OpticalB, o.OpticalB, alpha - context.AxisRightAscension,
                                   0, 0, 0};
  alignas(64) static const double cosineSineSineCosine[8] = {1, 0, 0, 1, 1, 0, 0, 0};
  alignas(64) double u[8];
  vector_trig::QuarterSines(y, cosineSineSineCosine, 1, u);
  const double cosA = u[0], sinA = u[1];
  o.PhysicalL = -p.Tau + (p.Rho * cosA + p.Sigma * sinA) * (u[2] / u[3]);
  o.PhysicalB = p.Sigma * cosA - p.Rho * sinA;
  o.LibrationL = o.OpticalL + o.PhysicalL;
  o.LibrationB = o.OpticalB + o.PhysicalB;
  if (!positionAngle) return o;

  // Position angle of the axis.
  o.PositionAngle = ArcSin(context.AxisLength * u[4] / std::cos(o.LibrationB));
  return o;
}

SubsolarPoint SubsolarPointOf(const SphericalPosition& moon, const SphericalPosition& sun,
                              const EphemerisContext& context) {
  const FundamentalArguments& args = context.Arguments;
  const PhysicalLibrations& p = context.Physical;
  // The Moon's heliocentric direction: the Sun's opposite point moved by the Sun's parallax seen
  // from the Moon (first order in the ratio of the distances). A Sun at distance 0 (planetary
  // files without terms) has no such parallax to take.
  const double R = sun.Distance;
  const double ratio = R > 0 ? moon.Distance / AstronomicalUnitKm / R : 0;
  alignas(64) const double first[8] = {moon.Latitude, sun.Longitude - moon.Longitude};
  alignas(64) static const double firstQuarters[8] = {1, 0};
  alignas(64) double f[8];
  vector_trig::QuarterSines(first, firstQuarters, 1, f);
  const double lambdaH = static_cast<double>(sun.Longitude + Pi + ratio * f[0] * f[1]);
  const double betaH = ratio * moon.Latitude;
  const double WH = lambdaH - args.Omega;

  alignas(64) const double second[8] = {WH, WH, betaH, betaH};
  alignas(64) static const double secondQuarters[8] = {0, 1, 0, 1};
  alignas(64) double g[8];
  vector_trig::QuarterSines(second, secondQuarters, 1, g);
  const double sinWH = g[0], cosWH = g[1], sinBetaH = g[2], cosBetaH = g[3];
  const double AH = ArcTan2(sinWH * cosBetaH * CosI - sinBetaH * SinI, cosWH * cosBetaH);
  const double opticalSunL = ReducePi(AH - args.F);
  const double opticalSunB = ArcSin(-sinWH * cosBetaH * SinI - sinBetaH * CosI);

  alignas(64) const double third[8] = {AH, AH, opticalSunB, opticalSunB};
  alignas(64) static const double thirdQuarters[8] = {1, 0, 0, 1};
  alignas(64) double h[8];
  vector_trig::QuarterSines(third, thirdQuarters, 1, h);
  const double cosAH = h[0], sinAH = h[1];
  // The optical longitude is within [-pi, pi] and the physical part a few hundredths of a
  // degree, so one turn at most brings either result into its range.
  double subsolarL = opticalSunL + (-p.Tau + (p.Rho * cosAH + p.Sigma * sinAH) * (h[2] / h[3]));
  if (subsolarL > Pi) subsolarL = static_cast<double>(subsolarL - TwoPi);
  if (subsolarL < -Pi) subsolarL = static_cast<double>(subsolarL + TwoPi);
  return {subsolarL, opticalSunB + (p.Sigma * cosAH - p.Rho * sinAH)};
}

EphemerisResult MoonPhysicalEphemeris(const SphericalPosition& moonIn,
                                      const SphericalPosition& sunIn, double T, double eps0,
                                      double dPsi, double dEps) {
  const EphemerisContext context = EphemerisContextAt(T, eps0, dPsi, dEps);
  return MoonPhysicalEphemeris(moonIn, sunIn, context, MoonOrientationAt(moonIn, context));
}

EphemerisResult MoonPhysicalEphemeris(const SphericalPosition& moonIn,
                                      const SphericalPosition& sunIn,
                                      const EphemerisContext& context, const MoonOrientation& o,
                                      bool subsolar) {
  const SphericalPosition moon = moonIn;
  const SphericalPosition sun = sunIn;
  EphemerisResult result;
  result.OpticalL = o.OpticalL;
  result.OpticalB = o.OpticalB;
  result.PhysicalL = o.PhysicalL;
  result.PhysicalB = o.PhysicalB;
  result.LibrationL = o.LibrationL;
  result.LibrationB = o.LibrationB;
  result.PositionAngle = o.PositionAngle;

  const double lambda = moon.Longitude;
  const double beta = moon.Latitude;
  const double eps = context.MeanObliquity + context.NutationObliquity;  // true obliquity
  const double lambdaApparent = lambda + context.NutationLongitude;
  const double alpha = o.RightAscension, delta = o.Declination;

  // The sines and cosines of the phase and the bright limb in three batches, each taking what
  // the one before gave; the Sun on the Moon apart (SubsolarPointOf).
  const double lambda0 = sun.Longitude;
  const double beta0 = sun.Latitude;
  alignas(64) const double first[8] = {
      beta, lambdaApparent - lambda0, lambda0, lambda0, beta0, beta0, eps, eps};
  alignas(64) static const double firstQuarters[8] = {1, 1, 0, 1, 0, 1, 0, 1};
  alignas(64) double f[8];
  vector_trig::QuarterSines(first, firstQuarters, 1, f);
  const double cosBeta = f[0], cosElongation = f[1], sinLambda0 = f[2], cosLambda0 = f[3];
  const double sinBeta0 = f[4], cosBeta0 = f[5], sinEps = f[6], cosEps = f[7];

  // Phase from the geocentric elongation; the Sun's longitude is taken as given.
  const double R = sun.Distance;
  const double psi = ArcCos(cosBeta * cosElongation);
  // The Sun's apparent place.
  double alpha0 =
      ArcTan2(cosBeta0 * sinLambda0 * cosEps - sinBeta0 * sinEps, cosBeta0 * cosLambda0);
  if (alpha0 < 0.0) alpha0 = static_cast<double>(alpha0 + TwoPi);
  const double delta0 = ArcSin(sinBeta0 * cosEps + cosBeta0 * sinEps * sinLambda0);
  alignas(64) const double second[8] = {psi,   psi,  delta0, delta0, alpha0 - alpha, alpha0 - alpha,
                                        delta, delta};
  alignas(64) static const double secondQuarters[8] = {0, 1, 1, 0, 0, 1, 0, 1};
  alignas(64) double g[8];
  vector_trig::QuarterSines(second, secondQuarters, 1, g);
  const double numerator = R * g[0];
  const double denominator = moon.Distance / AstronomicalUnitKm - R * g[1];
  double i;
  if (denominator == 0) {
    i = static_cast<double>(HalfPi);
  } else if (numerator == 0 && denominator < 0) {
    i = static_cast<double>(Pi);
  } else {
    i = std::atan(numerator / denominator);
    if (i < 0) i = static_cast<double>(i + Pi);
  }
  result.PhaseAngle = i;
  const double cosDelta0 = g[2], sinDelta0 = g[3], sinHourDifference = g[4];
  const double cosHourDifference = g[5], sinDelta = g[6], cosDelta = g[7];
  result.BrightLimbAngle =
      Reduce2Pi(ArcTan2(cosDelta0 * sinHourDifference,
                        sinDelta0 * cosDelta - cosDelta0 * sinDelta * cosHourDifference));

  alignas(64) const double third[8] = {result.PhaseAngle};
  alignas(64) static const double thirdQuarters[8] = {1};
  alignas(64) double h[8];
  vector_trig::QuarterSines(third, thirdQuarters, 1, h);
  result.IlluminatedFraction = (h[0] + 1) / 2;
  if (!subsolar) return result;
  const SubsolarPoint point = SubsolarPointOf(moon, sun, context);
  result.SubsolarL = point.L;
  result.SubsolarB = point.B;
  double colongitude = static_cast<double>(HalfPi - point.L);
  if (colongitude < 0) colongitude = static_cast<double>(colongitude + TwoPi);
  result.Colongitude = colongitude;
  return result;
}

}  // namespace astro
