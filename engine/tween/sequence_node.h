// A tween of tweens: nested tweens and callbacks placed on one timeline and driven by its time.
// Internal to the tween library; game code uses Sequence.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_node.h"

namespace engine::detail {

class SequenceNode final : public TweenNode {
  public:
    SequenceNode() { ease = Ease::Linear; }
    ~SequenceNode() override;

    // Each returns false (and changes nothing) when refused: the sequence has started, or the tween
    // is empty, playing, nested elsewhere or killed.
    bool Append(const std::shared_ptr<TweenNode>& tween);
    bool Join(const std::shared_ptr<TweenNode>& tween);
    bool Insert(double at, const std::shared_ptr<TweenNode>& tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> fn);
    bool InsertCallback(double at, std::function<void()> fn);

    double Duration() const override { return duration_; }
    bool IsSequence() const override { return true; }
    void MarkKilled() override;
    void ReleaseCallbacks() override;

  protected:
    void Render(double p, bool fresh, bool fire) override;
    void RewindContent() override;

  private:
    struct Entry {
        double at;
        std::shared_ptr<TweenNode> tween;  // or a callback
        std::function<void()> callback;
    };
    bool Editable() const;
    bool Place(double at, const std::shared_ptr<TweenNode>& tween, std::function<void()> callback);
    // Moves the sequence's own time from `from` to `to`, driving the entries crossed in time order.
    void Drive(double from, double to, bool fresh, bool fire);

    std::vector<Entry> entries_;  // by start time, ties in the order added
    double duration_ = 0;
    double lastStart_ = 0;  // where Join places
    double position_ = 0;   // time of the last render
};

}  // namespace engine::detail
