// Registration of the drawing window with the platform layer. Includes Qt.
#pragma once

class QWidget;

namespace platform {

// The window whose active state and client area DrawingWindowActive and
// DrawingWindowClientRect report; nullptr when it is gone.
void SetDrawingWindow(QWidget* window);
QWidget* DrawingWindow();

}  // namespace platform
