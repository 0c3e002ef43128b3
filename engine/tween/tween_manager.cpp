/*
 * Holds the played tweens and steps each through Goto once per frame, ending those that finish.
 * Callbacks may play, kill or complete tweens in the middle of a walk, so killing only marks a
 * node; Flush removes the marked ones when the outermost Busy scope closes. The single instance
 * hooks itself into the runtime when first asked for.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

bool TweenQuery::Matches(const detail::TweenNode& node) const {
    if (object && node.target() == object) return true;
    // Two empty ids compare equal, so without the empty() test a query by object would also reach
    // every tween that has no id.
    return !id.empty() && node.id == id;
}

TweenManager& TweenManager::Get() {
    // Never destroyed: the runtime's hooks may outlive any static destruction order.
    static TweenManager* instance = new TweenManager();
    return *instance;
}

TweenManager::TweenManager() {
    Runtime::Get().AddFrameHook(FrameStage::PostUpdate, [this] { Update(); });
    Runtime::Get().AddResetHook([this] { Clear(); });
}

TweenManager::Busy::Busy(TweenManager& m) : manager(m) {
    // A count rather than a flag, since scopes nest: Kill holds one while each KillNode opens
    // another, and only the return to 0 may flush.
    ++manager.busy_;
}

TweenManager::Busy::~Busy() {
    if (--manager.busy_ == 0) manager.Flush();
}

void TweenManager::Flush() {
    // Holding the nodes here keeps them from being destroyed during the erase. Dropping callbacks
    // also breaks the cycle of a lambda that captures its own tween, which would otherwise never
    // be freed.
    std::vector<NodePtr> dead;
    std::erase_if(active_, [&dead](const NodePtr& n) {
        if (n->killed()) dead.push_back(n);
        return n->killed();
    });
    // No callback runs outside a busy scope, so the dead can let go of theirs (after the erase: a
    // lambda's captures may call back in here when destroyed).
    for (const NodePtr& n : dead) n->ReleaseCallbacks();
}

void TweenManager::Play(const NodePtr& node) {
    if (!node) return;
    if (node->state != detail::TweenNode::State::Fresh) {
        if (node->state == detail::TweenNode::State::Nested)
            Debug::LogWarning("A nested tween is played by its sequence");
        return;
    }
    node->state = detail::TweenNode::State::Playing;
    // Listed before it is applied, so its callbacks can already find it by query and Flush can
    // remove it afterwards.
    active_.push_back(node);
    // Even an empty sequence returns here and gets its first step from Update.
    if (node->IsSequence() || node->delay > 0 || node->Duration() > 0) return;
    Busy busy(*this);
    // With no length or delay the full duration is 0, so going to 0 renders the end value and
    // completes the tween.
    node->Goto(0, true);
    if (!node->killed() && node->completed() && node->autoKill) KillNode(*node, false);
}

void TweenManager::Update() {
    Busy busy(*this);
    const float scaled = Time::deltaTime, real = Time::unscaledDeltaTime;
    // Tweens played during the walk are appended behind `count`: they start next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count && i < active_.size(); ++i) {
        // A copy, not a reference: a callback that plays a tween can make active_ reallocate.
        NodePtr node = active_[i];
        if (node->killed()) continue;
        // Checked before the pause, so a paused tween whose target is gone is dropped as well.
        // Marking it directly skips OnKill.
        if (node->Orphaned()) {
            node->MarkKilled();
            continue;
        }
        // Finished tweens with autoKill off stay listed but no longer move.
        if (node->paused || node->completed()) continue;
        // Goto clamps any overshoot. With a time scale of 0 a scaled tween past its delay is still
        // rendered in place, and its OnUpdate still fires.
        node->Goto(node->elapsed() + (node->unscaled ? real : scaled), true);
        if (!node->killed() && node->completed() && node->autoKill) KillNode(*node, false);
    }
}

std::vector<TweenManager::NodePtr> TweenManager::Matching(const TweenQuery* query) const {
    // Collected up front, so tweens played by callbacks during a kill or complete are not caught
    // by the same call.
    std::vector<NodePtr> out;
    for (const NodePtr& n : active_)
        if (!n->killed() && (!query || query->Matches(*n))) out.push_back(n);
    return out;
}

int TweenManager::Kill(const TweenQuery& query, bool complete) {
    Busy busy(*this);
    auto nodes = Matching(&query);
    for (const NodePtr& n : nodes) KillNode(*n, complete);
    return static_cast<int>(nodes.size());
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    auto nodes = Matching(nullptr);
    for (const NodePtr& n : nodes) KillNode(*n, complete);
    return static_cast<int>(nodes.size());
}

int TweenManager::Complete(const TweenQuery& query) {
    Busy busy(*this);
    auto nodes = Matching(&query);
    for (const NodePtr& n : nodes) CompleteNode(*n);
    // Counts matches, including endless or already finished tweens that CompleteNode leaves alone.
    return static_cast<int>(nodes.size());
}

bool TweenManager::IsTweening(const TweenQuery& query) const {
    for (const NodePtr& n : active_)
        if (!n->killed() && query.Matches(*n)) return true;
    return false;
}

int TweenManager::Count() const {
    int count = 0;
    // Nodes killed but not yet flushed are left out; paused and kept ones count.
    for (const NodePtr& n : active_) count += !n->killed();
    return count;
}

void TweenManager::KillNode(detail::TweenNode& node, bool complete) {
    if (node.killed()) return;
    if (node.parent) {
        Debug::LogWarning("A nested tween is killed with its sequence");
        return;
    }
    // An unplayed node is not in active_, so there is nothing to flush and no OnKill to report.
    if (node.state == detail::TweenNode::State::Fresh) {
        node.MarkKilled();
        return;
    }
    // The scope also keeps the list's reference to the node, and so the node itself, until OnKill
    // has returned.
    Busy busy(*this);
    // A tween asked to complete from inside its own callbacks is already where it can get to.
    if (complete && !node.Endless() && !node.completed() && !node.busy())
        node.Goto(node.FullDuration(), true);
    // A callback fired by the jump may have killed the tween, and its OnKill has then already run.
    if (node.killed()) return;
    // Marked before OnKill, so a kill from inside that callback returns at once and it cannot run
    // twice.
    node.MarkKilled();
    if (node.onKill) detail::Guarded("OnKill", node.onKill);
}

void TweenManager::CompleteNode(detail::TweenNode& node) {
    if (node.killed() || node.parent || node.state != detail::TweenNode::State::Playing) return;
    if (node.Endless() || node.completed() || node.busy()) return;
    Busy busy(*this);
    node.Goto(node.FullDuration(), true);
    if (!node.killed() && node.completed() && node.autoKill) KillNode(node, false);
}

void TweenManager::Clear() {
    for (const NodePtr& n : active_) n->MarkKilled();
    // Inside a walk the nodes are only marked, and the closing Busy scope removes them.
    if (!busy_) Flush();
}

}  // namespace engine
