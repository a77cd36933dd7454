// How the window program presents itself to the desktop. No Qt in this header.
#pragma once

namespace platform {

// Names the application after its desktop entry (the Wayland application id; on X11 the window
// class is the program's name, which the entry's StartupWMClass gives) and gives its windows the
// program's icon. Needs the application object.
void IdentifyApplication();

}  // namespace platform
