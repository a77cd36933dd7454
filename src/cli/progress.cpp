#include "cli/progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cli {

namespace {

constexpr auto FirstShown = std::chrono::milliseconds(500);
constexpr auto Interval = std::chrono::milliseconds(200);

// Straight to the descriptor: standard error is unbuffered anyway, and a line that cannot be
// written is no reason to stop the run.
void Put(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Standard error is a terminal, and standard output does not go to that same terminal: there the
// rows themselves show how far the run is, and a line rewritten among them would garble them.
bool ShownOnTerminal() {
  if (::isatty(STDERR_FILENO) != 1) return false;
  if (::isatty(STDOUT_FILENO) != 1) return true;
  struct stat err {}, out {};
  if (::fstat(STDERR_FILENO, &err) != 0 || ::fstat(STDOUT_FILENO, &out) != 0) return false;
  return err.st_rdev != out.st_rdev;
}

}  // namespace

Progress::Progress(std::string what, double total)
    : what_(std::move(what)),
      total_(total),
      enabled_(ShownOnTerminal()),
      start_(Clock::now()),
      next_(start_ + FirstShown) {}

Progress::~Progress() {
  Wipe();
}

void Progress::Update(double done) {
  if (!enabled_) return;
  const auto now = Clock::now();
  if (now < next_) return;
  next_ = now + Interval;
  const double fraction = total_ > 0 ? std::clamp(done / total_, 0.0, 1.0) : 0.0;
  const int percent = static_cast<int>(std::floor(fraction * 100));
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  // Appended piece by piece: a concatenation of temporaries trips a false -Wrestrict of GCC 12.
  std::string line("\rlibration-cli ");
  line += what_;
  line += ": ";
  line += std::to_string(percent);
  line += '%';
  // Blanks over the rest of a longer line before.
  const std::size_t length = line.size() - 1;
  if (length < shownLength_) line.append(shownLength_ - length, ' ');
  Put(line);
  shownLength_ = std::max(shownLength_, length);
}

void Progress::Wipe() {
  if (shownLength_ == 0) return;
  std::string blank("\r");
  blank.append(shownLength_, ' ');
  blank += '\r';
  Put(blank);
  shownLength_ = 0;
}

}  // namespace cli
