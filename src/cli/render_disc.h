// libration-cli render --view disc: the Moon's disc as the observer sees it, as a PNG, a GIF or
// a looping GIF animation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cli {

// Whether the arguments ask for the disc view (--view disc).
bool WantsDiscView(int argc, char** argv);

// How the render command writes its file: `complete` runs the writer on a temporary name and
// puts the file under its final name when the writer is done; `bytes` writes bytes to a name.
struct RenderFileWriting {
  std::function<void(const std::string& name, const std::function<void(const std::string&)>&)>
      complete;
  std::function<void(const std::string& name, const std::vector<std::uint8_t>& bytes)> bytes;
};

void RenderDisc(int argc, char** argv, const RenderFileWriting& files);

}  // namespace cli
