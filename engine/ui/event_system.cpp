/*
 * Turns queued pointer samples into enter, exit, down, up, click, drag and selection calls on
 * components. Process replays the samples in order; each is raycast against a newly collected draw
 * list, and the handler is then sought from the hit object upwards. The press, drag, hover and
 * selection targets persist between samples as Ref handles, because handlers may destroy objects
 * at any step. Send makes the handler calls and refreshes the raw pointers in data_ before each
 * one.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raycaster.h"

namespace engine {
namespace {

// Longest gap between two presses on the same object that still raises clickCount.
constexpr float kMultiClickSeconds = 0.3f;

template <class H>
bool HasHandler(const GameObject* object) {
    for (auto& c : object->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The hit object or its nearest ancestor with an active handler of kind H.
template <class H>
GameObject* HandlerInHierarchy(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (HasHandler<H>(o)) return o;
    return nullptr;
}

// Null when either object is null or they share no root; UpdateHover then walks both chains to the
// top.
GameObject* CommonAncestor(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

GameObject* RaycastObject(Vector2 p) {
    Graphic* hit = RaycastTopmost(CollectDrawList(), p);
    return hit ? hit->HitObject(p) : nullptr;
}

}  // namespace

EventSystem& EventSystem::Get() {
    // Never destroyed: components may reach it while the runtime tears down at exit.
    static EventSystem* instance = [] {
        auto* es = new EventSystem();
        Runtime::Get().AddResetHook([es] { es->Reset(); });
        return es;
    }();
    return *instance;
}

void EventSystem::Install() {
    // The static initialiser runs once, so repeated calls add a single frame hook.
    static const bool installed = (Runtime::Get().AddFrameHook(FrameStage::Input, [] { Get().Process(); }), true);
    (void)installed;
}

void EventSystem::PointerDown(Vector2 canvasPos) { queue_.push_back({SampleKind::Down, canvasPos}); }
void EventSystem::PointerMove(Vector2 canvasPos) { queue_.push_back({SampleKind::Move, canvasPos}); }
void EventSystem::PointerUp(Vector2 canvasPos) { queue_.push_back({SampleKind::Up, canvasPos}); }

void EventSystem::Process() {
    std::vector<Sample> samples;
    // Taking the queue first means samples queued by a handler wait for the next Process and
    // cannot disturb this loop.
    samples.swap(queue_);
    for (const Sample& s : samples) {
        switch (s.kind) {
            case SampleKind::Down: HandleDown(s.position); break;
            case SampleKind::Move: HandleMove(s.position); break;
            case SampleKind::Up: HandleUp(s.position); break;
        }
    }
}

// Raycasts anew at the last known position, so it reflects objects shown or hidden since the last
// sample.
bool EventSystem::IsPointerOverGameObject() const { return hasPosition_ && RaycastObject(data_.position) != nullptr; }

void EventSystem::Reset() {
    queue_.clear();
    data_ = {};
    pressed_ = hasPosition_ = selecting_ = false;
    current_ = enter_ = press_ = drag_ = lastPress_ = selected_ = nullptr;
    hovered_.clear();
    clickTime_ = 0;
    dragThreshold = 10;
}

// Objects destroyed since the last call become null here, so handlers do not see stale pointers in
// data_.
void EventSystem::SyncData() {
    data_.pointerCurrentRaycast = current_.get();
    data_.pointerEnter = enter_.get();
    data_.pointerPress = press_.get();
    data_.pointerDrag = drag_.get();
}

// Calls every active handler of kind H on the target. A throwing handler is logged and the others
// still run: one faulty screen must not take the pointer down with it.
template <class H, class F>
void EventSystem::Send(GameObject* target, F call) {
    if (!target) return;
    // The handlers are collected before any is called, since a call may change the component list.
    // Each is checked again in the loop below because an earlier one may have destroyed or
    // disabled it.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        SyncData();
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            Debug::LogError(std::string("EventSystem: handler on '") + c->name() + "' threw: " + e.what());
        } catch (...) {
            Debug::LogError(std::string("EventSystem: handler on '") + c->name() + "' threw");
        }
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // Selection changes requested from OnDeselect or OnSelect are ignored while this one is in
    // progress.
    if (selecting_ || object == selected_.get()) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    // Set before the calls, so both handlers already see the new selection.
    selected_ = object;
    Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

// Handlers may destroy or move objects, so the chains are taken as handles before any call.
void EventSystem::UpdateHover(GameObject* newEnter) {
    auto exit = [this](GameObject* o) {
        Send<IPointerExitHandler>(o, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    };
    // Covers leaving everything, the first enter, and a hovered object that was destroyed. In the
    // last case its surviving ancestors are still in hovered_ and get their exit here.
    if (!newEnter || !enter_) {
        auto old = std::move(hovered_);
        hovered_.clear();
        for (const Ref<GameObject>& o : old) exit(o.get());
        if (!newEnter) {
            enter_ = nullptr;
            return;
        }
    }
    if (enter_ == newEnter) return;
    // Objects above both stay hovered and hear nothing. Moving from C to D, both children of B,
    // sends an exit to C and an enter to D, but nothing to B.
    GameObject* common = CommonAncestor(enter_.get(), newEnter);
    std::vector<Ref<GameObject>> leaving, entering;
    for (GameObject* o = enter_.get(); o && o != common; o = o->parent()) leaving.emplace_back(o);
    for (GameObject* o = newEnter; o && o != common; o = o->parent()) entering.emplace_back(o);
    enter_ = newEnter;
    for (const Ref<GameObject>& o : leaving) {
        // Removed before the call, so a later sweep of hovered_ does not send a second exit.
        std::erase(hovered_, o);
        exit(o.get());
    }
    for (const Ref<GameObject>& o : entering) {
        if (!o) continue;
        hovered_.push_back(o);
        Send<IPointerEnterHandler>(o.get(), [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
}

void EventSystem::HandleDown(Vector2 p) {
    if (pressed_) HandleUp(data_.position);  // a lost release: finish the old press first
    data_.position = data_.pressPosition = p;
    data_.delta = {};
    data_.dragging = false;
    data_.eligibleForClick = true;
    hasPosition_ = true;
    pressed_ = true;
    GameObject* over = RaycastObject(p);
    current_ = over;

    // A press outside the selected object clears the selection. Nothing is selected here; that is
    // left to callers of SetSelectedGameObject.
    if (HandlerInHierarchy<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
    UpdateHover(current_.get());

    over = current_.get();  // the handlers above may have destroyed it
    GameObject* pressed = HandlerInHierarchy<IPointerDownHandler>(over);
    bool hasDownHandler = pressed != nullptr;
    // Without a down handler, the nearest click handler becomes the press target: it gets no
    // OnPointerDown but can still be clicked.
    if (!pressed) pressed = HandlerInHierarchy<IPointerClickHandler>(over);
    float now = Time::unscaledTime;
    // Each press is timed against the one before it, so presses at 0, 0.2 and 0.4 seconds count 1,
    // 2 and 3, though the first and third are 0.4 apart.
    if (pressed && pressed == lastPress_.get() && now - clickTime_ < kMultiClickSeconds) ++data_.clickCount;
    else data_.clickCount = 1;
    clickTime_ = now;
    press_ = pressed;
    lastPress_ = pressed;
    // Chosen at the press and kept until release, so a drag continues after the pointer leaves the
    // object.
    drag_ = HandlerInHierarchy<IDragHandler>(over);
    if (hasDownHandler) Send<IPointerDownHandler>(pressed, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::HandleMove(Vector2 p) {
    // The first known position has nothing to compare with, so its delta is zero.
    data_.delta = hasPosition_ ? p - data_.position : Vector2{};
    data_.position = p;
    hasPosition_ = true;
    GameObject* over = RaycastObject(p);
    current_ = over;
    UpdateHover(over);
    ProcessDrag();
}

void EventSystem::ProcessDrag() {
    if (!pressed_ || !drag_ || data_.delta == Vector2{}) return;
    if (!data_.dragging) {
        Vector2 d = data_.position - data_.pressPosition;
        // Squared lengths avoid a root. At a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag; (6, 7) gives 85 and does not.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        // OnBeginDrag runs while dragging is still false; the first OnDrag follows within the same
        // move.
        Send<IBeginDragHandler>(drag_.get(), [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    // A drag taken by another object cancels the press: its target gets OnPointerUp and can no
    // longer be clicked. When both are the same object, the click stays possible after the drag.
    // Later moves come through here with a null press_, for which Send does nothing.
    if (press_ != drag_.get()) {
        GameObject* pressed = press_.get();
        data_.eligibleForClick = false;
        press_ = nullptr;
        Send<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    Send<IDragHandler>(drag_.get(), [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::HandleUp(Vector2 p) {
    // A release elsewhere is first played as a move, so hover and drag reach the final point. At
    // the same point a new raycast suffices, as the objects under it may have changed.
    if (!hasPosition_ || p != data_.position) HandleMove(p);
    else current_ = RaycastObject(p);
    // A release without a press has updated position and hover, and ends here.
    if (!pressed_) return;

    Send<IPointerUpHandler>(press_.get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // Looked up after OnPointerUp, which may have destroyed or moved objects. The click needs the
    // press target to be the nearest click handler under the pointer.
    GameObject* clickTarget = HandlerInHierarchy<IPointerClickHandler>(current_.get());
    if (data_.eligibleForClick && press_ && press_ == clickTarget)
        Send<IPointerClickHandler>(clickTarget, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    if (data_.dragging) Send<IEndDragHandler>(drag_.get(), [this](IEndDragHandler& h) { h.OnEndDrag(data_); });

    // Cleared after the calls above, so OnPointerClick and OnEndDrag can still read the press and
    // drag state.
    pressed_ = false;
    data_.eligibleForClick = false;
    data_.dragging = false;
    press_ = drag_ = nullptr;
    // Brings hover in line with the release raycast, or clears it if a handler destroyed that
    // object.
    UpdateHover(current_.get());
}

}  // namespace engine
