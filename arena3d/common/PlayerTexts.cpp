/*
 * Shortens wallet addresses by bytes and nicknames by code points.
 */
#include "arena3d/common/PlayerTexts.h"

#include "engine/render/utf8.h"
#include "engine/text/format.h"

namespace Web3MultiplayerRPG {

namespace {

constexpr size_t kHead = 6, kTail = 3;

}  // namespace

std::string FormatWalletAddress(const std::string& address) {
    // The short form is 6 + 3 + 3 = 12 long, so 11 characters stay whole.
    if (address.size() < kHead + 3 + kTail) return address;
    return engine::Format("{0}...{1}", address.substr(0, kHead), address.substr(address.size() - kTail));
}

std::string ShownNickname(const std::string& nickname) {
    std::string shown;
    size_t pos = 0;
    for (size_t count = 0; pos < nickname.size(); ++count) {
        char32_t cp = engine::utf8::Next(nickname, pos);
        // Tested after reading a further character, so a name of exactly 12 gets no ellipsis and a
        // 13th character brings it.
        if (count == kNicknameShown) return shown + "\u2026";
        if (cp < 0x20 || cp == 0x7F) cp = ' ';  // control characters would break the label's line
        engine::utf8::Append(shown, cp);
    }
    return shown;
}

}  // namespace Web3MultiplayerRPG
