#include "app/render.h"

#include "app/display.h"
#include "frame/fenster_graf.h"
#include "graphics/colours.h"
#include "graphics/text.h"

namespace app {

namespace {

// DelayMs returns at once for a negative wait.
constexpr std::int32_t NoWait = -1;

// The canvas is the drawing surface while the render runs, and never after it.
class DrawingSurface {
 public:
  explicit DrawingSurface(platform::Canvas& canvas)
      : previous_(graphics::DrawCanvas),
        previousWidth_(graphics::ScreenWidth),
        previousHeight_(graphics::ScreenHeight) {
    graphics::DrawCanvas = &canvas;
    graphics::ScreenWidth = canvas.Width();
    graphics::ScreenHeight = canvas.Height();
  }
  ~DrawingSurface() {
    graphics::DrawCanvas = previous_;
    graphics::ScreenWidth = previousWidth_;
    graphics::ScreenHeight = previousHeight_;
  }
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

 private:
  platform::Canvas* previous_;
  std::int32_t previousWidth_, previousHeight_;
};

}  // namespace

void RenderRun(platform::Canvas& canvas, const astro::CalDate& date, double time, double step,
               std::int32_t batches, const std::function<void(std::int32_t)>& afterBatch) {
  DrawingSurface surface(canvas);
  // What the drawing window's creation and the program's start do to the kernel.
  graphics::CharHeight = canvas.TextHeight("T");
  graphics::CharWidth = canvas.TextWidth("T");
  graphics::MoveTextCursor(graphics::CharWidth, graphics::CharHeight);
  graphics::InitColourTable();
  frame::InitGraphics("Courier", 10, 0);
  // The first start of a run, with its parameters given as by a parameter file.
  graphics::InitPalette();
  graphics::ClearScreen();
  CurrentDate = date;
  CurrentTime = time;
  TimeStep = step;
  graphics::ClearScreen();
  DrawLayout();
  StepDelay = NoWait;
  if (afterBatch) afterBatch(0);
  for (std::int32_t k = 1; k <= batches; ++k) {
    AdvanceBatch();
    if (afterBatch) afterBatch(k);
  }
}

}  // namespace app
