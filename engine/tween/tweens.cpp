/*
 * Builds tweens by pairing a getter and a setter with a ValueNode and wrapping the node in an
 * unplayed Tween. Transform builders go through OnTransform, graphic and canvas group builders
 * through OnComponent, and To passes on the caller's own functions; all three meet in MakeNode. No
 * start value is read here: ValueNode calls the getter in Begin, once the delay has passed. The
 * calls that reach played tweens by object, transform or id turn their argument into a TweenQuery
 * and leave the search to TweenManager.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_node.h"
#include "engine/ui/graphic.h"

namespace engine {

// A null object gives a null transform, which MakeNode later reports as a missing subject.
TweenSubject::TweenSubject(GameObject* object) : transform(object ? object->transform() : nullptr) {}

namespace Tweens {

namespace {

// A negative or NaN duration fails the comparison and becomes 0.
double Length(float seconds) {
    return seconds > 0 ? seconds : 0.0;
}

// The subject goes to the node twice: the constructor's copy guards the getter and setter, while
// SetTarget names the object whose end ends the tween. hasSubject tells a missing object, whose
// node is orphaned from the start, from a To tween, which has no subject to lose.
template <class T>
std::shared_ptr<detail::ValueNode<T>> MakeNode(std::function<T()> get, std::function<void(T)> set, T to,
                                               float duration, const Object* subject, bool hasSubject) {
    if (hasSubject && !subject) Debug::LogWarning("Tween built on a missing object; it does nothing");
    auto node = std::make_shared<detail::ValueNode<T>>(std::move(get), std::move(set), to, Length(duration),
                                                       subject, hasSubject);
    node->SetTarget(subject);
    return node;
}

// A tween of one transform property; `get` and `set` are only called while the object lives.
template <class T, class Get, class Set>
Tween OnTransform(TweenSubject s, T to, float duration, Get get, Set set) {
    Transform* t = s.transform;
    // The owner is the game object, so kills by object or by transform both find the tween. The
    // lambdas hold a raw Transform pointer and rely on the node checking this owner before each
    // call.
    const Object* owner = t ? t->gameObject() : nullptr;
    return Tween(
        MakeNode<T>([t, get] { return get(*t); }, [t, set](T v) { set(*t, v); }, to, duration, owner, true));
}

// Here the component is the target, so a kill by its game object does not reach the tween unless
// its target or id is changed.
template <class T, class C, class Get, class Set>
Tween OnComponent(C* c, T to, float duration, Get get, Set set) {
    return Tween(
        MakeNode<T>([c, get] { return get(*c); }, [c, set](T v) { set(*c, v); }, to, duration, c, true));
}

}  // namespace

Tween Move(TweenSubject s, Vector3 to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween LocalMove(TweenSubject s, Vector3 to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tween LocalMoveX(TweenSubject s, float to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.localPosition().x; },
        [](Transform& t, float x) {
            // Reads the position again on each write and replaces x alone, so LocalMoveX and
            // LocalMoveY can run together without undoing each other.
            Vector3 p = t.localPosition();
            t.SetLocalPosition({x, p.y, p.z});
        });
}

Tween LocalMoveY(TweenSubject s, float to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.localPosition().y; },
        [](Transform& t, float y) {
            Vector3 p = t.localPosition();
            t.SetLocalPosition({p.x, y, p.z});
        });
}

Tween AnchorPos(TweenSubject s, Vector2 to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.anchoredPosition; },
        [](Transform& t, Vector2 v) { t.anchoredPosition = v; });
}

Tween AnchorPosX(TweenSubject s, float to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.anchoredPosition.x; },
        [](Transform& t, float x) { t.anchoredPosition.x = x; });
}

Tween AnchorPosY(TweenSubject s, float to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.anchoredPosition.y; },
        [](Transform& t, float y) { t.anchoredPosition.y = y; });
}

Tween Scale(TweenSubject s, float to, float duration) {
    return Scale(s, Vector3(to, to, to), duration);
}

Tween Scale(TweenSubject s, Vector3 to, float duration) {
    return OnTransform(
        s, to, duration, [](Transform& t) { return t.localScale; },
        [](Transform& t, Vector3 v) { t.localScale = v; });
}

// Interpolates the plain number: halfway from 350 to 10 is 180, not 0.
Tween Rotate(TweenSubject s, float z, float duration) {
    return OnTransform(
        s, z, duration, [](Transform& t) { return t.localEulerAngles.z; },
        [](Transform& t, float v) { t.localEulerAngles.z = v; });
}

// The angle is added to the one read at the start: from 30, a turn by 90 ends at 120.
Tween RotateBy(TweenSubject s, float by, float duration) {
    return Rotate(s, by, duration).SetRelative();
}

// Takes getter, setter and end point from Move and replaces just the interpolation. The cast below
// depends on Move building a ValueNode<Vector3>.
Tween Jump(TweenSubject s, Vector3 end, float jumpPower, int numJumps, float duration) {
    Tween tween = Move(s, end, duration);
    const double hops = std::max(numJumps, 1);
    auto& node = static_cast<detail::ValueNode<Vector3>&>(*tween.node());
    node.SetShape([jumpPower, hops](Vector3 from, Vector3 to, double p) {
        if (p == 1) return to;
        Vector3 v = detail::Mix(from, to, p);
        // Clamping affects the arc alone, so an ease that overshoots still passes the end but adds
        // no extra hop. The fraction of p * hops runs from 0 to 1 within a hop: with 2 hops, p =
        // 0.25 gives u = 0.5 and adds the full jumpPower, while p = 0.5 gives u = 0, a landing.
        double u = std::clamp(p, 0.0, 1.0) * hops;
        u -= std::floor(u);
        v.y += static_cast<float>(4 * jumpPower * u * (1 - u));
        return v;
    });
    return tween;
}

// Writes alpha too, so it competes with a Fade on the same graphic.
Tween Color(Graphic* g, engine::Color to, float duration) {
    return OnComponent(
        g, to, duration, [](Graphic& c) { return c.color; },
        [](Graphic& c, engine::Color v) { c.color = v; });
}

Tween Fade(Graphic* g, float alpha, float duration) {
    return OnComponent(
        g, alpha, duration, [](Graphic& c) { return c.color.a; }, [](Graphic& c, float a) { c.color.a = a; });
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    return OnComponent(
        group, alpha, duration, [](CanvasGroup& c) { return c.alpha; },
        [](CanvasGroup& c, float a) { c.alpha = a; });
}

Tween FillAmount(Image* image, float to, float duration) {
    return OnComponent(
        image, to, duration, [](Image& c) { return c.fillAmount; },
        [](Image& c, float v) { c.SetFillAmount(v); });
}

// type_identity_t keeps the functions out of deduction, so T comes from the end value and lambdas
// convert to std::function.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T to, float duration) {
    return Tween(MakeNode<T>(std::move(getter), std::move(setter), to, duration, nullptr, false));
}

// The template body is in this .cpp, so a type added to TweenValue also needs an instantiation
// here, or its callers fail to link.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To<engine::Color>(std::function<engine::Color()>, std::function<void(engine::Color)>,
                                 engine::Color, float);

namespace {
TweenQuery ByObject(const Object* o) {
    return {o, TweenId(static_cast<const void*>(o))};
}
// The target half uses the game object, as transform tweens do; the id half keeps the transform's
// own address.
TweenQuery ByTransform(const Transform* t) {
    return {t ? t->gameObject() : nullptr, TweenId(static_cast<const void*>(t))};
}
TweenQuery ById(TweenId id) {
    return {nullptr, std::move(id)};
}
}  // namespace

int Kill(const Object* target, bool complete) {
    return TweenManager::Get().Kill(ByObject(target), complete);
}
int Kill(const Transform* target, bool complete) {
    return TweenManager::Get().Kill(ByTransform(target), complete);
}
int Kill(TweenId id, bool complete) {
    return TweenManager::Get().Kill(ById(std::move(id)), complete);
}
int KillAll(bool complete) {
    return TweenManager::Get().KillAll(complete);
}
int Complete(const Object* target) {
    return TweenManager::Get().Complete(ByObject(target));
}
int Complete(const Transform* target) {
    return TweenManager::Get().Complete(ByTransform(target));
}
int Complete(TweenId id) {
    return TweenManager::Get().Complete(ById(std::move(id)));
}
bool IsTweening(const Object* target) {
    return TweenManager::Get().IsTweening(ByObject(target));
}
bool IsTweening(const Transform* target) {
    return TweenManager::Get().IsTweening(ByTransform(target));
}
bool IsTweening(TweenId id) {
    return TweenManager::Get().IsTweening(ById(std::move(id)));
}
int TweenCount() {
    return TweenManager::Get().Count();
}

}  // namespace Tweens
}  // namespace engine
