// The keyboard buffer: the codes of the keys typed in the drawing window, oldest first.
#pragma once

#include <cstdint>
#include <string>

namespace frame {

extern std::string KeyBuffer;

// Appends a code to KeyBuffer unless it is full.
void StoreKeyCode(std::uint8_t code);
// Takes the oldest code out of KeyBuffer; 0 when it is empty.
std::int32_t ReadKeyCode();
bool KeyAvailable();

}  // namespace frame
