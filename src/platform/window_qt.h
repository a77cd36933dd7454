// Registration of the drawing window with the platform layer. Includes Qt.
#pragma once

#include "platform/canvas.h"

class QWidget;

namespace platform {

// The window whose active state and client area DrawingWindowActive and
// DrawingWindowClientRect report; nullptr when it is gone.
// `picture` is the canvas the window shows, if any: ShowDrawingNow then repaints only what
// changed of it.
void SetDrawingWindow(QWidget* window, Canvas* picture = nullptr);
QWidget* DrawingWindow();

}  // namespace platform
