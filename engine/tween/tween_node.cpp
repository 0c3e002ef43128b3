/*
 * Holds the time logic that plain tweens and sequences share. Goto takes an absolute time that
 * includes the delay, works out the loop and the fraction within it, and passes them to Segment,
 * which applies yoyo and easing before the virtual Render. Time may also run backwards, as it does
 * for children of a yoyo sequence. Any callback may kill the node, so killed() is tested again
 * after each.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace engine::detail {

void LogThrown(const char* what, const char* message) {
    std::string text = std::string("Tween ") + what + " threw";
    if (message) text += std::string(": ") + message;
    Debug::LogError(text);
}

void TweenNode::SetTarget(const Object* object) {
    target_ = Ref<const Object>(object);
    hasTarget_ = object != nullptr;
}

double TweenNode::FullDuration() const {
    double d = Duration();
    // Without length the loop count is ignored, even an endless one: the tween ends once its delay
    // has passed.
    if (d <= 0) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // A delay of 0.5 and three loops of 2 seconds give 6.5.
    return delay + d * loops;
}

bool TweenNode::Endless() const {
    return loops < 0 && Duration() > 0;
}

void TweenNode::ReleaseCallbacks() {
    onStart = onUpdate = onComplete = onKill = nullptr;
}

TweenNode& TweenNode::Root() {
    TweenNode* n = this;
    while (n->parent) n = n->parent;
    return *n;
}

void TweenNode::Goto(double time, bool fire) {
    if (killed()) return;
    struct BusyScope {
        int& n;
        explicit BusyScope(int& c) : n(c) { ++n; }
        ~BusyScope() { --n; }
    } scope(busy_);

    const double full = FullDuration();
    if (!(time > 0)) time = 0;  // NaN too
    time = std::min(time, full);
    // Snapping to the exact end lets the plain comparisons with full below decide completion.
    if (time >= full - kTimeEpsilon) time = full;
    const bool backward = time < elapsed_;
    elapsed_ = time;

    if (time < delay - kTimeEpsilon) {
        completed_ = false;
        // When time runs back into the delay, the start value is rendered once; otherwise the
        // tween would stay where its last step left it.
        if (rendered_ && backward) Segment(0, 0, false, fire);
        return;
    }
    // Rewind leaves started_ set, so Begin and OnStart happen once even when an enclosing sequence
    // loops.
    if (!started_) {
        started_ = true;
        Begin();
        Fire(onStart, fire, "OnStart");
        if (killed()) return;
    }

    const double d = Duration();
    int64_t loop = 0;
    double frac = 1;
    if (d > 0 && time < full) {
        // With delay 0.5 and length 2, time 5.5 gives pos 2.5: loop 2 (counted from 0), half way
        // through.
        double pos = std::max(0.0, time - delay) / d;
        double whole = std::floor(pos);
        loop = static_cast<int64_t>(whole);
        frac = pos - whole;
    } else if (d > 0) {
        // At the very end the division would give one loop too many at fraction 0, so the last
        // loop is taken with fraction 1.
        loop = loops - 1;
    }

    const bool fresh = !rendered_;
    rendered_ = true;
    if (loop > loop_) {
        // Finish the loop in progress, then every loop passed over, so a sequence's callbacks fire
        // once per loop even when one frame spans several.
        Segment(loop_, 1, fresh, fire);
        for (int64_t l = loop_ + 1; l <= loop && !killed(); ++l) {
            bool restart = loopType == LoopType::Restart;
            // Restart begins each loop from rewound content as a fresh pass; yoyo carries on from
            // where the last loop stopped.
            if (restart) RewindContent();
            Segment(l, l < loop ? 1 : frac, restart, fire);
        }
    } else {
        // Moving back across loops renders only the loop arrived at, without stepping through
        // those between.
        Segment(loop, frac, fresh, fire);
    }
    if (killed()) return;
    Fire(onUpdate, fire, "OnUpdate");
    if (killed()) return;

    if (time < full) {
        completed_ = false;
    } else if (!completed_) {
        completed_ = true;
        Fire(onComplete, fire, "OnComplete");
    }
}

void TweenNode::Segment(int64_t loop, double frac, bool fresh, bool fire) {
    loop_ = loop;
    // Mirroring comes before easing, so the way back retraces the same curve: loop 1 at 0.25 shows
    // what loop 0 showed at 0.75.
    bool mirrored = loopType == LoopType::Yoyo && loop % 2 == 1;
    Render(ApplyEase(ease, mirrored ? 1 - frac : frac), fresh, fire);
}

void TweenNode::Rewind() {
    if (!rendered_) return;
    if (started_) RewindContent();
    elapsed_ = 0;
    loop_ = 0;
    // Clearing this makes the next Goto a fresh pass, which fires a sequence's callbacks at time 0
    // again.
    rendered_ = false;
    completed_ = false;
}

}  // namespace engine::detail
