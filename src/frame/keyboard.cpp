#include "frame/keyboard.h"

#include <cstddef>

namespace frame {

std::string KeyBuffer;

namespace {
constexpr std::size_t KeyBufferCapacity = 255;
}  // namespace

void StoreKeyCode(std::uint8_t code) {
  if (KeyBuffer.size() < KeyBufferCapacity) KeyBuffer.push_back(static_cast<char>(code));
}

std::int32_t ReadKeyCode() {
  if (KeyBuffer.empty()) return 0;
  const auto code = static_cast<unsigned char>(KeyBuffer.front());
  KeyBuffer.erase(0, 1);
  return code;
}

bool KeyAvailable() {
  return !KeyBuffer.empty();
}

}  // namespace frame
