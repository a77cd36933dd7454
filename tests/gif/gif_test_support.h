// Reading back what the GIF writer produced: the raw layout, and an independent decode by giflib.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace giftest {

inline std::vector<std::uint8_t> ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::int32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes.at(at) | (bytes.at(at + 1) << 8);
}

// The image data of a file as written: the size of each sub-block and their bytes joined.
struct ImageData {
  std::vector<std::int32_t> BlockSizes;
  std::vector<std::uint8_t> Bytes;
};

// Checks everything of the layout that does not depend on the pixels and returns the data
// sub-blocks. The data starts at 792; after the sub-blocks come the terminator, the trailer, and
// the end of the file.
inline ImageData CheckLayout(const std::vector<std::uint8_t>& file, std::int32_t width,
                             std::int32_t height) {
  ImageData data;
  EXPECT_GE(file.size(), 795u);
  if (file.size() < 795u) return data;
  EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
  EXPECT_EQ(Word(file, 6), width);
  EXPECT_EQ(Word(file, 8), height);
  EXPECT_EQ(file[10], 0xF7);
  EXPECT_EQ(file[11], 0);
  EXPECT_EQ(file[12], 0);
  EXPECT_EQ(file[781], 0x2C);
  EXPECT_EQ(Word(file, 782), 0);
  EXPECT_EQ(Word(file, 784), 0);
  EXPECT_EQ(Word(file, 786), width);
  EXPECT_EQ(Word(file, 788), height);
  EXPECT_EQ(file[790], 0);
  EXPECT_EQ(file[791], 8);
  std::size_t at = 792;
  while (at < file.size() && file[at] != 0) {
    const std::size_t count = file[at];
    EXPECT_LE(at + 1 + count, file.size());
    if (at + 1 + count > file.size()) return data;
    data.BlockSizes.push_back(static_cast<std::int32_t>(count));
    data.Bytes.insert(data.Bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 1),
                      file.begin() + static_cast<std::ptrdiff_t>(at + 1 + count));
    at += 1 + count;
  }
  EXPECT_EQ(at + 2, file.size()) << "terminator and trailer must end the file";
  if (at + 2 == file.size()) {
    EXPECT_EQ(file[at], 0x00);
    EXPECT_EQ(file[at + 1], 0x3B);
  }
  for (std::size_t i = 0; i + 1 < data.BlockSizes.size(); ++i) {
    EXPECT_EQ(data.BlockSizes[i], 255) << "sub-block " << i;
  }
  if (!data.BlockSizes.empty()) {
    EXPECT_GE(data.BlockSizes.back(), 1);
    EXPECT_LE(data.BlockSizes.back(), 255);
  }
  return data;
}

// One LZW code as read from the data, with the width in bits it was read in.
struct Code {
  std::int32_t Value;
  std::int32_t Width;
};

// The codes of an image's data bytes read back as a GIF decoder reads them, and the colour
// indexes they stand for; independent of the writer's own code.
struct CodeStream {
  bool Ok = false;      // a well-formed stream, ended by the end code right after the last pixel
  std::string Problem;  // what was wrong otherwise
  std::vector<Code> Codes;
  std::vector<std::uint8_t> Indexes;
  std::int64_t Bits = 0;  // bits read up to and including the end code
};

// Reads codes, least significant bit first, from 9 bits on. A decoder adds a string for every code
// but the first after a clear code and widens the codes when the next string's code reaches
// 2 to the width, up to 12 bits. After the code of the last pixel the end code follows in the
// width of that code: the writer gives out no string for it.
inline CodeStream ReadCodes(const std::vector<std::uint8_t>& data, std::size_t pixelCount) {
  CodeStream s;
  std::vector<std::int32_t> prefix(4096, -1), suffix(4096, 0);
  std::int32_t width = 9, next = 258, previous = -1;
  const auto stringOf = [&](std::int32_t code) {
    std::vector<std::uint8_t> text;
    for (std::int32_t c = code; c >= 0; c = c < 256 ? -1 : prefix[static_cast<std::size_t>(c)])
      text.push_back(static_cast<std::uint8_t>(c < 256 ? c : suffix[static_cast<std::size_t>(c)]));
    return std::vector<std::uint8_t>(text.rbegin(), text.rend());
  };
  for (;;) {
    if (s.Bits + width > static_cast<std::int64_t>(data.size()) * 8) {
      s.Problem = "the data ends before the end code";
      return s;
    }
    std::int32_t value = 0;
    for (std::int32_t b = 0; b < width; ++b, ++s.Bits) {
      const auto bit = static_cast<std::size_t>(s.Bits);
      if ((data[bit / 8] >> (bit % 8)) & 1) value |= 1 << b;
    }
    s.Codes.push_back({value, width});
    if (value == 256) {
      width = 9;
      next = 258;
      previous = -1;
      continue;
    }
    if (value == 257) break;
    if (s.Indexes.size() >= pixelCount) {
      s.Problem = "a code after the last pixel";
      return s;
    }
    std::vector<std::uint8_t> text;
    if (previous < 0) {
      if (value > 255) {
        s.Problem = "a string code right after a clear code";
        return s;
      }
      text = {static_cast<std::uint8_t>(value)};
    } else {
      if (value > next || next >= 4096) {
        s.Problem = "code " + std::to_string(value) + " not yet defined";
        return s;
      }
      const std::vector<std::uint8_t> before = stringOf(previous);
      text = value < next ? stringOf(value) : before;
      if (value == next) text.push_back(before.front());
      prefix[static_cast<std::size_t>(next)] = previous;
      suffix[static_cast<std::size_t>(next)] = text.front();
      ++next;
    }
    s.Indexes.insert(s.Indexes.end(), text.begin(), text.end());
    previous = value;
    const bool last = s.Indexes.size() >= pixelCount;
    if (!last && next == (1 << width) && width < 12) ++width;
  }
  if (s.Indexes.size() != pixelCount) {
    s.Problem = "the end code before the last pixel";
    return s;
  }
  s.Ok = true;
  return s;
}

// giflib's view of a file: screen size, colour table and the first image's indexes.
struct Decoded {
  bool Ok = false;
  std::int32_t ScreenWidth = 0, ScreenHeight = 0;
  std::int32_t ImageCount = 0;
  std::int32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Colours;  // red, green, blue of each entry
  std::vector<std::uint8_t> Indexes;
};

inline Decoded DecodeWithGiflib(const std::string& name) {
  Decoded result;
  int error = 0;
  GifFileType* file = DGifOpenFileName(name.c_str(), &error);
  if (file == nullptr) return result;
  if (DGifSlurp(file) == GIF_OK && file->ImageCount >= 1) {
    result.Ok = true;
    result.ScreenWidth = file->SWidth;
    result.ScreenHeight = file->SHeight;
    result.ImageCount = file->ImageCount;
    const SavedImage& image = file->SavedImages[0];
    result.Width = image.ImageDesc.Width;
    result.Height = image.ImageDesc.Height;
    if (file->SColorMap != nullptr) {
      for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
        const GifColorType& c = file->SColorMap->Colors[i];
        result.Colours.insert(result.Colours.end(), {c.Red, c.Green, c.Blue});
      }
    }
    result.Indexes.assign(image.RasterBits,
                          image.RasterBits + static_cast<std::size_t>(result.Width) *
                                                 static_cast<std::size_t>(result.Height));
  }
  DGifCloseFile(file, &error);
  return result;
}

// A directory of its own for each test program run, removed at the end.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("gif_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace giftest
