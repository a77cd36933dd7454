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
#include "common/io_error.h"
#include "common/regular_file.h"

#if defined(LIBRATION_HAVE_MVEC) && defined(__x86_64__)
#include <immintrin.h>
// The C library's four-wide cosine (glibc's libmvec), for processors with AVX2.
// Declared for AVX2 as well, so that every compiler passes its vector argument the same way.
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_cos(__m256d);
#define LIBRATION_VECTOR_COS 1
#endif

namespace astro {

namespace {

namespace layout = planet_file;
constexpr int BodyCount = layout::BodyCount;
constexpr int SeriesPerBody = layout::SeriesPerBody;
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

// Sum of A cos(B + C tau) over n terms, added up in their order.
double SeriesSumScalar(const SeriesTerm* term, std::int32_t n, double tau) {
  double s = 0;
  for (std::int32_t j = 0; j < n; ++j) s += term[j].A * std::cos(term[j].B + term[j].C * tau);
  return s;
}

#ifdef LIBRATION_VECTOR_COS
// The same sum with the cosines taken four at a time; the arguments are formed and the products
// added exactly as in the scalar loop, only the cosine routine differs (by a few units in the
// last place at most). Almost all of an instant's time goes into these cosines.
__attribute__((target("avx2"))) double SeriesSumAvx2(const SeriesTerm* term, std::int32_t n,
                                                     double tau) {
  const __m256d vtau = _mm256_set1_pd(tau);
  double s = 0;
  std::int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const SeriesTerm* t = term + j;
    const __m256d b = _mm256_set_pd(t[3].B, t[2].B, t[1].B, t[0].B);
    const __m256d c = _mm256_set_pd(t[3].C, t[2].C, t[1].C, t[0].C);
    alignas(32) double cosines[4];
    _mm256_store_pd(cosines, _ZGVdN4v_cos(_mm256_add_pd(b, _mm256_mul_pd(c, vtau))));
    s += t[0].A * cosines[0];
    s += t[1].A * cosines[1];
    s += t[2].A * cosines[2];
    s += t[3].A * cosines[3];
  }
  for (; j < n; ++j) s += term[j].A * std::cos(term[j].B + term[j].C * tau);
  return s;
}

const bool UseAvx2 = __builtin_cpu_supports("avx2");

double SeriesSum(const SeriesTerm* term, std::int32_t n, double tau) {
  return UseAvx2 ? SeriesSumAvx2(term, n, tau) : SeriesSumScalar(term, n, tau);
}
#else
double SeriesSum(const SeriesTerm* term, std::int32_t n, double tau) {
  return SeriesSumScalar(term, n, tau);
}
#endif

}  // namespace

void OpenPlanetData(const std::string& directory) {
  TermBuffer.reset(static_cast<SeriesTerm*>(::operator new(sizeof(SeriesTerm) * TermBufferSize)));
  NextTerm = 1;
  DataDirectory = directory.substr(0, MaxDirectoryLength);
  DirectoryCut = directory.size() > MaxDirectoryLength;
  GivenDirectory = DirectoryCut ? directory : std::string();
}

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

  const std::int32_t start = record.Series[0].First;
  const std::int32_t shift = NextTerm - start - 1;

  // The run is contiguous, so it is read in one piece straight into its place in the buffer;
  // the loop below then hands out the records series by series exactly as reading them one by
  // one would, failing at the first record that is missing or has no room.
  std::int64_t wanted = 0;
  for (const SeriesRange& r : record.Series) wanted += std::max<std::int16_t>(r.Count, 0);
  const std::int64_t room = TermBufferSize - (NextTerm - 1);
  const std::int64_t toRead = std::min(wanted, room);
  SeriesTerm* place = TermBuffer.get() + (NextTerm - 1);
  // A negative start fails here, as the seek to it would.
  const std::size_t got =
      ReadRecords(terms, start, TermRecordSize, reinterpret_cast<unsigned char*>(place),
                  static_cast<std::size_t>(toRead) * TermRecordSize, error);
  const std::int64_t available = static_cast<std::int64_t>(got / TermRecordSize);
  DecodeTerms(place, static_cast<std::size_t>(available));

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

void PlanetHeliocentric(std::int32_t body, SphericalPosition& position, double T) {
  static const PlanetIndexRecord noTerms{};
  const PlanetIndexRecord& record = body >= 0 && body < BodyCount ? PlanetIndex[body] : noTerms;
  // Only records loaded in this open period are ever touched; a series that points elsewhere
  // (a body not loaded since the last open, or one cut short by a failed load) adds nothing.
  const std::int32_t loaded = TermBuffer ? NextTerm - 1 : 0;
  const SeriesTerm* buffer = TermBuffer.get();
  const double tau = T / 10;
  double sums[3];
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    double f = 1;
    for (int p = 0; p < 6; ++p) {
      const SeriesRange& r = record.Series[6 * c + p];
      double s = 0;
      if (r.Count > 0 && r.First >= 0 && r.First + r.Count <= loaded) {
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

void SunGeocentric(std::int32_t body, SphericalPosition& position, double T) {
  PlanetHeliocentric(body, position, T);
  position.Longitude = Reduce2Pi(static_cast<double>(position.Longitude + Pi));
  position.Latitude = -position.Latitude;
}

void ClosePlanetData() {
  TermBuffer.reset();
}

}  // namespace astro
