/*
 * Keeps nested tweens and callbacks on a timeline sorted by start time and moves them as the
 * sequence's own time moves. The building calls are refused once the sequence has started, been
 * killed or been nested, so the timeline is fixed while it runs. During playback Render turns
 * eased progress into a time, and Drive walks the entries up to it, calling Goto on nested tweens;
 * a nested sequence goes through the same path in turn.
 */
#include "engine/tween/sequence_node.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::detail {

namespace {
// The tolerance keeps rounding in summed frame times from holding an entry back for another frame.
bool Reached(double at, double time) {
    return time >= at - kTimeEpsilon;
}

// A nested tween's own time, clamped and snapped the way its Goto will store it.
double LocalTime(const TweenNode& t, double time) {
    // Must clamp and snap as Goto does: Drive compares the result with elapsed() by ==, and a
    // mismatch would move a finished tween again every frame, firing its OnUpdate.
    double full = t.FullDuration();
    time = std::clamp(time, 0.0, full);
    return time >= full - kTimeEpsilon ? full : time;
}
}  // namespace

SequenceNode::~SequenceNode() {
    // Handles and copies can keep a nested tween alive longer than its sequence, and its raw
    // parent pointer would then dangle.
    for (Entry& e : entries_)
        if (e.tween) e.tween->parent = nullptr;
}

bool SequenceNode::Editable() const {
    if (started() || killed() || state == State::Nested) {
        Debug::LogWarning("Sequence changed after it started or was nested; change ignored");
        return false;
    }
    return true;
}

bool SequenceNode::Place(double at, const std::shared_ptr<TweenNode>& tween, std::function<void()> callback) {
    if (!Editable()) return false;
    at = std::max(0.0, at);
    double end = at;
    if (tween) {
        // Longer cycles cannot form either, because a sequence that is already nested is not
        // editable.
        if (tween.get() == this || tween->state != State::Fresh) {
            Debug::LogWarning("Sequence refused a tween that is playing, nested or killed");
            return false;
        }
        if (tween->loops < 0) {
            Debug::LogWarning("Endless loops inside a sequence run once");
            // An endless child would have an infinite length and make duration_ infinite with it.
            tween->loops = 1;
        }
        tween->state = State::Nested;
        tween->parent = this;
        end = at + tween->FullDuration();
    }
    // upper_bound lands after equal starts, which keeps ties in the order added: a new entry at
    // 0.2 goes behind those already at 0.2.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(pos, Entry{at, tween, std::move(callback)});
    duration_ = std::max(duration_, end);
    lastStart_ = at;
    return true;
}

bool SequenceNode::Append(const std::shared_ptr<TweenNode>& tween) {
    return tween && Place(duration_, tween, {});
}

bool SequenceNode::Join(const std::shared_ptr<TweenNode>& tween) {
    return tween && Place(lastStart_, tween, {});
}

bool SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& tween) {
    return tween && Place(at, tween, {});
}

bool SequenceNode::AppendInterval(double seconds) {
    if (!Editable()) return false;
    // Join after an interval starts where the gap begins: with length 1 and an interval of 0.5,
    // Join places at 1 and Append at 1.5.
    lastStart_ = duration_;
    duration_ += std::max(0.0, seconds);
    return true;
}

bool SequenceNode::PrependInterval(double seconds) {
    if (!Editable()) return false;
    seconds = std::max(0.0, seconds);
    // One shift for every entry keeps the list sorted; lastStart_ moves along so Join still lines
    // up with the last thing added.
    for (Entry& e : entries_) e.at += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
    return true;
}

bool SequenceNode::AppendCallback(std::function<void()> fn) {
    return fn && Place(duration_, nullptr, std::move(fn));
}

bool SequenceNode::InsertCallback(double at, std::function<void()> fn) {
    return fn && Place(at, nullptr, std::move(fn));
}

void SequenceNode::MarkKilled() {
    TweenNode::MarkKilled();
    for (Entry& e : entries_)
        if (e.tween) e.tween->MarkKilled();
}

void SequenceNode::ReleaseCallbacks() {
    TweenNode::ReleaseCallbacks();
    for (Entry& e : entries_) {
        if (e.tween) e.tween->ReleaseCallbacks();
        e.callback = nullptr;
    }
}

void SequenceNode::Render(double p, bool fresh, bool fire) {
    // Back and Elastic curves leave 0..1, but the timeline has nothing outside its ends, so
    // overshoot is cut off here.
    double to = std::clamp(p, 0.0, 1.0) * duration_;
    double from = position_;
    position_ = to;
    Drive(from, to, fresh, fire);
}

void SequenceNode::RewindContent() {
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        if (e->tween) e->tween->Rewind();
    // The next Drive then runs forward from the start again, and its fresh flag lets callbacks at
    // time 0 fire once more.
    position_ = 0;
}

void SequenceNode::Drive(double from, double to, bool fresh, bool fire) {
    if (to >= from) {
        // Forward: a callback fires when the time reaches it (at the start too on a fresh pass).
        for (size_t i = 0; i < entries_.size() && !killed(); ++i) {
            Entry& e = entries_[i];
            if (!Reached(e.at, to)) break;
            if (!e.tween) {
                // With a callback at 0.5, a step from 0.4 to 0.6 fires it and the next one from
                // 0.6 does not.
                if (fresh || !Reached(e.at, from)) Fire(e.callback, fire, "callback");
                continue;
            }
            TweenNode& t = *e.tween;
            double local = LocalTime(t, to - e.at);
            // The rendered() test matters for a tween of no length: its elapsed time already
            // equals 0 before it has been applied.
            if (t.rendered() && t.elapsed() == local) continue;
            t.Goto(local, fire);
        }
    } else {
        // Backward (yoyo): a callback fires when the time passes below it.
        for (size_t i = entries_.size(); i-- > 0 && !killed();) {
            Entry& e = entries_[i];
            if (!e.tween) {
                // The old time is excluded and the new one included. A callback at 1 that fired on
                // arrival at 1 stays quiet when the yoyo turns back from there.
                if (e.at < from - kTimeEpsilon && e.at >= to - kTimeEpsilon)
                    Fire(e.callback, fire, "callback");
                continue;
            }
            TweenNode& t = *e.tween;
            // A tween the sequence never reached has nothing to undo, and a Goto here could begin
            // it during the way back.
            if (!t.rendered()) continue;
            double local = LocalTime(t, to - e.at);
            if (t.elapsed() == local) continue;
            t.Goto(local, fire);
        }
    }
}

}  // namespace engine::detail
