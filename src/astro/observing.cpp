#include "astro/observing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/delta_t.h"
#include "astro/features.h"
#include "astro/golden_section.h"
#include "astro/libration.h"
#include "astro/observer_instant.h"

namespace astro {

namespace {

constexpr double Deg = static_cast<double>(DegToRad);

// The initial bearing from the first direction to the second, 0 .. 2 pi from north through east.
double BearingTo(double lat1, double lon1, double lat2, double lon2) {
  const double y = std::sin(lon2 - lon1) * std::cos(lat2);
  const double x =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
  return Reduce2Pi(ArcTan2(y, x));
}

bool AllHold(const Margins& m) {
  return std::all_of(m.begin(), m.end(), [](double v) { return v > 0; });
}

// The longest step from an instant with margins m in which the conditions cannot change.
double SafeStep(const Margins& m, const Margins& rates) {
  const bool holds = AllHold(m);
  double step = holds ? std::numeric_limits<double>::infinity() : 0.0;
  for (int i = 0; i < ConditionCount; ++i) {
    if (!std::isfinite(m[i])) return MinScanStep;
    const double t = std::fabs(m[i]) / rates[i];
    if (holds) {
      step = std::min(step, t);
    } else if (!(m[i] > 0)) {
      // Every failing condition must recover before all can hold: the slowest one decides.
      step = std::max(step, t);
    }
  }
  return std::clamp(step, MinScanStep, MaxScanStep);
}

}  // namespace

double AzimuthOf(double hourAngle, double declination, double latitude) {
  // Meeus 13.5 measures from the south; turned by half a circle to count from the north.
  const double y = std::sin(hourAngle);
  const double x =
      std::cos(hourAngle) * std::sin(latitude) - std::tan(declination) * std::cos(latitude);
  return Reduce2Pi(ArcTan2(y, x) + static_cast<double>(Pi));
}

double StandardRefraction(double geometricAltitude) {
  const double h = std::max(Degrees(geometricAltitude), -1.0);
  const double arcmin = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * Deg);
  return arcmin / 60 * Deg;
}

double ApparentAltitude(double geometricAltitude) {
  return geometricAltitude + StandardRefraction(geometricAltitude);
}

double GeometricAltitudeFor(double apparent) {
  // ApparentAltitude rises steadily from -1 degree on; bisection needs nothing more.
  double low = -1.5 * Deg, high = 90.5 * Deg;
  for (int i = 0; i < 80; ++i) {
    const double mid = (low + high) / 2;
    (ApparentAltitude(mid) < apparent ? low : high) = mid;
  }
  return (low + high) / 2;
}

double LimbBearingOf(double latitude, double longitude, const EphemerisResult& e) {
  return DegreesIn360(BearingTo(e.LibrationB, e.LibrationL, latitude, longitude));
}

ObservingSite::ObservingSite(const PlanetTerms& earth, const Observer& observer, double latitude,
                             double longitude)
    : sun_(earth), observer_(observer), latitude_(latitude), longitude_(longitude) {}

ObservingState ObservingSite::At(double jd) const {
  // One instant from the place: the Moon's series and the nutation summed once, at TT, the Sun
  // from the site's track of the Earth's series; the feature's geometry in the gazetteer's frame.
  const ObserverInstant in = ObserverInstantAt(jd, sun_.At(TerrestrialTime(jd)), observer_);
  const FeatureGeometry g = FeatureGeometryAt(latitude_, longitude_, in.Seen);

  ObservingState s;
  s.Distance = g.distance;
  s.MeanDistance = g.mean_distance;
  s.SunElevation = g.sun_elevation;
  s.LimbBearing = LimbBearingOf(latitude_, longitude_, in.Seen);
  s.LibrationL = Degrees(in.SubObserver.Longitude);
  s.LibrationB = Degrees(in.SubObserver.Latitude);
  s.MoonGeometricAltitude = Degrees(in.Moon.Altitude);
  s.MoonAltitude = Degrees(ApparentAltitude(in.Moon.Altitude));
  s.MoonAzimuth = DegreesIn360(AzimuthOf(in.LocalSiderealTime - in.Moon.RightAscension,
                                         in.Moon.Declination, observer_.Latitude));
  s.SunAltitude = Degrees(in.SunAltitude);
  return s;
}

double MoonGeometricLimit(const WindowConditions& c) {
  // The apparent altitude rises with the geometric one, so its limit is one geometric altitude.
  return Degrees(GeometricAltitudeFor(c.MoonAltitudeMin * Deg));
}

Margins WindowMargins(const ObservingState& s, const WindowConditions& c) {
  return WindowMargins(s, c, MoonGeometricLimit(c));
}

Margins WindowMargins(const ObservingState& s, const WindowConditions& c, double moonLimit) {
  return {c.MaxDistance - s.Distance,
          std::min(s.SunElevation - c.SunElevationMin, c.SunElevationMax - s.SunElevation),
          s.MoonGeometricAltitude - moonLimit,
          c.SunAltitudeMax ? *c.SunAltitudeMax - s.SunAltitude : 1e6};
}

std::vector<TimeWindow> FindWindows(const MarginFunction& margins, const Margins& rates,
                                    double jdStart, double jdEnd) {
  std::vector<TimeWindow> windows;
  if (!(jdEnd > jdStart)) return windows;
  double t = jdStart;
  Margins m = margins(t);
  bool holds = AllHold(m);
  TimeWindow open{t, t, true, false};
  while (t < jdEnd) {
    const double next = std::min(t + SafeStep(m, rates), jdEnd);
    const Margins m2 = margins(next);
    const bool holds2 = AllHold(m2);
    if (holds2 != holds) {
      // a keeps the old state, b the new one; the edge reported is an instant that holds.
      double a = t, b = next;
      while (b - a > EdgeTolerance) {
        const double mid = a + (b - a) / 2;
        (AllHold(margins(mid)) == holds ? a : b) = mid;
      }
      if (holds2) {
        open = TimeWindow{b, b, false, false};
      } else {
        open.End = a;
        windows.push_back(open);
      }
    }
    t = next;
    m = m2;
    holds = holds2;
  }
  if (holds) {
    open.End = jdEnd;
    open.EndCut = true;
    windows.push_back(open);
  }
  return windows;
}

double WindowPeak(const std::function<double(double jd)>& distance, const TimeWindow& w) {
  const double length = w.End - w.Start;
  if (!(length > 0)) return w.Start;
  const double samples = std::clamp(std::ceil(length * 48), 2.0, 1e6);
  const auto n = static_cast<int>(samples);
  const double h = length / n;
  int best = 0;
  double bestValue = distance(w.Start);
  for (int k = 1; k <= n; ++k) {
    const double v = distance(k == n ? w.End : w.Start + k * h);
    if (v < bestValue) {
      best = k;
      bestValue = v;
    }
  }
  double bestJd = best == n ? w.End : w.Start + best * h;
  // The smallest value lies within one sample of the best one, on either side.
  const double a = w.Start + std::max(best - 1, 0) * h;
  const double c = std::min(w.Start + (best + 1) * h, w.End);
  const double mid = GoldenSectionMinimum(distance, a, c, 1e-5);
  if (distance(mid) < bestValue) bestJd = mid;
  return bestJd;
}

std::vector<ObservingWindow> RankedWindows(const ObservingSite& site, const WindowConditions& c,
                                           double jdStart, double days,
                                           const std::function<void(double fraction)>& progress) {
  const double moonLimit = MoonGeometricLimit(c);
  const std::vector<TimeWindow> windows = FindWindows(
      [&](double jd) {
        if (progress) progress(std::clamp((jd - jdStart) / days, 0.0, 1.0));
        return WindowMargins(site.At(jd), c, moonLimit);
      },
      MarginRates, jdStart, jdStart + days);
  std::vector<ObservingWindow> ranked;
  ranked.reserve(windows.size());
  for (const TimeWindow& w : windows) {
    ObservingWindow r;
    r.Window = w;
    r.Peak = WindowPeak([&](double jd) { return site.At(jd).Distance; }, w);
    r.AtPeak = site.At(r.Peak);
    ranked.push_back(r);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const ObservingWindow& a, const ObservingWindow& b) {
                     if (a.AtPeak.Distance != b.AtPeak.Distance) {
                       return a.AtPeak.Distance < b.AtPeak.Distance;
                     }
                     return a.Window.End - a.Window.Start > b.Window.End - b.Window.Start;
                   });
  return ranked;
}

}  // namespace astro
