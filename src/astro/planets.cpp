#include "astro/planets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "astro/angles.h"
#include "astro/series_sum.h"
#include "common/io_error.h"

namespace astro {

namespace {

constexpr int BodyCount = 9;
constexpr int SeriesPerBody = 18;
constexpr int IndexRecordSize = 72;
constexpr int TermRecordSize = 24;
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

// An open file, closed when it goes out of scope.
class InputFile {
 public:
  explicit InputFile(std::string name) : name_(std::move(name)) {
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw IoError::FromErrno(name_, errno);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { ::close(fd_); }

  // Reads up to `size` bytes from record `record` on; returns how many arrived. `error` is the
  // errno of a failed read, 0 when the data simply ended. A negative record number fails as a
  // seek to it would.
  std::size_t ReadRecords(std::int64_t record, std::int64_t recordSize, unsigned char* data,
                          std::size_t size, int& error) {
    const std::int64_t offset = record * recordSize;
    if (offset < 0) throw IoError::FromErrno(name_, EINVAL);
    std::size_t done = 0;
    error = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd_, data + done, size - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  [[noreturn]] void Fail(int error) const {
    if (error != 0) throw IoError::FromErrno(name_, error);
    throw IoError(name_, "read past end of file");
  }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
};

std::int16_t Int16At(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

double DoubleAt(const unsigned char* p) {
  std::uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | p[k];
  return std::bit_cast<double>(u);
}

// The stored terms arrive as little-endian bytes in place; on other hosts turn them round.
void DecodeTerms(SeriesTerm* terms, std::size_t count) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char bytes[TermRecordSize];
      std::memcpy(bytes, &terms[i], TermRecordSize);
      terms[i].A = DoubleAt(bytes);
      terms[i].B = DoubleAt(bytes + 8);
      terms[i].C = DoubleAt(bytes + 16);
    }
  } else {
    (void)terms;
    (void)count;
  }
}

const char* const SeriesName[SeriesPerBody] = {"L0", "L1", "L2", "L3", "L4", "L5",
                                               "B0", "B1", "B2", "B3", "B4", "B5",
                                               "R0", "R1", "R2", "R3", "R4", "R5"};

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
      throw IoError(name, "damaged index: series " + std::string(SeriesName[s]) + " of body " +
                              std::to_string(body) + " starts at record " +
                              std::to_string(r.First) + ", the run of its body puts it at " +
                              std::to_string(expected));
    }
    expected += r.Count;
  }
}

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
  InputFile index(DataDirectory + "PLANETS.NDX");
  InputFile terms(DataDirectory + "PLANETS.DAT");

  unsigned char raw[IndexRecordSize];
  int error = 0;
  // A negative body number fails here.
  if (index.ReadRecords(body, IndexRecordSize, raw, sizeof raw, error) != sizeof raw) {
    index.Fail(error);
  }
  PlanetIndexRecord& record = PlanetIndex[body];
  for (int s = 0; s < SeriesPerBody; ++s) {
    record.Series[s].First = Int16At(raw + 4 * s);
    record.Series[s].Count = Int16At(raw + 4 * s + 2);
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
      terms.ReadRecords(start, TermRecordSize, reinterpret_cast<unsigned char*>(place),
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
        terms.Fail(error);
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
