// Reading a file that must be an ordinary file on disk: the planetary files, the parameter file,
// the help text and the converter's source.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_error.h"

namespace common {

// The text of the failure for a name that is there but is no regular file.
inline constexpr const char* NotRegularText = "is not a regular file";

// Opens name for reading without waiting: a named pipe without a writer would block in open for
// ever, and a device may. Returns the descriptor, or -1 with errno set.
inline int OpenWithoutBlocking(const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A regular file open for reading, closed when the object goes. Anything else (a named pipe, a
// device, a directory, a socket) is an IoError "<name>: is not a regular file", as a missing file
// is one with the system's text.
class RegularFile {
 public:
  explicit RegularFile(std::string name) : name_(std::move(name)) {
    fd_ = OpenWithoutBlocking(name_);
    if (fd_ < 0) throw IoError::FromErrno(name_, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int error = errno;
      ::close(fd_);
      throw IoError::FromErrno(name_, error);
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd_);
      throw IoError(name_, NotRegularText);
    }
    // Reads of a regular file never wait for a writer; take the ordinary mode back anyway.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile() { ::close(fd_); }

  const std::string& Name() const { return name_; }

  // Reads up to size bytes from the byte offset on; returns how many arrived (fewer only at the
  // end of the file or on an error). error is the errno of a failed read, 0 otherwise.
  std::size_t ReadAt(std::int64_t offset, void* data, std::size_t size, int& error) {
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t done = 0;
    error = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd_, bytes + done, size - done,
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

  // Reads up to size bytes at the current position; fewer only at the end of the file. A failed
  // read is an IoError.
  std::size_t Read(void* data, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd_, bytes + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw IoError::FromErrno(name_, errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  // The rest of the file; more than `limit` bytes are an IoError instead of all the memory the
  // file would take.
  std::string ReadAll(std::size_t limit = static_cast<std::size_t>(-1)) {
    std::string text;
    char chunk[65536];
    for (std::size_t n; (n = Read(chunk, sizeof chunk)) > 0;) {
      if (n > limit - text.size()) {
        throw IoError(name_, "larger than " + std::to_string(limit) + " bytes");
      }
      text.append(chunk, n);
    }
    return text;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// The longest line a LineReader takes by default: the program's text files (the parameter file's
// short numbers, the help text) have lines of a few dozen characters.
inline constexpr std::size_t LongestLine = 4096;

// The lines of a text file one after another, each without its line feed and without the
// carriage return of a file written on Windows. A last line without a line feed still counts.
// A line longer than the bound is an IoError, so that no file makes a line of all the memory.
class LineReader {
 public:
  explicit LineReader(RegularFile& file, std::size_t longest = LongestLine)
      : file_(file), longest_(longest) {}

  // False at the end of the file; a failed read or a line beyond the bound is an IoError.
  bool Next(std::string& line) {
    line.clear();
    ++number_;
    bool any = false;  // a line that the end of the file cuts off still counts
    for (;;) {
      const std::string_view rest(buffer_.data() + used_, buffer_.size() - used_);
      const std::size_t feed = rest.find('\n');
      // One character more than the bound may be the carriage return before the feed.
      const std::size_t piece = feed != std::string_view::npos ? feed : rest.size();
      if (line.size() + piece > longest_ + 1) TooLong();
      if (feed != std::string_view::npos) {
        line.append(rest.substr(0, feed));
        used_ += feed + 1;
        break;
      }
      any = any || !rest.empty();
      line.append(rest);
      used_ = buffer_.size();
      if (!Fill()) {
        if (!any) return false;
        break;
      }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > longest_) TooLong();
    return true;
  }

 private:
  [[noreturn]] void TooLong() const {
    throw IoError(file_.Name(), "line " + std::to_string(number_) + " longer than " +
                                    std::to_string(longest_) + " characters");
  }

  bool Fill() {
    buffer_.resize(65536);
    const std::size_t n = file_.Read(buffer_.data(), buffer_.size());
    buffer_.resize(n);
    used_ = 0;
    return n > 0;
  }

  RegularFile& file_;
  std::size_t longest_;
  std::int64_t number_ = 0;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace common
