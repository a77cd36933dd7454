// The Earth's planetary terms for the display, read once and read again only when the planetary
// files change: a replaced or rewritten file takes effect at the next batch, and a file that
// has gone fails as reading it always did.
#pragma once

#include <sys/types.h>

#include <string>

#include "astro/planets.h"

namespace app {

class PlanetTermsCache {
 public:
  // Given the directory of PLANETS.NDX and PLANETS.DAT, with its trailing "/".
  explicit PlanetTermsCache(std::string directory);

  const std::string& Directory() const { return directory_; }
  // Another directory: its terms are read at the next Current.
  void SetDirectory(std::string directory);

  // The terms as the files hold them now: read at the first call and whenever the size, the
  // modification time or the inode of either file differs from when they were last read (one
  // stat of each file). Throws IoError as reading the files does, and then holds no terms, so
  // that the next call reads (and reports) again.
  const astro::PlanetTerms& Current();
  // The terms of the last successful Current; only while it holds some.
  const astro::PlanetTerms& Terms() const { return terms_; }
  bool Loaded() const { return loaded_; }

 private:
  // What tells one version of a file from another; all zero for a file that cannot be looked at.
  struct FileStamp {
    bool Present = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    time_t ModifiedSeconds = 0;
    long ModifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const std::string& name);

  std::string directory_;
  astro::PlanetTerms terms_;
  bool loaded_ = false;
  FileStamp index_, data_;  // of the files the terms were read from
};

}  // namespace app
