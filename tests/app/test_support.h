// An offscreen screen of a chosen size for drawing tests, and small helpers around it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/keyboard.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "platform/canvas.h"

namespace test_support {

// A fresh white screen with the program's palette and font.
class Screen : public graphics::Screen {
 public:
  Screen(int width, int height) : graphics::Screen(width, height) {
    InitColourTable();
    InitPalette();
    SetTextFont("Courier", 10, 0);
    ClearScreen();
  }

  // Every pixel of the rows from .. to, row by row.
  std::vector<platform::DeviceColour> Rows(int from, int to) const {
    std::vector<platform::DeviceColour> pixels;
    for (int y = from; y <= to; ++y)
      for (int x = 0; x < Canvas().Width(); ++x) pixels.push_back(Canvas().Pixel(x, y));
    return pixels;
  }

  // Number of pixels of the colour index inside columns left .. right, rows top .. bottom.
  int Count(std::int32_t index, int left, int right, int top, int bottom) const {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (Canvas().Pixel(x, y) == ColourTable()[index]) ++count;
    return count;
  }
};

// Stores the codes in the keyboard buffer, oldest first.
inline void Type(frame::KeyBuffer& keys, const std::string& codes) {
  for (char c : codes) keys.Store(static_cast<std::uint8_t>(c));
}

inline int CountColour(const std::vector<platform::DeviceColour>& pixels,
                       platform::DeviceColour colour) {
  int count = 0;
  for (platform::DeviceColour p : pixels) count += p == colour ? 1 : 0;
  return count;
}

// A fresh empty directory, made the current directory while the object lives.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++Made()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  static int& Made() {
    static int made = 0;
    return made;
  }
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace test_support
