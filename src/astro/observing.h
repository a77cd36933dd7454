// Observing windows: the spans in which a point of the Moon is turned towards an observer, lit
// at a chosen height of the Sun, with the Moon high in the observer's sky and the sky dark, and
// the Sun's and the Moon's places in that sky.
//
// Time scale: the Julian Days are UT. The observing site takes each instant from
// ObserverInstantAt: every series at TT = UT + Delta T, the sidereal time at UT, the feature's
// geometry in the Moon's mean-Earth frame.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "astro/moon_physical.h"
#include "astro/observer_instant.h"
#include "astro/planets.h"
#include "astro/topocentric.h"

namespace astro {

// Azimuth (radians 0 .. 2 pi, from north through east) of a body at hour angle hourAngle (west
// positive) and declination, seen from geodetic latitude.
double AzimuthOf(double hourAngle, double declination, double latitude);

// The standard atmospheric refraction (1010 hPa, 10 degrees C) that lifts a body whose geometric
// altitude is h (radians): Saemundsson's formula, R = 1.02' / tan(h + 10.3 / (h + 5.11)) with h
// in degrees, in radians. Below a geometric altitude of -1 degree the body is down for every
// purpose here, and the formula is taken at -1 degree.
double StandardRefraction(double geometricAltitude);
// The apparent altitude h + StandardRefraction(h).
double ApparentAltitude(double geometricAltitude);
// The geometric altitude whose apparent altitude is `apparent` (radians, at least -0.5 degree).
double GeometricAltitudeFor(double apparent);

// Everything the window search asks of one instant, seen from the observer. Degrees.
struct ObservingState {
  double Distance = 0;      // of the point from the sub-observer point, 0 .. 180
  double MeanDistance = 0;  // of the point from the mean centre of the disc (0, 0), 0 .. 180
  double LibrationL = 0, LibrationB = 0;  // topocentric librations
  double SunElevation = 0;                // the Sun over the point's horizon, -90 .. 90
  double MoonAltitude = 0;           // apparent (standard refraction) altitude of the Moon's centre
  double MoonGeometricAltitude = 0;  // the same without refraction
  double MoonAzimuth = 0;            // 0 .. 360 from north through east
  double SunAltitude = 0;            // geometric altitude of the Sun's centre
  // The direction of the point from the sub-observer point on the Moon, 0 .. 360 from the
  // Moon's north through its east (towards Mare Crisium): the limb it stands on.
  double LimbBearing = 0;
};

// The direction of the selenographic point (latitude, longitude in radians) from the
// sub-observer point of e (its LibrationL, LibrationB) on the Moon: degrees 0 .. 360 from the
// Moon's north through its east (towards Mare Crisium), the initial bearing of the great circle.
double LimbBearingOf(double latitude, double longitude, const EphemerisResult& e);

// The four conditions of a window, degrees.
struct WindowConditions {
  double MaxDistance = 90;                           // Distance below this
  double SunElevationMin = 0, SunElevationMax = 30;  // SunElevation within these
  double MoonAltitudeMin = 15;                       // apparent MoonAltitude at least this
  std::optional<double> SunAltitudeMax = -12;        // SunAltitude below this; none: any sky
};

// A point of the Moon (selenographic latitude and longitude, radians, mean-Earth frame) watched
// from a place. Its geometry is FeatureGeometryAt's for ObserverInstantAt's Seen; LibrationL and
// LibrationB are the sub-observer point in the mean-Earth frame.
class ObservingSite {
 public:
  ObservingSite(const PlanetTerms& earth, const Observer& observer, double latitude,
                double longitude);
  // Not for several threads at once: the site keeps the Sun's recent series sums (SunTrack).
  ObservingState At(double jd) const;

 private:
  mutable SunTrack sun_;
  Observer observer_;
  double latitude_, longitude_;
};

// The margins of the four conditions in a state, in degrees, positive where the condition holds:
// MaxDistance - Distance, the nearer bound of the Sun's elevation, the Moon's geometric altitude
// above the one that refracts to MoonAltitudeMin, and SunAltitudeMax - SunAltitude (a large
// constant for any sky).
inline constexpr int ConditionCount = 4;
using Margins = std::array<double, ConditionCount>;
Margins WindowMargins(const ObservingState& s, const WindowConditions& c);
// The same with the Moon's geometric altitude limit of MoonGeometricLimit(c) given, for a
// search that asks the margins of many states under the same conditions.
Margins WindowMargins(const ObservingState& s, const WindowConditions& c, double moonLimit);
double MoonGeometricLimit(const WindowConditions& c);

// The most each margin can change in a day, degrees: the sub-observer point moves by less than
// 2.5 degrees a day through the libration and 6 through the diurnal parallax; the sub-solar point
// by less than 13; the Moon and the Sun cross the sky at less than 361 degrees a day in hour
// angle, with less than 7 in declination. Rounded up with room to spare.
inline constexpr Margins MarginRates = {12.0, 14.0, 400.0, 400.0};

// A span of time (UT) in which every condition holds; Cut... where it runs over an end of the
// span searched and was cut there.
struct TimeWindow {
  double Start = 0, End = 0;
  bool StartCut = false, EndCut = false;
};

// The scan: from each instant it steps by the longest time in which no margin can reach zero
// given its rate: inside a window as long as the smallest margin allows, outside as long as the
// largest failing one needs to recover. So no change of the conditions is stepped over, however
// short, except when the margins force steps below MinScanStep, and there only changes within
// one MinScanStep of each other. Steps never exceed MaxScanStep. Each change found is then
// bisected to EdgeTolerance.
inline constexpr double MinScanStep = 1.0 / 1440;  // a minute
inline constexpr double MaxScanStep = 0.25;
inline constexpr double EdgeTolerance = 5.0 / 86400;
using MarginFunction = std::function<Margins(double jd)>;
std::vector<TimeWindow> FindWindows(const MarginFunction& margins, const Margins& rates,
                                    double jdStart, double jdEnd);

// The instant of the smallest Distance in the window, by a scan at least every half hour and a
// golden-section search around the best sample, to about a second.
double WindowPeak(const std::function<double(double jd)>& distance, const TimeWindow& w);

// A window with its peak and the state there.
struct ObservingWindow {
  TimeWindow Window;
  double Peak = 0;
  ObservingState AtPeak;
};
// The windows of the site in [jdStart, jdStart + days] under the conditions, each with its peak,
// ranked: the smallest distance at the peak first, of equal ones the longer window first.
// progress, where given, hears the fraction of the span scanned, 0 to 1, now and then.
std::vector<ObservingWindow> RankedWindows(
    const ObservingSite& site, const WindowConditions& c, double jdStart, double days,
    const std::function<void(double fraction)>& progress = nullptr);

}  // namespace astro
