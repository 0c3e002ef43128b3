// A tween of one value read and written through a getter and a setter: positions, scales, colours,
// fills and plain numbers. Internal to the tween library.
#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/math.h"
#include "engine/tween/tween_node.h"

namespace engine::detail {

inline float Mix(float a, float b, double p) {
    return static_cast<float>(a + (b - a) * p);
}
inline int Mix(int a, int b, double p) {
    return static_cast<int>(std::nearbyint(a + (static_cast<double>(b) - a) * p));
}
inline Vector2 Mix(Vector2 a, Vector2 b, double p) {
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p)};
}
inline Vector3 Mix(Vector3 a, Vector3 b, double p) {
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)};
}
inline Color Mix(Color a, Color b, double p) {
    return {Mix(a.r, b.r, p), Mix(a.g, b.g, p), Mix(a.b, b.b, p), Mix(a.a, b.a, p)};
}

inline float Plus(float a, float b) {
    return a + b;
}
inline int Plus(int a, int b) {
    return a + b;
}
inline Vector2 Plus(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector3 Plus(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
class ValueNode final : public TweenNode {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Value at progress p between start and end; plain interpolation when empty.
    using Shape = std::function<T(T from, T to, double p)>;

    // `subject` is the object the getter and setter reach into (null when they reach none); they are
    // not called once it is gone.
    ValueNode(Getter get, Setter set, T to, double duration, const Object* subject, bool hasSubject)
        : get_(std::move(get)),
          set_(std::move(set)),
          by_(to),
          to_(to),
          duration_(duration),
          subject_(subject),
          hasSubject_(hasSubject) {}

    void SetShape(Shape shape) { shape_ = std::move(shape); }

    double Duration() const override { return duration_; }
    bool Orphaned() const override { return TweenNode::Orphaned() || (hasSubject_ && !subject_); }

  protected:
    void Begin() override {
        if (!Reachable()) return;
        Guarded("getter", [&] { from_ = get_(); });
        to_ = relative ? Plus(from_, by_) : by_;
    }
    void Render(double p, bool, bool) override { Apply(p); }
    void RewindContent() override { Apply(0); }

  private:
    bool Reachable() const { return (!hasSubject_ || subject_) && get_ && set_; }
    void Apply(double p) {
        if (!Reachable()) return;
        T v = shape_ ? shape_(from_, to_, p) : (p == 0 ? from_ : p == 1 ? to_ : Mix(from_, to_, p));
        Guarded("setter", [&] { set_(v); });
    }

    Getter get_;
    Setter set_;
    Shape shape_;
    T by_;  // the end value as given (an offset when relative)
    T from_{};
    T to_;
    double duration_;
    Ref<const Object> subject_;
    bool hasSubject_;
};

}  // namespace engine::detail
