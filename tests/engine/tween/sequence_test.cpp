/*
 * Plays sequences of tweens, callbacks and pauses on a clock of 60 frames per second and checks
 * what has happened by a given frame. The tests build a sequence, play it, advance frames and then
 * compare the value, the recorded calls or the number of live tweens. Building has to come before
 * playing, because a started sequence refuses changes. Expected frame numbers are the time in
 * seconds times 60.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "tween_fixture.h"

namespace engine::tween_test {
namespace {

class SequenceTest : public TweenTest {
  protected:
    // Records the frame each named step happens on.
    std::function<void()> Mark(std::string name) {
        // The name is copied into the callback because it runs long after Mark has returned.
        return [this, name] { fired.emplace_back(name, frame); };
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the frame runs, so callbacks fired inside it record the current
            // number.
            ++frame;
            Frames(1);
        }
    }
    std::vector<std::pair<std::string, int>> fired;
    int frame = 0;
    // A second target, so that a joined tween does not write to the same variable as the main one.
    float other = 0;
};

TEST_F(SequenceTest, EntriesHappenOnceInTimeOrderOnTheirFrame) {
    auto otherTo = [this](float to, float duration) {
        return Tweens::To([this] { return other; }, [this](float v) { other = v; }, to, duration);
    };
    // Join starts with the last appended tween, so J comes at 0 + 0.1 s delay + 0.5 s prepended =
    // 0.6 s, or frame 36. The inserted tween ends last, at 1.25 + 0.5 = 1.75 s, which gives the
    // duration and frame 105.
    Sequence seq;
    seq.AppendCallback(Mark("A"))                                   // 0
        .Append(Value(1, 0.5f))                                     // 0 .. 0.5
        .Join(otherTo(1, 0.25f).SetDelay(0.1f).OnStart(Mark("J")))  // 0.1 .. 0.35
        .AppendCallback(Mark("B"))                                  // 0.5
        .AppendInterval(0.25f)                                      // .. 0.75
        .AppendCallback(Mark("C"))                                  // 0.75
        .Insert(1.0f, otherTo(0, 0.25f).OnStart(Mark("I")))         // 1.0 .. 1.25
        .InsertCallback(0.25f, Mark("D"))                           // 0.25
        .PrependInterval(0.5f)                                      // everything 0.5 s later
        .OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);
    seq.Play();
    // Runs 45 frames past the end, so that anything firing twice would be recorded.
    Run(150);
    const std::vector<std::pair<std::string, int>> expected = {{"A", 30}, {"J", 36}, {"D", 45},    {"B", 60},
                                                               {"C", 75}, {"I", 90}, {"done", 105}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReached) {
    Sequence seq;
    seq.Append(Value(10, 0.5f)).AppendCallback([this] { value = 100; }).Append(Value(0, 0.5f));
    seq.Play();
    // 0.75 s is half way through the second tween. It must start from the 100 set by the callback;
    // starting from the 10 reached before would give 5.
    Run(45);
    EXPECT_NEAR(value, 50, 1e-2);

    // Relative turns keep their first start values across restarts, so the loop does not drift.
    GameObject* go = GameObject::Create("go");
    // The turns add up to zero over a loop of 0.7 s, so 2.3 s is three full loops plus the 0.2 s
    // first turn. If each loop read new start values, any error would build up.
    Sequence wobble;
    for (auto [by, seconds] :
         {std::pair{20.f, 0.2f}, {-20.f, 0.2f}, {10.f, 0.1f}, {-10.f, 0.1f}, {0.f, 0.1f}})
        wobble.Append(Tweens::RotateBy(go, by, seconds).SetEase(Ease::Linear));
    wobble.SetLoops(-1);
    wobble.Play();
    Run(18);  // 0.3 s: half way back from +20
    EXPECT_NEAR(go->transform()->localEulerAngles.z, 10, 1e-2);
    Run(120);  // 2.3 s: a fresh loop's first turn has just finished
    EXPECT_NEAR(go->transform()->localEulerAngles.z, 20, 1e-2);
}

TEST_F(SequenceTest, LoopsReplayCallbacksOncePerLoop) {
    int calls = 0;
    auto count = [&] { ++calls; };

    // Ten loops of a callback and a 0.01 s pause: several loops pass inside one frame.
    Sequence burst;
    // Callbacks fall at 0, 0.01, up to 0.09 s. Five frames reach 0.083 s, which covers the first
    // nine, and the next five bring the tenth.
    burst.AppendCallback(count).AppendInterval(0.01f).SetLoops(10);
    burst.Play();
    Run(5);
    EXPECT_EQ(calls, 9);
    Run(5);
    EXPECT_EQ(calls, 10);

    // Restart: nested sequences rewind too.
    calls = 0;
    int inner = 0;
    Sequence nested;
    nested.Append(Value(1, 0.5f)).AppendCallback([&] { ++inner; });
    Sequence restart;
    // One loop lasts 0.75 s. At 1.0 s the nested move must have gone back to 0 and reached 0.5
    // again, with only the first loop's callback counted.
    restart.Append(nested).AppendInterval(0.25f).AppendCallback(count).SetLoops(3);
    restart.Play();
    Run(60);  // 1.0 s: half way through the second loop's move
    EXPECT_NEAR(value, 0.5f, 1e-3);
    EXPECT_EQ(calls, 1);
    Run(75);  // 2.25 s: the end of the third loop
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(value, 1);

    // Yoyo plays every second loop backwards.
    Sequence yoyo;
    // The value goes from 1 to 0 and back, so it passes 0.5 at frame 15 and again at frame 45. The
    // finished sequence must then no longer be counted.
    yoyo.Append(Value(0, 0.5f)).SetLoops(2, LoopType::Yoyo);
    yoyo.Play();
    Run(15);
    EXPECT_NEAR(value, 0.5f, 1e-3);
    Run(30);
    EXPECT_NEAR(value, 0.5f, 1e-3);
    Run(15);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Tweens::TweenCount(), 0);

    // Endless, until killed.
    calls = 0;
    Sequence endless;
    endless.AppendCallback(count).AppendInterval(0.5f).SetLoops(-1).SetId("loop");
    endless.Play();
    // Calls fall at 0, 0.5, 1, 1.5 and 2 s; the extra frame moves the check clear of the last
    // boundary.
    Run(121);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(Tweens::Kill("loop"), 1);
    Run(60);
    EXPECT_EQ(calls, 5);
}

TEST_F(SequenceTest, KillCompletingRunsWhatWasLeftInOrder) {
    struct Case {
        bool complete;
        std::vector<std::string> calls;
        float value;
    };
    for (const Case& c :
         {Case{true, {"first", "second", "done", "killed"}, 1.f}, Case{false, {"killed"}, 0.2f}}) {
        SCOPED_TRACE(c.complete);
        // The completing case leaves the value at 1, so it is reset before the next one.
        value = 0;
        std::vector<std::string> calls;
        auto log = [&](const char* name) { return [&calls, name] { calls.emplace_back(name); }; };
        Sequence seq;
        seq.Append(Value(1, 0.5f)).InsertCallback(0.2f, log("first")).InsertCallback(0.4f, log("second"));
        seq.SetId("s").OnComplete(log("done")).OnKill(log("killed"));
        seq.Play();
        // 0.1 s of a 0.5 s move from 0 to 1 gives 0.2, before either callback is due. Killing with
        // completion jumps to 1 and runs both callbacks, then OnComplete, then OnKill; without it
        // only OnKill runs and the value stays.
        Run(6);
        Tweens::Kill("s", c.complete);
        EXPECT_EQ(calls, c.calls);
        EXPECT_NEAR(value, c.value, 1e-4);
    }
}

TEST_F(SequenceTest, ChangesOnceStartedAndMisplacedTweensAreRefused) {
    Sequence seq;
    Tween nested = Value(1, 0.5f);
    seq.Append(nested);
    seq.Play();
    Run(1);
    seq.Append(Value(0, 5));
    // The refused tween would have made this 5.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    EXPECT_TRUE(harness.Logged("Sequence changed"));

    nested.Play();  // driven by its sequence only
    // Only the sequence counts as live; its nested tween is not listed separately and cannot be
    // started by itself.
    EXPECT_EQ(Tweens::TweenCount(), 1);

    Sequence other;
    other.Append(seq).Append(nested);  // both already taken
    // Refused entries add no time, so the new sequence stays empty.
    EXPECT_FLOAT_EQ(other.Duration(), 0);
}

}  // namespace
}  // namespace engine::tween_test
