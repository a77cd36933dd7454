#include "frame/keyboard.h"

#include <cstddef>
#include <string>

#include "frame/testing.h"

namespace frame {

namespace {

constexpr std::size_t KeyBufferCapacity = 255;

struct KeyboardState {
  std::string KeyBuffer;  // one byte a code
};

KeyboardState State;

}  // namespace

void StoreKeyCode(std::uint8_t code) {
  if (State.KeyBuffer.size() < KeyBufferCapacity)
    State.KeyBuffer.push_back(static_cast<char>(code));
}

std::int32_t ReadKeyCode() {
  if (State.KeyBuffer.empty()) return 0;
  const auto code = static_cast<unsigned char>(State.KeyBuffer.front());
  State.KeyBuffer.erase(0, 1);
  return code;
}

bool KeyAvailable() {
  return !State.KeyBuffer.empty();
}

namespace testing {

void ResetKeyboard() {
  State = KeyboardState{};
}
void SetKeys(const std::string& codes) {
  State.KeyBuffer = codes.substr(0, KeyBufferCapacity);
}
std::string Keys() {
  return State.KeyBuffer;
}

}  // namespace testing

}  // namespace frame
