// The display's picture drawn without a window: the layout and a number of batches of a run on
// a canvas of any size, for the command-line tool.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "astro/calendar.h"
#include "platform/canvas.h"

namespace app {

// Draws on the canvas what the window program shows on a screen of the canvas's size after the
// layout and `batches` batches of a run from date and time (MEZ, hh.mm) with the time step in
// days, through the same kernel and display code: the kernel as the drawing window sets it up,
// the palette of the first start of a run, then the run as a parameter file starts it (no help
// text, no dialogs), and no wait after a batch. afterBatch, when given, is called with 0 after
// the layout and with k after the k-th batch, while the canvas is still the drawing surface.
// Needs the platform's application object; throws IoError as a batch does.
// afterLayout, when given, draws over the layout before the first batch.
void RenderRun(platform::Canvas& canvas, const astro::CalDate& date, double time, double step,
               std::int32_t batches, const std::function<void(std::int32_t)>& afterBatch = {},
               const std::function<void()>& afterLayout = {});

// The figure growing, as a looping GIF89a animation of the render above: a frame after every
// `every` batches and after the last one (the layout alone when there are none), each shown for
// the delay. Frames after the first hold only the rectangle that changed since the frame before
// and leave the rest of the screen as it was. Throws IoError for the file as the GIF writer does.
// afterBatch, when given, is called as by RenderRun.
void RenderAnimation(const std::string& name, platform::Canvas& canvas, const astro::CalDate& date,
                     double time, double step, std::int32_t batches, std::int32_t every,
                     std::int32_t delayCentiseconds,
                     const std::function<void(std::int32_t)>& afterBatch = {},
                     const std::function<void()>& afterLayout = {});

}  // namespace app
