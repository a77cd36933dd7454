// The canvas's brush, colour and style, put back as it was when the drawing routine that changed
// it for its own purpose ends.
#pragma once

#include "platform/canvas.h"

namespace graphics {

class KeptBrush {
 public:
  explicit KeptBrush(platform::Canvas& canvas)
      : canvas_(canvas), colour_(canvas.BrushColour()), style_(canvas.GetBrushStyle()) {}
  ~KeptBrush() {
    canvas_.SetBrushStyle(style_);
    canvas_.SetBrushColour(colour_);
  }
  KeptBrush(const KeptBrush&) = delete;
  KeptBrush& operator=(const KeptBrush&) = delete;

 private:
  platform::Canvas& canvas_;
  platform::DeviceColour colour_;
  platform::BrushStyle style_;
};

}  // namespace graphics
