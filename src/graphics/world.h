// World windows over the pixel screen: a current point, one viewport with its world window,
// axes with ticks and labels, and the width-and-decimals number format.
#pragma once

#include <cstdint>
#include <string>

namespace graphics {

void MoveTo(std::int32_t x, std::int32_t y);
void LineTo(std::int32_t x, std::int32_t y, std::int32_t colour);

// Set the viewport first: SetWorld takes its scales from the viewport of that moment.
void SetViewport(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
void SetWorld(double xmin, double xmax, double ymin, double ymax);

// Pixel column and row of a world coordinate; 2147483647 when it does not fit (NaN too).
std::int32_t WorldX(double x);
std::int32_t WorldY(double y);

// Tick length of the axes: 5 pixels on screens up to 800 pixels wide, 10 beyond.
std::int32_t TickLength();

// format is a width-and-decimals code w.d; 0 draws no labels.
void DrawXAxis(const std::string& title, std::int32_t lineColour, std::int32_t labelColour,
               double originX, double originY, double from, double to, double step, double format);
void DrawYAxis(const std::string& title, std::int32_t lineColour, std::int32_t labelColour,
               double originX, double originY, double from, double to, double step, double format);

// w.d: at least w characters for d = 0 (integer, ties to even), otherwise exactly d decimals
// padded to at least w + d + 2 characters.
std::string FormatReal(double value, double format);

}  // namespace graphics
