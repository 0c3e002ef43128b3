// The games' token moments reach the token wallet through a hook that the accounts layer installs (it
// finds its `VIP` by type and throws when there is none). The call is guarded: without a hook, or when
// it throws, nothing is credited, the failure is logged and the game goes on.
#pragma once

#include <functional>
#include <string_view>

namespace TokenSeam {

// True when the hook took the call.
bool Call(const std::function<void()>& hook, std::string_view game);

}  // namespace TokenSeam
