// How the lobby writes a player's wallet address and nickname.
#pragma once

#include <string>

namespace Web3MultiplayerRPG {

// "{0}...{1}": the first 6 and the last 3 characters, so a 42-character address reads as 12. An
// address shorter than that form is shown whole.
std::string FormatWalletAddress(const std::string& address);

// A nickname as the lobby shows it: at most kNicknameShown characters (then "…"), as plain text.
// Short enough that the own avatar's label, near the camera, fits a phone's width.
inline constexpr size_t kNicknameShown = 12;
std::string ShownNickname(const std::string& nickname);

}  // namespace Web3MultiplayerRPG
