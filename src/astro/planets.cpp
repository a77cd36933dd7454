#include "astro/planets.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "astro/angles.h"
#include "astro/planet_file_layout.h"
#include "astro/series_sum.h"
#include "common/io_error.h"
#include "common/regular_file.h"

namespace astro {

namespace {

namespace layout = planet_file;
constexpr int BodyCount = layout::BodyCount;
static_assert(SeriesPerBody == layout::SeriesPerBody, "one record layout for loader and converter");
constexpr std::int64_t IndexRecordSize = layout::IndexRecordSize;
constexpr std::int64_t TermRecordSize = layout::TermRecordSize;
constexpr std::size_t MaxDirectoryLength = 80;

static_assert(sizeof(SeriesTerm) == TermRecordSize, "terms are read straight into the buffer");

// The buffer is raw storage: its records come straight from the term file, and clearing 63 KB
// first would cost more than reading them.
struct ReleaseTerms {
  void operator()(SeriesTerm* p) const { ::operator delete(p); }
};
// Terms of the bodies loaded in the current open period; null while closed.
std::unique_ptr<SeriesTerm[], ReleaseTerms> TermBuffer;
// 1-based number of the next free record of TermBuffer.
std::int32_t NextTerm = 1;
std::string DataDirectory;
// The directory given to OpenPlanetData was longer than DataDirectory can hold.
bool DirectoryCut = false;
std::string GivenDirectory;
PlanetIndexRecord PlanetIndex[BodyCount];

// Reads up to `size` bytes from record `record` on; returns how many arrived. `error` is the
// errno of a failed read, 0 when the data simply ended. A negative record number fails as a seek
// to it would.
std::size_t ReadRecords(common::RegularFile& file, std::int64_t record, std::int64_t recordSize,
                        unsigned char* data, std::size_t size, int& error) {
  const std::int64_t offset = record * recordSize;
  if (offset < 0) throw IoError::FromErrno(file.Name(), EINVAL);
  return file.ReadAt(offset, data, size, error);
}

[[noreturn]] void ReadFailed(const common::RegularFile& file, int error) {
  if (error != 0) throw IoError::FromErrno(file.Name(), error);
  throw IoError(file.Name(), "read past end of file");
}

// The stored terms arrive as little-endian bytes in place; on other hosts turn them round.
void DecodeTerms(SeriesTerm* terms, std::size_t count) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char bytes[TermRecordSize];
      std::memcpy(bytes, &terms[i], TermRecordSize);
      terms[i].A = layout::GetDouble(bytes + layout::AOffset);
      terms[i].B = layout::GetDouble(bytes + layout::BOffset);
      terms[i].C = layout::GetDouble(bytes + layout::COffset);
    }
  } else {
    (void)terms;
    (void)count;
  }
}

// The loader relies on the body's series lying in PLANETS.DAT as one run in index order. An
// index that says otherwise would make the buffer positions point outside what was loaded, so
// it is refused before any term is read.
void CheckLayout(const PlanetIndexRecord& record, std::int32_t body, const std::string& name) {
  const std::int32_t start = record.Series[0].First;
  std::int32_t expected = start;
  for (int s = 0; s < SeriesPerBody; ++s) {
    const SeriesRange& r = record.Series[s];
    if (r.Count <= 0) continue;
    if (r.First != expected) {
      throw IoError(name, "damaged index: series " + std::string(layout::SeriesName[s]) +
                              " of body " + std::to_string(body) + " starts at record " +
                              std::to_string(r.First) + ", the run of its body puts it at " +
                              std::to_string(expected));
    }
    expected += r.Count;
  }
}

// Whether series s of the record lies within the first `loaded` terms; others add nothing.
bool SeriesUsable(const SeriesRange& r, std::int32_t loaded) {
  return r.Count > 0 && r.First >= 0 && r.First + r.Count <= loaded;
}

}  // namespace

void OpenPlanetData(const std::string& directory) {
  TermBuffer.reset(static_cast<SeriesTerm*>(::operator new(sizeof(SeriesTerm) * TermBufferSize)));
  NextTerm = 1;
  DataDirectory = directory.substr(0, MaxDirectoryLength);
  DirectoryCut = directory.size() > MaxDirectoryLength;
  GivenDirectory = DirectoryCut ? directory : std::string();
}

namespace {

// Reads the index record of `body` into its place and checks it; returns that place.
PlanetIndexRecord& ReadIndexRecord(common::RegularFile& index, std::int32_t body) {
  unsigned char raw[IndexRecordSize];
  int error = 0;
  // A negative body number fails here.
  if (ReadRecords(index, body, IndexRecordSize, raw, sizeof raw, error) != sizeof raw) {
    ReadFailed(index, error);
  }
  PlanetIndexRecord& record = PlanetIndex[body];
  for (int s = 0; s < SeriesPerBody; ++s) {
    const unsigned char* range = raw + layout::RangeOffset(s);
    record.Series[s].First = layout::GetInt16(range + layout::FirstOffset);
    record.Series[s].Count = layout::GetInt16(range + layout::CountOffset);
  }
  CheckLayout(record, body, index.Name());
  return record;
}

// The body's run is contiguous, so it is read in one piece straight into its place in the
// buffer, as far as there is room; returns the number of records that arrived.
std::int64_t ReadTermRun(common::RegularFile& terms, const PlanetIndexRecord& record, int& error) {
  std::int64_t wanted = 0;
  for (const SeriesRange& r : record.Series) wanted += std::max<std::int16_t>(r.Count, 0);
  const std::int64_t room = TermBufferSize - (NextTerm - 1);
  const std::int64_t toRead = std::min(wanted, room);
  SeriesTerm* place = TermBuffer.get() + (NextTerm - 1);
  // A negative start fails here, as the seek to it would.
  const std::size_t got = ReadRecords(terms, record.Series[0].First, TermRecordSize,
                                      reinterpret_cast<unsigned char*>(place),
                                      static_cast<std::size_t>(toRead) * TermRecordSize, error);
  const std::int64_t available = static_cast<std::int64_t>(got / TermRecordSize);
  DecodeTerms(place, static_cast<std::size_t>(available));
  return available;
}

// Hands out the records that arrived series by series, exactly as reading them one by one
// would, failing at the first record that is missing or has no room; each series' First then
// counts in the buffer.
void HandOutSeries(common::RegularFile& terms, PlanetIndexRecord& record, std::int64_t available,
                   int error) {
  const std::int32_t shift = NextTerm - record.Series[0].First - 1;
  std::int64_t taken = 0;
  for (SeriesRange& r : record.Series) {
    if (r.Count > 0) {
      // The series' terms up to the first that has no room or did not arrive, all at once.
      const std::int64_t roomLeft = TermBufferSize - (NextTerm - 1);
      const std::int64_t fit = std::min<std::int64_t>({r.Count, roomLeft, available - taken});
      NextTerm += static_cast<std::int32_t>(fit);
      taken += fit;
      if (fit < r.Count) {
        if (NextTerm > TermBufferSize) {
          std::fputs("!!! ERROR !!! Too many planetary terms !\n", stdout);
          std::fflush(stdout);
          throw IoError(terms.Name(), "too many planetary terms (the buffer holds " +
                                          std::to_string(TermBufferSize) + ")");
        }
        ReadFailed(terms, error);
      }
    }
    r.First = static_cast<std::int16_t>(r.First + shift);
  }
}

}  // namespace

void LoadPlanetTerms(std::int32_t body) {
  if (body >= BodyCount) return;
  // Loading with no buffer would write into nothing.
  if (!TermBuffer) throw IoError(DataDirectory + "PLANETS.DAT", "planetary data not opened");
  if (DirectoryCut) {
    // The shortened name would be another directory, which might even hold other files.
    throw IoError(GivenDirectory + "PLANETS.NDX", "directory name longer than 80 characters");
  }
  common::RegularFile index(DataDirectory + "PLANETS.NDX");
  common::RegularFile terms(DataDirectory + "PLANETS.DAT");
  PlanetIndexRecord& record = ReadIndexRecord(index, body);
  int error = 0;
  const std::int64_t available = ReadTermRun(terms, record, error);
  HandOutSeries(terms, record, available, error);
}

namespace {

// The series of `record` over the first `loaded` terms of `buffer`.
void Heliocentric(const PlanetIndexRecord& record, const SeriesTerm* buffer, std::int32_t loaded,
                  SphericalPosition& position, double T) {
  const double tau = T / 10;
  double sums[3];
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    double f = 1;
    for (int p = 0; p < 6; ++p) {
      const SeriesRange& r = record.Series[6 * c + p];
      double s = 0;
      if (SeriesUsable(r, loaded)) {
        s = SeriesSum(buffer + r.First, r.Count, tau);
      }
      sum = sum + s * f;
      f = f * tau;
    }
    sums[c] = sum;
  }
  position.Longitude = Reduce2Pi(sums[0]);
  position.Latitude = sums[1];
  position.Distance = sums[2];
}

void HeliocentricToGeocentricSun(SphericalPosition& position) {
  position.Longitude = Reduce2Pi(static_cast<double>(position.Longitude + Pi));
  position.Latitude = -position.Latitude;
}

}  // namespace

void PlanetHeliocentric(std::int32_t body, SphericalPosition& position, double T) {
  static const PlanetIndexRecord noTerms{};
  const PlanetIndexRecord& record = body >= 0 && body < BodyCount ? PlanetIndex[body] : noTerms;
  // Only records loaded in this open period are ever touched; a series that points elsewhere
  // (a body not loaded since the last open, or one cut short by a failed load) adds nothing.
  const std::int32_t loaded = TermBuffer ? NextTerm - 1 : 0;
  Heliocentric(record, TermBuffer.get(), loaded, position, T);
}

void SunGeocentric(std::int32_t body, SphericalPosition& position, double T) {
  PlanetHeliocentric(body, position, T);
  HeliocentricToGeocentricSun(position);
}

void ClosePlanetData() {
  TermBuffer.reset();
}

PlanetTerms ReadPlanetTerms(const std::string& directory, std::int32_t body) {
  PlanetTerms result;
  OpenPlanetData(directory);
  try {
    LoadPlanetTerms(body);
  } catch (...) {
    ClosePlanetData();
    throw;
  }
  // A body number of 9 or more loads nothing and keeps no index: it has no terms.
  if (body < BodyCount) result.Index = PlanetIndex[body];
  result.Terms.assign(TermBuffer.get(), TermBuffer.get() + (NextTerm - 1));
  ClosePlanetData();
  for (const SeriesTerm& t : result.Terms) {
    result.Amplitudes.push_back(t.A);
    result.Phases.push_back(t.B);
    result.Frequencies.push_back(t.C);
  }
  // Longest series first, each into the lane with the fewest terms so far.
  const auto loaded = static_cast<std::int32_t>(result.Terms.size());
  int order[SeriesPerBody];
  int usable = 0;
  for (int s = 0; s < SeriesPerBody; ++s)
    if (SeriesUsable(result.Index.Series[s], loaded)) order[usable++] = s;
  std::stable_sort(order, order + usable, [&](int x, int y) {
    return result.Index.Series[x].Count > result.Index.Series[y].Count;
  });
  std::int64_t length[4] = {};
  int filled[4] = {};
  for (int k = 0; k < usable; ++k) {
    const int lane = static_cast<int>(std::min_element(length, length + 4) - length);
    result.Lanes[lane][filled[lane]++] = static_cast<std::int8_t>(order[k] + 1);
    length[lane] += result.Index.Series[order[k]].Count;
  }
  return result;
}

void SunGeocentric(const PlanetTerms& terms, SphericalPosition& position, double T) {
  // The same sums as Heliocentric, in two passes: first every product, then each series added
  // up in its own order. Added one after the other, the series make one long chain of
  // dependent additions that the processor cannot overlap; four lanes of them side by side
  // take a quarter of the time, and every series' sum stays exactly what it was.
  const double tau = T / 10;
  // Only what all three arrays hold, and never more than a term buffer, is ever touched.
  const auto loaded = static_cast<std::int32_t>(
      std::min({terms.Amplitudes.size(), terms.Phases.size(), terms.Frequencies.size(),
                static_cast<std::size_t>(TermBufferSize)}));
  double products[TermBufferSize];
  for (const SeriesRange& r : terms.Index.Series) {
    if (!SeriesUsable(r, loaded)) continue;
    SeriesProducts(terms.Amplitudes.data() + r.First, terms.Phases.data() + r.First,
                   terms.Frequencies.data() + r.First, r.Count, tau, products + r.First);
  }

  double sums[SeriesPerBody + 1] = {};  // the last one takes the additions of idle lanes
  static const double zeros[TermBufferSize] = {};
  constexpr int Idle = SeriesPerBody;
  int next[4] = {0, 0, 0, 0};  // position in each lane
  int series[4];
  const double* q[4];
  std::int32_t left[4];
  auto start = [&](int lane) {
    int s = -1;
    while (s < 0 && next[lane] < SeriesPerBody) {
      const int candidate = terms.Lanes[lane][next[lane]++] - 1;
      if (candidate < 0) {
        next[lane] = SeriesPerBody;  // the lane's end
      } else if (candidate < SeriesPerBody && SeriesUsable(terms.Index.Series[candidate], loaded)) {
        s = candidate;
      }
    }
    series[lane] = s < 0 ? Idle : s;
    q[lane] = s < 0 ? zeros : products + terms.Index.Series[s].First;
    left[lane] = s < 0 ? TermBufferSize : terms.Index.Series[s].Count;
  };
  for (int lane = 0; lane < 4; ++lane) start(lane);
  while (series[0] != Idle || series[1] != Idle || series[2] != Idle || series[3] != Idle) {
    const std::int32_t n = std::min({left[0], left[1], left[2], left[3]});
    double s0 = sums[series[0]], s1 = sums[series[1]], s2 = sums[series[2]], s3 = sums[series[3]];
    for (std::int32_t j = 0; j < n; ++j) {
      s0 += q[0][j];
      s1 += q[1][j];
      s2 += q[2][j];
      s3 += q[3][j];
    }
    const double lanes[4] = {s0, s1, s2, s3};
    for (int lane = 0; lane < 4; ++lane) {
      sums[series[lane]] = lanes[lane];
      left[lane] -= n;
      q[lane] += n;
      if (series[lane] == Idle) {
        q[lane] = zeros;
        left[lane] = TermBufferSize;
        sums[Idle] = 0;
      } else if (left[lane] == 0) {
        start(lane);
      }
    }
  }

  double coordinates[3];
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    double f = 1;
    for (int p = 0; p < 6; ++p) {
      sum = sum + sums[6 * c + p] * f;
      f = f * tau;
    }
    coordinates[c] = sum;
  }
  position.Longitude = Reduce2Pi(coordinates[0]);
  position.Latitude = coordinates[1];
  position.Distance = coordinates[2];
  HeliocentricToGeocentricSun(position);
}

}  // namespace astro
