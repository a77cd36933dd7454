// libration-cli render --view disc: the Moon's disc as the observer sees it, as a PNG, a GIF or
// a looping GIF animation.
#pragma once

namespace cli {

// Whether the arguments ask for the disc view (--view disc).
bool WantsDiscView(int argc, char** argv);

// Draws and writes the picture or animation; throws UsageError for wrong arguments and IoError
// for files that cannot be read or written.
void RenderDisc(int argc, char** argv);

// The reading and checking of the options alone, as RenderDisc does it first (no file is read).
void ReadDiscOptions(int argc, char** argv);

}  // namespace cli
