/*
 * Puts the public tween classes on top of the shared nodes. Builder setters write straight into
 * the node and do nothing when there is none, Sequence forwards its building calls to
 * SequenceNode, and TweenHandle reaches the node through a weak reference. Playing, killing and
 * completing go to TweenManager, which does the actual work. Copies share a node, so a setting
 * made through one is seen by the others.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/sequence_node.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {
// Negative and NaN lengths count as none.
double NonNegative(float seconds) {
    // A comparison with NaN is false, so NaN takes the 0 branch without a test of its own.
    return seconds > 0 ? seconds : 0.0;
}
}  // namespace

// TweenHandle

std::shared_ptr<detail::TweenNode> TweenHandle::Controlled(const char* action) const {
    // The returned strong reference keeps the node alive through the caller's action, even if the
    // manager drops it meanwhile. A dead or killed tween is passed over silently; a nested one
    // logs a warning.
    auto node = node_.lock();
    if (!node || node->killed()) return nullptr;
    if (node->parent) {
        Debug::LogWarning(std::string("A nested tween cannot ") + action + "; its sequence drives it");
        return nullptr;
    }
    return node;
}

bool TweenHandle::IsActive() const {
    auto node = node_.lock();
    // Only the outermost node is ever set to Playing; nested ones stay Nested, so the root's state
    // decides.
    return node && !node->killed() && node->Root().state == detail::TweenNode::State::Playing;
}

bool TweenHandle::IsPlaying() const {
    auto node = node_.lock();
    // IsActive comes first because it also proves node is not null. Pausing is read from the root
    // and completion from the node itself, so a finished child is not playing while its sequence
    // goes on.
    return IsActive() && !node->Root().paused && !node->completed();
}

bool TweenHandle::IsComplete() const {
    auto node = node_.lock();
    return node && node->completed();
}

void TweenHandle::Pause() {
    // This has no lasting effect before the first Play, which clears the flag.
    if (auto node = Controlled("pause")) node->paused = true;
}

void TweenHandle::Play() {
    auto node = Controlled("play");
    if (!node) return;
    node->paused = false;
    // The manager ignores a node that is already playing, so the same call serves both the first
    // play and a resume.
    TweenManager::Get().Play(node);
}

void TweenHandle::Kill(bool complete) {
    // On a tween not yet played this only marks it killed; OnKill does not run.
    if (auto node = Controlled("be killed")) TweenManager::Get().KillNode(*node, complete);
}

void TweenHandle::Complete() {
    if (auto node = Controlled("complete")) TweenManager::Get().CompleteNode(*node);
}

// TweenBuilder

template <class Self>
Self& TweenBuilder<Self>::SetEase(Ease ease) {
    if (node_) node_->ease = ease;
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::SetDelay(float seconds) {
    if (node_) node_->delay = NonNegative(seconds);
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::SetLoops(int count, LoopType type) {
    if (node_) {
        // Every negative count becomes -1 and 0 becomes 1, so the rest of the code sees either -1
        // or at least one loop.
        node_->loops = count < 0 ? -1 : std::max(count, 1);
        node_->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::SetUpdate(bool unscaled) {
    if (node_) node_->unscaled = unscaled;
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::SetId(TweenId id) {
    if (node_) node_->id = std::move(id);
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::SetTarget(const Object* target) {
    if (node_) node_->SetTarget(target);
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::SetTarget(const Transform* target) {
    // A null transform clears the target, which also unties the tween from any object set earlier.
    return SetTarget(target ? static_cast<const Object*>(target->gameObject()) : nullptr);
}

template <class Self>
Self& TweenBuilder<Self>::SetAutoKill(bool autoKill) {
    if (node_) node_->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::OnStart(std::function<void()> fn) {
    if (node_) node_->onStart = std::move(fn);
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::OnUpdate(std::function<void()> fn) {
    if (node_) node_->onUpdate = std::move(fn);
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::OnComplete(std::function<void()> fn) {
    if (node_) node_->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenBuilder<Self>::OnKill(std::function<void()> fn) {
    if (node_) node_->onKill = std::move(fn);
    return self();
}

template <class Self>
TweenHandle TweenBuilder<Self>::Play() {
    TweenHandle h = handle();
    // A tween with no length or delay may finish inside this call, so the handle can come back
    // already inactive.
    h.Play();
    return h;
}

template <class Self>
float TweenBuilder<Self>::Duration() const {
    // With endless loops the infinity survives the cast to float. A tween with no length reports
    // just its delay.
    return node_ ? static_cast<float>(node_->FullDuration()) : 0.f;
}

// The member templates are defined in this source file, so other files can link only against the
// instantiations listed here; a new builder type needs its own line.
template class TweenBuilder<Tween>;
template class TweenBuilder<Sequence>;

// Tween

Tween& Tween::SetRelative(bool relative) {
    if (node_) node_->relative = relative;
    return *this;
}

// Sequence

Sequence::Sequence() : TweenBuilder(std::make_shared<detail::SequenceNode>()) {}

detail::SequenceNode& Sequence::sequence() const {
    // The cast relies on the Sequence constructor having created node_ as a SequenceNode, which
    // copies then share.
    return static_cast<detail::SequenceNode&>(*node_);
}

Sequence& Sequence::Append(const Tween& tween) {
    // A refusal is not reported to the caller: the chain continues with the sequence unchanged,
    // and an empty Tween is skipped without even a warning.
    sequence().Append(tween.node());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    sequence().Join(tween.node());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    sequence().Insert(NonNegative(atTime), tween.node());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A negative length adds no time but still moves the Join point to the current end.
    sequence().AppendInterval(NonNegative(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    sequence().PrependInterval(NonNegative(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // An empty function is refused and leaves the Join point alone; a real callback moves it to
    // its own time.
    sequence().AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    sequence().InsertCallback(NonNegative(atTime), std::move(fn));
    return *this;
}

}  // namespace engine
