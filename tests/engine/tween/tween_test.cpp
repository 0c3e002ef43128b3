/*
 * Plays tweens on the fixture's harness, steps whole frames and checks the driven values, the
 * callback counts and how many tweens are still alive. Sixty frames make one second, so a frame
 * count divided by 60 gives the time at which each value is expected. Tests that look at a value
 * midway mostly use linear easing, where progress equals elapsed time over duration. End values
 * are mostly compared exactly, because a tween has to land on its target and not merely near it.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "tween_fixture.h"

namespace engine::tween_test {
namespace {

// The delay takes 30 frames and the tween 60, so it ends on frame 90. The steps stop one frame
// short of the start (29) and of the end (89), which pins both events to their exact frame. The
// last ten frames show that neither callback fires again.
TEST_F(TweenTest, DelayHoldsTheStartAndTheEndLandsOnItsFrame) {
    int starts = 0, completes = 0;
    Value(1, 1).SetDelay(0.5f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).Play();
    Frames(29);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value, 0);
    Frames(1);  // 0.5 s
    EXPECT_EQ(starts, 1);
    Frames(30);  // 1.0 s
    EXPECT_NEAR(value, 0.5f, 1e-4);
    Frames(29);
    EXPECT_EQ(completes, 0);
    EXPECT_LT(value, 1);
    Frames(1);  // 1.5 s
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::TweenCount(), 0);
    Frames(10);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
}

// Built without the fixture's Value, which would set linear easing. Half way through, out-quad
// gives 1 - (1 - 0.5)^2 = 0.75.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f).Play();
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-4);
}

// The value changes to 4 on frame 10, while the delay still runs. Half way from 4 to 10 is 7; a
// start value captured at build time would give 5.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsNotWhenBuilt) {
    Value(10, 1).SetDelay(0.5f).Play();
    Frames(10);
    value = 4;
    Frames(20 + 30);  // started at 0.5 s, half way at 1.0 s
    EXPECT_NEAR(value, 7, 1e-3);
}

// No frame is stepped before the first checks, so Play itself must write the end value, call
// OnComplete and leave no live tween behind.
TEST_F(TweenTest, ZeroDurationAppliesAtOnce) {
    GameObject* go = GameObject::Create("go");
    int completes = 0;
    Tweens::Scale(go, 2.f, 0).OnComplete([&] { ++completes; }).Play();
    EXPECT_EQ(go->transform()->localScale, Vector3(2, 2, 2));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::TweenCount(), 0);

    // With a delay it waits for the delay, then lands and completes in that frame.
    Tweens::Scale(go, 3.f, 0).SetDelay(0.1f).OnComplete([&] { ++completes; }).Play();
    // A delay of 0.1 s is six frames: after five the scale is still 2, and the sixth brings both
    // the new scale and the second completion.
    Frames(5);
    EXPECT_EQ(go->transform()->localScale.x, 2);
    Frames(1);
    EXPECT_EQ(go->transform()->localScale.x, 3);
    EXPECT_EQ(completes, 2);
}

struct LoopCase {
    LoopType type;
    int loops;
    // Frames must be in ascending order, since the test only steps forwards to reach them.
    std::vector<std::pair<int, float>> framesAndValues;  // cumulative frame -> value
    int completeFrame;
};

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteOnceAtTheEnd) {
    const LoopCase cases[] = {
        {LoopType::Restart, 3, {{30, 0.5f}, {75, 0.25f}, {150, 0.5f}, {180, 1.f}}, 180},
        {LoopType::Yoyo, 2, {{30, 0.5f}, {75, 0.75f}, {120, 0.f}}, 120},
        {LoopType::Yoyo, 3, {{90, 0.5f}, {150, 0.5f}, {180, 1.f}}, 180},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.loops);
        value = 0;
        int completes = 0, frame = 0, completedAt = -1;
        Value(1, 1)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] {
                ++completes;
                completedAt = frame;
            })
            .Play();
        for (auto [at, expected] : c.framesAndValues) {
            while (frame < at) {
                // Counted before the step, so that an OnComplete fired inside the step records the
                // number of the frame it belongs to.
                ++frame;
                Frames(1);
            }
            EXPECT_NEAR(value, expected, 1e-3) << "frame " << at;
        }
        // Half a second past the end, to show that completion happened once and the tween is gone.
        Frames(30);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(completedAt, c.completeFrame);
        EXPECT_EQ(Tweens::TweenCount(), 0);
    }
}

// With -1 loops there is no last pass, so a kill that asks for completion has no end to jump to:
// OnKill runs and OnComplete does not.
TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int completes = 0, kills = 0;
    Value(1, 0.5f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId("blink")
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; })
        .Play();
    Frames(600);
    EXPECT_TRUE(Tweens::IsTweening("blink"));
    EXPECT_NEAR(value, 0, 1e-3);                // 10 s is an even number of half-second passes
    EXPECT_EQ(Tweens::Kill("blink", true), 1);  // endless: killed, not completed
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(Tweens::IsTweening("blink"));
}

// After 15 of 60 frames the value is 0.25. A plain kill leaves it there, while a completing kill
// moves it to 1 and calls OnComplete before OnKill.
TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float value;
        int completes;
    };
    for (Case c : {Case{false, 0.25f, 0}, Case{true, 1.f, 1}}) {
        SCOPED_TRACE(c.complete);
        value = 0;
        std::vector<std::string> calls;
        Value(1, 1)
            .SetId(42)
            .OnComplete([&] { calls.push_back("complete"); })
            .OnKill([&] { calls.push_back("kill"); })
            .Play();
        Frames(15);
        EXPECT_EQ(Tweens::Kill(42, c.complete), 1);
        EXPECT_NEAR(value, c.value, 1e-4);
        std::vector<std::string> expected;
        if (c.completes) expected.push_back("complete");
        expected.push_back("kill");
        EXPECT_EQ(calls, expected);
        // Long enough to pass the tween's natural end, so a tween that survived the kill would
        // change the value or add a call.
        Frames(60);
        EXPECT_NEAR(value, c.value, 1e-4);
        EXPECT_EQ(calls, expected);
    }
}

// Three top-level tweens play: a's scale, b's scale with an id, and a sequence targeting b. The
// scale of a inside the sequence is not counted on its own, so killing by a finds one tween and
// leaves two.
TEST_F(TweenTest, KillFindsTargetsAndIdsButNotNestedTweens) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int marker = 0;
    Tweens::Scale(a, 2.f, 1).Play();
    Tweens::Scale(b, 2.f, 1).SetId(&marker).Play();
    Sequence seq;
    seq.Append(Tweens::Scale(a, 3.f, 1)).SetTarget(b);
    seq.Play();

    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 1);  // the sequence holding a's scale targets b
    EXPECT_EQ(Tweens::TweenCount(), 2);
    EXPECT_EQ(Tweens::Kill(TweenId(&marker)), 1);
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    // Only the sequence is left. It was given the GameObject as target, yet the transform finds it
    // too, so either one names the same target.
    EXPECT_TRUE(Tweens::IsTweening(b->transform()));
    EXPECT_EQ(Tweens::Kill(b->transform()), 1);
    EXPECT_EQ(Tweens::TweenCount(), 0);
}

// Destroying go ends its own scale tween and the sequence that targets it, without OnComplete or
// OnKill. The second holds although that sequence only scales holder, which is still alive: its
// own target decides.
TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
    GameObject* go = GameObject::Create("go");
    GameObject* holder = GameObject::Create("holder");
    int calls = 0;
    auto count = [&] { ++calls; };
    Tweens::Scale(go, 2.f, 1).OnComplete(count).OnKill(count).Play();
    Sequence seq;
    seq.Append(Tweens::Scale(holder, 2.f, 1)).SetTarget(go).OnComplete(count).OnKill(count);
    seq.Play();
    // A sequence outlives a nested tween's object; the tween just stops writing to it.
    Sequence outer;
    outer.Append(Tweens::Scale(go, 2.f, 0.5f)).AppendCallback(count);
    outer.Play();
    Frames(5);
    DestroyImmediate(go);
    Frames(1);
    EXPECT_EQ(Tweens::TweenCount(), 1);
    EXPECT_EQ(calls, 0);
    // Brings the total to 36 frames, past the outer sequence's callback at 0.5 s (frame 30).
    Frames(30);
    EXPECT_EQ(calls, 1);  // only the outer sequence's callback
    EXPECT_EQ(Tweens::TweenCount(), 0);
}

// SetUpdate(true) makes a tween ignore timeScale. After 30 frozen frames it is half way while the
// scaled one has not moved; 30 normal frames later they stand at 1 and 0.5, so frozen time is not
// caught up.
TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float real = 0;
    Value(1, 1).Play();
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .Play();
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(value, 0);
    EXPECT_NEAR(real, 0.5f, 1e-4);
    Time::timeScale = 1;
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, CallbacksMayPlayKillAndThrow) {
    float other = 0;
    // Played from a callback: first moves the next frame.
    Value(1, 0.5f)
        .OnComplete([&] {
            Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f)
                .SetEase(Ease::Linear)
                .Play();
        })
        .Play();
    // The first tween completes on frame 30. The count of 1 is the tween its callback started,
    // which has not yet written anything.
    Frames(30);
    EXPECT_EQ(Tweens::TweenCount(), 1);
    EXPECT_EQ(other, 0);
    Frames(30);
    EXPECT_NEAR(other, 0.5f, 1e-4);

    // A tween killing itself from its own update stops at once.
    int updates = 0, kills = 0;
    // The kill comes on the third of ten frames. It asks for completion, yet OnUpdate is not
    // called again and OnKill runs just once.
    Value(5, 1)
        .SetId("self")
        .OnUpdate([&] {
            if (++updates == 3) Tweens::Kill("self", true);
        })
        .OnKill([&] { ++kills; })
        .Play();
    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(kills, 1);

    // A throwing callback is logged and the tween carries on.
    int completes = 0;
    // Lasts six frames and throws from its updates, so reaching OnComplete proves that the
    // exception did not end the tween.
    Value(1, 0.1f)
        .OnUpdate([] { throw std::runtime_error("bad update"); })
        .OnComplete([&] { ++completes; })
        .Play();
    Frames(6);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(harness.Logged("bad update"));
}

// The paused half second does not count: 30 + 15 played frames give 0.75. Complete then jumps to
// the end and retires the tween.
TEST_F(TweenTest, HandleControlsAPlayedTweenAndOutlivesIt) {
    TweenHandle h = Value(1, 1).Play();
    Frames(30);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    h.Play();
    Frames(15);
    EXPECT_NEAR(value, 0.75f, 1e-4);
    h.Complete();
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(h.IsActive());
    // Calls on the handle of a finished tween must do nothing; above all, Play must not start it
    // again.
    h.Kill();
    h.Pause();
    h.Play();
    Frames(1);
    EXPECT_EQ(Tweens::TweenCount(), 0);
}

// The callbacks hold copies of the sequence that owns them, a reference cycle that would keep the
// node alive forever. The weak pointer expires only if the callbacks are dropped when the sequence
// ends.
TEST_F(TweenTest, ATweenHeldByItsOwnCallbackIsFreedWhenItDies) {
    std::weak_ptr<detail::TweenNode> node;
    {
        Sequence seq;
        seq.AppendInterval(0.1f).AppendCallback([seq] { (void)seq; }).OnComplete([seq] { (void)seq; });
        node = seq.node();
        seq.Play();
    }
    Frames(6);
    EXPECT_TRUE(node.expired());
}

// All tweens are built up front but played one after another on the same object, each checked
// right after its 30 frames. Later cases may therefore overwrite what earlier ones set, and order
// matters: RotateBy reaches 70 only because Rotate left 90 and the start is read when it plays,
// not when it is built.
TEST_F(TweenTest, PropertyTweensReachTheirEndValues) {
    GameObject* go = GameObject::Create("go");
    Transform* t = go->transform();
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    image->fillAmount = 0;
    struct Case {
        const char* name;
        Tween tween;
        std::function<bool()> landed;
    };
    const Case cases[] = {
        {"Move", Tweens::Move(go, {10, 20, 0}, 0.5f), [&] { return t->position() == Vector3(10, 20, 0); }},
        {"LocalMoveX", Tweens::LocalMoveX(go, 30, 0.5f), [&] { return t->localPosition().x == 30; }},
        {"AnchorPosY", Tweens::AnchorPosY(t, 40, 0.5f), [&] { return t->anchoredPosition.y == 40; }},
        {"Scale", Tweens::Scale(go, Vector3(2, 3, 1), 0.5f),
         [&] { return t->localScale == Vector3(2, 3, 1); }},
        {"Rotate", Tweens::Rotate(go, 90, 0.5f), [&] { return t->localEulerAngles.z == 90; }},
        {"RotateBy", Tweens::RotateBy(go, -20, 0.5f), [&] { return t->localEulerAngles.z == 70; }},
        {"Color", Tweens::Color(image, Color{1, 0, 0, 1}, 0.5f),
         [&] {
             return image->color == Color{1, 0, 0, 1};
         }},
        {"Fade", Tweens::Fade(image, 0.25f, 0.5f), [&] { return image->color.a == 0.25f; }},
        {"FadeGroup", Tweens::Fade(group, 0.5f, 0.5f), [&] { return group->alpha == 0.5f; }},
        {"FillAmount", Tweens::FillAmount(image, 0.75f, 0.5f), [&] { return image->fillAmount == 0.75f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tween tween = c.tween;
        tween.Play();
        Frames(30);
        EXPECT_TRUE(c.landed());
    }
}

// Half way along a single jump, x is at 50 of 100 and y at the full jump height of 50; at the end
// the arc has returned to the line.
TEST_F(TweenTest, JumpArcsAboveTheLineAndLandsOnTheEnd) {
    GameObject* go = GameObject::Create("go");
    Tweens::Jump(go, {100, 0, 0}, 50, 1, 1).SetEase(Ease::Linear).Play();
    Frames(30);
    EXPECT_NEAR(go->transform()->position().x, 50, 1e-2);
    EXPECT_NEAR(go->transform()->position().y, 50, 1e-2);
    Frames(30);
    EXPECT_EQ(go->transform()->position(), Vector3(100, 0, 0));
}

}  // namespace
}  // namespace engine::tween_test
