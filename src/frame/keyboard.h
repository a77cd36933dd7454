// The keyboard buffer: the codes of the keys typed in the drawing window, oldest first.
#pragma once

#include <cstdint>

namespace frame {

// Appends a code to the keyboard buffer unless it is full.
void StoreKeyCode(std::uint8_t code);
// Takes the oldest code out of the keyboard buffer; 0 when it is empty.
std::int32_t ReadKeyCode();
bool KeyAvailable();

}  // namespace frame
