// Tweens are values you build, then hand to the tween manager (Play) or nest in a Sequence:
//
//   Sequence pop;
//   pop.Append(Tweens::Scale(obj, 1.1f, 0.2f))
//      .Append(Tweens::Scale(obj, 1.f, 0.1f).SetEase(Ease::InOutBack))
//      .SetTarget(mask);
//   pop.Play();
//
// Nothing moves until Play. A played tween is advanced once per frame after Update (by scaled time,
// or real time with SetUpdate(true)); one played from inside a tween callback starts the next frame.
// It captures its start values when its delay has passed (inside a sequence: when the sequence
// reaches it). A tween (not a sequence) with no length and no delay is applied within Play itself.
//
// The target (by default the object a tween animates; none for sequences and To) ties the tween to
// that object: once it is destroyed the tween dies at its next frame, without callbacks. Killing by
// object or id (Tweens::Kill) reaches played tweens, not the ones nested inside sequences.
//
// Tween and Sequence are shared references: copies name the same tween. A nested tween takes its
// place by its length when added; a sequence cannot change once it has started or been nested.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"
#include "engine/tween/tween_node.h"

namespace engine {

class Object;
class Transform;

namespace detail {
class SequenceNode;
}

// Weak reference to a played tween; safe to use after the tween has died.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

    // Played (itself or through its sequence) and not killed; paused and finished-but-kept count.
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;

    // These act on played, top-level tweens; a nested tween follows its sequence.
    void Pause();
    void Play();  // resumes; plays a tween not yet played
    void Kill(bool complete = false);
    // Jumps to the end (callbacks on the way fire) unless the loops never end.
    void Complete();

  private:
    std::shared_ptr<detail::TweenNode> Controlled(const char* action) const;
    std::weak_ptr<detail::TweenNode> node_;
};

// Settings shared by Tween and Sequence; each returns the tween for chaining.
template <class Self>
class TweenBuilder {
  public:
    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // count -1: without end. Yoyo plays every second loop backwards.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: real time, so the tween runs while Time::timeScale is 0.
    Self& SetUpdate(bool unscaled);
    Self& SetId(TweenId id);
    // The object whose destruction kills the tween quietly and which Kill(object) finds; null: none.
    Self& SetTarget(const Object* target);
    Self& SetTarget(const Transform* target);  // its game object
    // false keeps a finished tween until it is killed.
    Self& SetAutoKill(bool autoKill);
    Self& OnStart(std::function<void()> fn);     // once, when the delay has passed
    Self& OnUpdate(std::function<void()> fn);    // every frame it moves
    Self& OnComplete(std::function<void()> fn);  // at the end of the last loop
    Self& OnKill(std::function<void()> fn);      // when killed or finished, not when it dies quietly

    // Hands the tween to the manager (or resumes it) and returns a weak handle to it.
    TweenHandle Play();
    TweenHandle handle() const { return TweenHandle(node_); }
    // Delay plus all loops; infinite for endless loops.
    float Duration() const;
    explicit operator bool() const { return node_ != nullptr; }
    const std::shared_ptr<detail::TweenNode>& node() const { return node_; }

  protected:
    TweenBuilder() = default;
    explicit TweenBuilder(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    Self& self() { return static_cast<Self&>(*this); }
    std::shared_ptr<detail::TweenNode> node_;
};

class Tween : public TweenBuilder<Tween> {
  public:
    Tween() = default;  // no tween
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : TweenBuilder(std::move(node)) {}
    // The end value is an offset added to the start value.
    Tween& SetRelative(bool relative = true);
};

// Nested tweens are owned and driven by the sequence; its ease (Linear by default), loops and delay
// apply to its own time. Its length is the latest end of what it holds.
class Sequence : public TweenBuilder<Sequence> {
  public:
    Sequence();  // a new, empty sequence

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the start of the last thing added.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    operator Tween() const { return Tween(node_); }

  private:
    detail::SequenceNode& sequence() const;
};

}  // namespace engine
