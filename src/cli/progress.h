// The progress line of a long run of libration-cli on standard error, for the user who waits at a
// terminal: "libration-cli table: 42%", rewritten in place and wiped at the end. Nothing at all
// when standard error is no terminal (a file, a pipe), so that logs and scripts see only errors,
// nor when standard output goes to the same terminal, where the rows show the progress.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace cli {

class Progress {
 public:
  // what: the command's name, shown in the line; total: the amount of work (rows, days,
  // batches) that Update counts towards.
  Progress(std::string what, double total);
  // Wipes the line, also when the run ends by an error (whose message then stands alone).
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The work done so far. Cheap enough for every row chunk or batch: the line appears only
  // after the run has taken half a second and is rewritten a few times a second at most.
  void Update(double done);

  // Whether this progress writes anything.
  bool Shown() const { return enabled_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Wipe();

  std::string what_;
  double total_;
  bool enabled_;
  Clock::time_point start_, next_;
  std::size_t shownLength_ = 0;
  int lastPercent_ = -1;
};

}  // namespace cli
