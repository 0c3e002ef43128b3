/*
 * Drives the input system frame by frame and checks what a component sees. Events come from a
 * ScriptedInput or from SdlInput, the harness steps frames, and a Probe on the canvas records
 * Input's answers in each Update. Tests then read those records by frame number, query Input
 * directly, or look at the effect on buttons and text fields.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace engine {
namespace {

// What Input reported during each frame's Update.
class Probe : public Component {
public:
    struct Frame {
        bool down, held, up, escDown, escUp;
        Vector2 mouse;
    };
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::GetKeyDown(KeyCode::Escape), Input::GetKeyUp(KeyCode::Escape), Input::mousePosition()});
    }
    std::vector<Frame> frames;
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        Input::Install();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        probe = canvas->AddComponent<Probe>();
        h.Step(1);  // let Start run
        // The startup frame was recorded too; dropping it makes frames[0] the first frame of the
        // test.
        probe->frames.clear();
    }
    // The objects live in the global Runtime, so it is reset before the next test builds its own
    // canvas.
    ~InputTest() override { Runtime::Get().Reset(); }

    // With anchors and pivot at (0, 0), x and y place the lower left corner. A box at 100, 100 of
    // size 200 x 80 spans x 100 to 300 and y 100 to 180.
    GameObject* Box(const std::string& name, float x, float y, float w, float hgt) {
        GameObject* go = GameObject::Create(name, canvas);
        Transform* t = go->transform();
        t->anchorMin = t->anchorMax = t->pivot = {0, 0};
        t->anchoredPosition = {x, y};
        t->sizeDelta = {w, hgt};
        go->AddComponent<Image>();
        return go;
    }

    testing::Harness h;
    GameObject* canvas = nullptr;
    Probe* probe = nullptr;
};

TEST_F(InputTest, TapOnAnObjectClicksItsButton) {
    auto* button = Box("ok", 100, 100, 200, 80)->AddComponent<Button>();
    // Has no listener: tapping it must not add to the count of the first button.
    Box("other", 400, 100, 200, 80)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ScriptedInput in;
    in.Tap("Canvas/ok").Tap("Canvas/other");
    h.Step(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(in.done());
}

TEST_F(InputTest, DownAndUpLastOneFrameAndHeldLastsUntilRelease) {
    ScriptedInput in;
    // Frame 0 presses, 1 waits, 2 releases and 3 is idle.
    in.Press({50, 60}).Wait(1).Release();
    h.Step(4);
    ASSERT_EQ(probe->frames.size(), 4u);
    const auto& f = probe->frames;
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    EXPECT_TRUE(!f[2].down && !f[2].held && f[2].up);
    EXPECT_TRUE(!f[3].down && !f[3].held && !f[3].up);
    EXPECT_EQ(f[0].mouse, (Vector2{50, 60}));
}

TEST_F(InputTest, BackKeyReadsDownThenUpOnSuccessiveFrames) {
    ScriptedInput in;
    in.Key(KeyCode::Escape);
    // The key takes two frames, and the third shows that neither edge lingers.
    h.Step(3);
    const auto& f = probe->frames;
    EXPECT_TRUE(f[0].escDown && !f[0].escUp);
    EXPECT_TRUE(!f[1].escDown && f[1].escUp);
    EXPECT_TRUE(!f[2].escDown && !f[2].escUp);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, DragMovesThePointerInEvenSteps) {
    Box("target", 300, 100, 100, 100);
    ScriptedInput in;
    // Frame 0 presses, 1 to 4 move and 5 releases. Each move covers a quarter of the 250 units
    // from x 100 to 350, which is 62.5.
    in.Press({100, 150}).DragTo("Canvas/target", 4).Release();
    h.Step(6);
    const auto& f = probe->frames;
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[1].mouse, (Vector2{162.5f, 150}));  // a quarter of the way to the centre (350, 150)
    EXPECT_EQ(f[4].mouse, (Vector2{350, 150}));
    EXPECT_TRUE(f[4].held);
    EXPECT_TRUE(f[5].up);
}

TEST_F(InputTest, MissingObjectIsLoggedAndItsTapSkipped) {
    ScriptedInput in;
    in.Tap("Canvas/nothing_here");
    h.Step(2);
    EXPECT_TRUE(h.Logged("nothing_here"));
    ASSERT_EQ(probe->frames.size(), 2u);
    for (const auto& f : probe->frames) EXPECT_FALSE(f.down || f.up);
}

TEST_F(InputTest, TypedTextGoesToTheFocusedField) {
    GameObject* go = Box("field", 100, 100, 300, 60);
    auto* field = go->AddComponent<InputField>();
    std::string ended;
    field->onEndEdit.AddListener([&](std::string s) { ended = s; });
    ScriptedInput in;
    // "lost" is typed before anything has focus and goes nowhere. The tap focuses the field,
    // Backspace takes the final o and Return ends the edit. The two-byte é has to come through
    // intact.
    in.Type("lost").Tap("Canvas/field").Type("héllo").Key(KeyCode::Backspace).Key(KeyCode::Return);
    h.Step(8);
    EXPECT_EQ(field->text(), "héll");
    EXPECT_EQ(ended, "héll");
}

TEST_F(InputTest, ScriptEndsWithItsObject) {
    {
        ScriptedInput in;
        // The wait uses up the only frame stepped in this block, so the press is still pending
        // when the script is destroyed.
        in.Wait(1).Press({10, 10});
        h.Step(1);
    }
    h.Step(2);
    ASSERT_EQ(probe->frames.size(), 3u);
    for (const auto& f : probe->frames) EXPECT_FALSE(f.down);
}

TEST_F(InputTest, SdlEventsBecomeCanvasPointerTouchAndKeys) {
    // A window of 360 x 640 points showing the canvas at half size.
    SdlInput sdl([](Vector2 p) { return Vector2{p.x * 2, 1280 - p.y * 2}; });
    Vector2 window{360, 640};
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 140;
    EXPECT_TRUE(sdl.Handle(e, window));
    e.button.which = SDL_TOUCH_MOUSEID;  // made up from a touch: ignored
    // If this event were taken, the pointer would end at x 10 instead of 200.
    e.button.x = 5;
    sdl.Handle(e, window);
    h.Step(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{200, 1000}));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // Finger positions are fractions of the window, unlike mouse positions: here 0.5 x 360 = 180
    // and 0.25 x 640 = 160.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    sdl.Handle(finger, window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Android's back key is reported as Escape.
    key.key.keysym.sym = SDLK_AC_BACK;
    sdl.Handle(key, window);
    h.Step(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    key.type = SDL_KEYUP;
    sdl.Handle(key, window);
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit event is the case where Handle returns false; the mouse press above gave true.
    EXPECT_FALSE(sdl.Handle(quit, window));
}

}  // namespace
}  // namespace engine
