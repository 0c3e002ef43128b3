// Building tweens and reaching played ones by target or id:
//
//   Tweens::Kill(go);                                   // stop what moves it, without finishing
//   Tweens::Scale(go, 1.f, 0.1f).Play();
//   Tweens::AnchorPos(bar, rest, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ... }).Play();
//   Tweens::To([this] { return shown_; }, [this](int v) { Show(v); }, total, 0.5f).SetTarget(this).Play();
//
// Every builder returns an unplayed Tween (see tween.h). Transform tweens target the game object,
// graphic tweens the component. Tweens built on a missing object do nothing and die at their first
// frame. To's getter and setter reach no object the library knows of: give it a target when they
// touch one.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Transform;

// The transform a tween moves, given as the transform or its game object.
struct TweenSubject {
    TweenSubject(Transform* t) : transform(t) {}
    TweenSubject(GameObject* object);
    Transform* transform;
};

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color>;

namespace Tweens {

// World position.
[[nodiscard]] Tween Move(TweenSubject subject, Vector3 to, float duration);
[[nodiscard]] Tween LocalMove(TweenSubject subject, Vector3 to, float duration);
[[nodiscard]] Tween LocalMoveX(TweenSubject subject, float to, float duration);
[[nodiscard]] Tween LocalMoveY(TweenSubject subject, float to, float duration);
// The rect layout's anchored position.
[[nodiscard]] Tween AnchorPos(TweenSubject subject, Vector2 to, float duration);
[[nodiscard]] Tween AnchorPosX(TweenSubject subject, float to, float duration);
[[nodiscard]] Tween AnchorPosY(TweenSubject subject, float to, float duration);
// Local scale, on all axes or per axis.
[[nodiscard]] Tween Scale(TweenSubject subject, float to, float duration);
[[nodiscard]] Tween Scale(TweenSubject subject, Vector3 to, float duration);
// Local rotation about z in degrees, to an angle as given (no wrapping) or by an added angle.
[[nodiscard]] Tween Rotate(TweenSubject subject, float z, float duration);
[[nodiscard]] Tween RotateBy(TweenSubject subject, float by, float duration);
// World position along `numJumps` hops of height `jumpPower` (world units) ending at `end`.
[[nodiscard]] Tween Jump(TweenSubject subject, Vector3 end, float jumpPower, int numJumps, float duration);

// Colour (Image, Text) and alpha of a graphic or a canvas group.
[[nodiscard]] Tween Color(Graphic* graphic, engine::Color to, float duration);
[[nodiscard]] Tween Fade(Graphic* graphic, float alpha, float duration);
[[nodiscard]] Tween Fade(CanvasGroup* group, float alpha, float duration);
[[nodiscard]] Tween FillAmount(Image* image, float to, float duration);

// Any value through a getter (read at start) and a setter; T is the type of `to`. Ints round.
template <TweenValue T>
[[nodiscard]] Tween To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T to, float duration);

// Played tweens whose target is the object (for a transform: its game object) or whose id is the
// object's address. `complete` jumps each to its end first, so its OnComplete runs; endless ones are
// just killed. Each returns how many tweens it reached.
int Kill(const Object* target, bool complete = false);
int Kill(const Transform* target, bool complete = false);
int Kill(TweenId id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object* target);
int Complete(const Transform* target);
int Complete(TweenId id);
bool IsTweening(const Object* target);
bool IsTweening(const Transform* target);
bool IsTweening(TweenId id);
// Played tweens not yet killed.
int TweenCount();

}  // namespace Tweens
}  // namespace engine
