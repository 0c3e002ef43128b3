// The timeline every tween shares: delay, loops (restart or yoyo), easing, callbacks, and the state
// the manager and parent sequences read. Subclasses capture start values and show eased progress.
// Internal to the tween library; game code uses Tween, Sequence and Tweens.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {

void LogThrown(const char* what, const char* message);

// Runs user code (callbacks, getters, setters); an exception is logged and goes no further.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogThrown(what, e.what());
    } catch (...) {
        LogThrown(what, nullptr);
    }
}

class TweenNode {
  public:
    enum class State { Fresh, Playing, Nested, Killed };

    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    Ease ease = kDefaultEase;
    double delay = 0;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    bool paused = false;
    bool relative = false;  // the end value is an offset from the start value
    TweenId id;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    State state = State::Fresh;
    TweenNode* parent = nullptr;  // the sequence it is nested in

    // The object whose end ends the tween; null for none.
    void SetTarget(const Object* object);
    const Object* target() const { return target_.get(); }
    // True when the tween has nothing left to work on (its target or animated object is gone).
    virtual bool Orphaned() const { return hasTarget_ && !target_; }
    virtual bool IsSequence() const { return false; }

    // One loop, without the delay.
    virtual double Duration() const = 0;
    // Delay plus every loop; infinite for endless loops.
    double FullDuration() const;
    bool Endless() const;

    // Shows the tween at `time` on its own timeline (delay included); callbacks fire when `fire`.
    void Goto(double time, bool fire);
    // Back to how it stood before its first frame, keeping the captured start values; for a
    // sequence restarting a loop.
    void Rewind();
    // This tween and everything nested in it stop for good.
    virtual void MarkKilled() { state = State::Killed; }
    // Drops the callbacks of a dead tween, so lambdas holding the tween itself free it. Only when none
    // of them can be running.
    virtual void ReleaseCallbacks();

    bool killed() const { return state == State::Killed; }
    bool started() const { return started_; }
    bool rendered() const { return rendered_; }
    bool completed() const { return completed_; }
    bool busy() const { return busy_ > 0; }
    double elapsed() const { return elapsed_; }
    TweenNode& Root();

  protected:
    // Once, when the delay has passed: capture start values.
    virtual void Begin() {}
    // Shows eased progress `p` of the current loop. `fresh` marks the first pass after a (re)start.
    virtual void Render(double p, bool fresh, bool fire) = 0;
    // Puts the content back to its start values.
    virtual void RewindContent() = 0;
    void Fire(const std::function<void()>& fn, bool fire, const char* what) {
        if (fire && fn) Guarded(what, fn);
    }

  private:
    void Segment(int64_t loop, double frac, bool fresh, bool fire);

    Ref<const Object> target_;
    bool hasTarget_ = false;
    double elapsed_ = 0;
    int64_t loop_ = 0;
    bool started_ = false;
    bool rendered_ = false;
    bool completed_ = false;
    int busy_ = 0;
};

// Times closer than this count as equal, so sums of frame times land on the steps they aim at.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace detail
}  // namespace engine
