/*
 * Checks the two helpers that shorten what players see of each other: wallet addresses through a
 * table of inputs and expected texts, nicknames through single cases around the length limit.
 */
#include <gtest/gtest.h>

#include "arena3d/common/PlayerTexts.h"

namespace Web3MultiplayerRPG {
namespace {

TEST(FormatWalletAddress, FirstSixDotsAndLastThree) {
    struct Case {
        const char* address;
        const char* shown;
    } cases[] = {
        {"0x3f5ce5fbfe3e9af3971dd833d26ba9b5c936f0be", "0x3f5c...0be"},  // 42 characters give 12
        {"0x1234567890ab", "0x1234...0ab"},                             // exactly the shortened length
        {"0x12345678", "0x12345678"},                                    // shorter: shown whole
        {"0x12", "0x12"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatWalletAddress(c.address), c.shown) << c.address;
    // Six leading characters, three dots and three trailing ones make 12, whatever the length of
    // the address that was cut.
    EXPECT_EQ(FormatWalletAddress("0x3f5ce5fbfe3e9af3971dd833d26ba9b5c936f0be").size(), 12u);
}

TEST(ShownNickname, LongNamesAreCutAndControlCharactersBlanked) {
    EXPECT_EQ(ShownNickname("Ann"), "Ann");
    EXPECT_EQ(ShownNickname("Анна-Мария"), "Анна-Мария");
    EXPECT_EQ(ShownNickname(std::string(12, 'x')), std::string(12, 'x'));
    // The ellipsis comes on top of the 12 kept characters, so a cut name shows 13; a name of
    // exactly 12 stays whole.
    EXPECT_EQ(ShownNickname(std::string(13, 'x')), std::string(12, 'x') + "\u2026");
    EXPECT_EQ(ShownNickname("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"), "ЖЖЖЖЖЖЖЖЖЖЖЖ\u2026");  // characters, not bytes
    EXPECT_EQ(ShownNickname("a\nb\tc"), "a b c");
}

}  // namespace
}  // namespace Web3MultiplayerRPG
