// The display's picture drawn without a window: the layout and a number of batches of a run on
// a canvas of any size, for the command-line tool.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/run.h"
#include "astro/calendar.h"
#include "astro/libration.h"
#include "graphics/screen.h"

namespace app {

// Draws on the screen, a fresh one, what the window program shows on a screen of its size after
// the layout and `batches` batches of a run from date and time (MEZ, hh.mm) with the time step
// in days, through the same kernel and display code: the kernel as the drawing window sets it
// up, the palette of the first start of a run, then the run as a parameter file starts it (no
// help text, no dialogs), and no wait after a batch. afterBatch, when given, is called with 0
// after the layout and with k after the k-th batch. The planetary files are those of the
// directory. afterLayout, when given, draws over the layout before the first batch (and before
// afterBatch(0)). Needs the platform's application object; throws IoError as a batch does.
using AfterLayout = std::function<void(const Run& run, graphics::Screen& screen)>;
void RenderRun(graphics::Screen& screen, const astro::CalDate& date, double time, double step,
               std::int32_t batches, const std::function<void(std::int32_t)>& afterBatch = {},
               const std::string& planetDirectory = astro::PlanetDataDirectory,
               const AfterLayout& afterLayout = {});

// The figure growing, as a looping GIF89a animation of the render above: a frame after every
// `every` batches and after the last one (the layout alone when there are none), each shown for
// the delay. Frames after the first hold only the rectangle that changed since the frame before
// and leave the rest of the screen as it was. Throws IoError for the file as the GIF writer does.
// afterBatch, when given, is called as by RenderRun.
void RenderAnimation(const std::string& name, graphics::Screen& screen, const astro::CalDate& date,
                     double time, double step, std::int32_t batches, std::int32_t every,
                     std::int32_t delayCentiseconds,
                     const std::function<void(std::int32_t)>& afterBatch = {},
                     const std::string& planetDirectory = astro::PlanetDataDirectory,
                     const AfterLayout& afterLayout = {});

}  // namespace app
