// Text at pixel positions and at the console-like text cursor: members of graphics::Screen.
#pragma once

#include "graphics/screen.h"
