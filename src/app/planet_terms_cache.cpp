/*
 * Keeps the terms in memory and compares stat results of both files on each call to decide whether
 * they must be read again.
 */
#include "app/planet_terms_cache.h"

#include <sys/stat.h>

#include <utility>

#include "astro/libration.h"

namespace app {

PlanetTermsCache::PlanetTermsCache(std::string directory) : directory_(std::move(directory)) {}

void PlanetTermsCache::SetDirectory(std::string directory) {
  // The same name again keeps the terms already read.
  if (directory == directory_) return;
  directory_ = std::move(directory);
  loaded_ = false;
}

PlanetTermsCache::FileStamp PlanetTermsCache::StampOf(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return {};
  return {true,         info.st_dev,         info.st_ino,
          info.st_size, info.st_mtim.tv_sec, static_cast<long>(info.st_mtim.tv_nsec)};
}

const astro::PlanetTerms& PlanetTermsCache::Current() {
  // Taken before the read: a file replaced while it is read shows as changed next time.
  const FileStamp index = StampOf(directory_ + "PLANETS.NDX");
  const FileStamp data = StampOf(directory_ + "PLANETS.DAT");
  // Two missing files have equal stamps, so equality alone would not show that they exist.
  if (loaded_ && index.Present && data.Present && index == index_ && data == data_) return terms_;
  // Cleared first: if the read throws, the old stamps cannot vouch for terms_.
  loaded_ = false;
  terms_ = astro::ReadEarthTerms(directory_);
  index_ = index;
  data_ = data;
  loaded_ = true;
  return terms_;
}

}  // namespace app
