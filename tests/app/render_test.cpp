// The display's picture drawn without a window: the batches it reports, the drawing surface it
// borrows and gives back, and pictures that depend on nothing drawn before.
#include "app/render.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/testing.h"
#include "graphics/colours.h"
#include "platform/canvas.h"

namespace {

std::vector<platform::DeviceColour> Pixels(const platform::Canvas& canvas) {
  std::vector<platform::DeviceColour> pixels(static_cast<std::size_t>(canvas.Width()) *
                                             canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y)
    canvas.PixelRow(0, y, canvas.Width(),
                    pixels.data() + static_cast<std::size_t>(y) * canvas.Width());
  return pixels;
}

TEST(RenderRun, ReportsEachBatchOnItsCanvasAndGivesTheSurfaceBack) {
  platform::Canvas other(50, 40);
  graphics::SetDrawCanvas(&other);
  graphics::SetScreenSize(50, 40);
  platform::Canvas canvas(640, 480);
  std::vector<std::int32_t> seen;
  std::vector<astro::CalDate> dates;
  app::RenderRun(canvas, {1, 1, 1990}, 1.00, 0.05, 3, [&](std::int32_t batch) {
    seen.push_back(batch);
    dates.push_back(app::testing::CurrentDate());
    EXPECT_EQ(graphics::DrawCanvas(), &canvas);
    EXPECT_EQ(graphics::ScreenWidth(), 640);
    EXPECT_EQ(graphics::ScreenHeight(), 480);
    EXPECT_EQ(graphics::MaxX(), 639);
  });
  EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2, 3}));
  // 27.5 days a batch from 0 h UT on 1 January: 28 January, 12 h UT (13.00 MEZ), 24 February, ...
  ASSERT_EQ(dates.size(), 4u);
  EXPECT_EQ(dates[0].Day, 1);
  EXPECT_EQ(dates[1].Day, 28);
  EXPECT_EQ(dates[1].Month, 1);
  EXPECT_EQ(dates[3].Day, 24);
  EXPECT_EQ(dates[3].Month, 3);
  EXPECT_EQ(graphics::DrawCanvas(), &other);
  EXPECT_EQ(graphics::ScreenWidth(), 50);
  EXPECT_EQ(graphics::ScreenHeight(), 40);
  // The palette of a first start: blue curve pixels on the new canvas, nothing on the other.
  EXPECT_EQ(graphics::ColourTable()[graphics::BlueIndex], 0xA00000u);
  EXPECT_EQ(Pixels(other), std::vector<platform::DeviceColour>(50 * 40, 0xFFFFFFu));
  graphics::SetDrawCanvas(nullptr);
}

TEST(RenderRun, PictureDoesNotDependOnWhatWasDrawnBefore) {
  platform::Canvas first(800, 600);
  app::RenderRun(first, {12, 4, 1992}, 1.00, 0.05, 2);
  // Another run in between: another size, start, time and step.
  platform::Canvas between(1024, 768);
  app::RenderRun(between, {5, 3, 1990}, 2.30, 0.25, 1);
  platform::Canvas again(800, 600);
  app::RenderRun(again, {12, 4, 1992}, 1.00, 0.05, 2);
  EXPECT_TRUE(Pixels(first) == Pixels(again));
  EXPECT_FALSE(Pixels(first) == std::vector<platform::DeviceColour>(800 * 600, 0xFFFFFFu));
  platform::Canvas fewer(800, 600);
  app::RenderRun(fewer, {12, 4, 1992}, 1.00, 0.05, 1);
  EXPECT_FALSE(Pixels(first) == Pixels(fewer));
}

}  // namespace
