// Keys the game polls. Escape doubles as the device back key.
#pragma once

namespace engine {

enum class KeyCode { None, Escape, Return, Backspace, Tab, Space, LeftArrow, RightArrow, UpArrow, DownArrow, W, A, S, D, LeftShift };

}  // namespace engine
