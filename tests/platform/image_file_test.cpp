// Pictures as file bytes: a palette picture written as PNG reads back as the grey of its
// colours, pixel for pixel; bytes that hold no picture read as none.

#include "platform/image_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ImageFile, IndexedPngReadsBackAsItsGreys) {
  std::array<std::array<std::uint8_t, 3>, 256> colours{};
  for (int i = 0; i < 256; ++i)
    colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i / 2)};
  const int width = 37, height = 11;  // rows of an odd length
  std::vector<std::uint8_t> indexes(width * height);
  for (std::size_t k = 0; k < indexes.size(); ++k) indexes[k] = static_cast<std::uint8_t>(k * 7);
  const std::vector<std::uint8_t> png = platform::IndexedPngBytes(width, height, indexes, colours);
  ASSERT_FALSE(png.empty());
  const platform::GreyImage image = platform::DecodeGrey(std::string(png.begin(), png.end()));
  ASSERT_EQ(image.Width, width);
  ASSERT_EQ(image.Height, height);
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    const auto& c = colours[indexes[k]];
    EXPECT_EQ(image.Grey[k], (c[0] + c[1] + c[2] + 1) / 3) << k;
  }
  // The same picture, the same bytes.
  EXPECT_EQ(platform::IndexedPngBytes(width, height, indexes, colours), png);
}

TEST(ImageFile, BytesWithoutAPictureReadAsNone) {
  for (const std::string& bytes : {std::string(), std::string("not a picture"),
                                   std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}) {
    const platform::GreyImage image = platform::DecodeGrey(bytes);
    EXPECT_EQ(image.Width, 0);
    EXPECT_EQ(image.Height, 0);
    EXPECT_TRUE(image.Grey.empty());
  }
}

}  // namespace
