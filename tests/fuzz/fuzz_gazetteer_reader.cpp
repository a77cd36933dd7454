// The gazetteer's reader and the name lookup. Either the file is refused with an error naming
// it and a line inside it, or every feature it returns is within its ranges, its names are
// unique, and each is found again by its own name; a lookup of any text finds a feature or gives
// at most five names.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "astro/features.h"
#include "common/io_error.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const std::string& Scratch() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz-gazetteer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) Fail("no scratch file");
    close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FILE* f = std::fopen(Scratch().c_str(), "wb");
  if (f == nullptr) Fail("cannot write the scratch file");
  if (size > 0 && std::fwrite(data, 1, size, f) != size) Fail("short write");
  std::fclose(f);

  std::vector<astro::LunarFeature> all;
  try {
    all = astro::ReadGazetteer(Scratch());
  } catch (const IoError& e) {
    if (e.FileName != Scratch()) Fail("the error names another file");
    const std::string what = e.what();
    const std::size_t at = what.find(": line ");
    if (at != std::string::npos) {
      const long line = std::strtol(what.c_str() + at + 7, nullptr, 10);
      std::size_t lines = 0;
      for (char c : text) lines += c == '\n';
      if (line < 1 || static_cast<std::size_t>(line) > lines + 1)
        Fail("the line is not in the file");
    }
    return 0;
  }
  if (all.empty()) Fail("an empty gazetteer was accepted");
  for (const astro::LunarFeature& feature : all) {
    if (!(feature.latitude >= -90 && feature.latitude <= 90) ||
        !(feature.longitude >= -180 && feature.longitude <= 180) || !(feature.diameter >= 0) ||
        feature.name.empty() || feature.type.empty()) {
      Fail("a feature out of its ranges");
    }
    if (astro::FindFeature(all, feature.name).found != &feature) Fail("a name is not found again");
  }
  const astro::FeatureLookup any = astro::FindFeature(all, text.substr(0, 64));
  if (any.nearest.size() > 5 || (any.found != nullptr && !any.nearest.empty())) {
    Fail("a lookup gave more than five names, or names beside a match");
  }
  if (any.ambiguous && any.nearest.size() < 2) Fail("ambiguous with fewer than two names");
  return 0;
}
