// Headless pictures of the lobby, written to the temp folder for a person to look at, with a few
// pixels checked.
#include "LobbyFixture.h"

namespace lobby_test {
namespace {

bool Near(engine::Color a, engine::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class LobbyPicturesTest : public LobbyTest {
protected:
    void SetUp() override { OpenDisplay(); }
};

TEST_F(LobbyPicturesTest, TwoAvatarsWithTheirNames) {
    SignIn("Ann", kAnnAddress);
    GameObject* me = EnterLobby();
    Peer& boris = OtherPlayer("Борис");
    GameObject* theirs = OtherAvatar(boris, {1.3f, 0, 3.5f});
    Shot("lobby_two_avatars");
    // Their red shirt where their body is, over the green ground and the sky.
    engine::Color shirt = display->ReadPixel(ScreenOf(Transform3D(theirs->transform()).position() + glm::vec3(0, 0.95f, 0)));
    EXPECT_GT(shirt.r, shirt.g + 0.2f) << "red shirt";
    engine::Color sky = display->ReadPixel({360, 1200});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_TRUE(me);
}

TEST_F(LobbyPicturesTest, TheClickedPlayersPanel) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    Peer& rahul = OtherPlayer("राहुल शर्मा");
    GameObject* theirs = OtherAvatar(rahul, {1.0f, 0, 3.0f});
    engine::ScriptedInput input;
    input.Tap(ScreenOfBody(theirs));
    h.Step(3);
    ASSERT_TRUE(Shown("Canvas/transactionPanel"));
    Shot("lobby_clicked_player");
    EXPECT_TRUE(Near(display->ReadPixel({120, 640}), engine::Color::FromBytes(0xFF, 0xF6, 0xE5), 0.05f));  // the panel
}

TEST_F(LobbyPicturesTest, TheLeaveQuestionAndAFailedConnection) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    engine::ScriptedInput input;
    input.Key(engine::KeyCode::Escape);
    h.Step(3);
    Shot("lobby_leave_question");
    server.Stop();
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/problemPanel"); }));
    EXPECT_FALSE(Shown("Canvas/leaveRoomPanel"));  // the question is moot now
    Shot("lobby_connection_lost");
}

}  // namespace
}  // namespace lobby_test
