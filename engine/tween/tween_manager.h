// Owns every played tween and advances them once per frame (a PostUpdate frame hook, registered on
// first use along with a reset hook that drops every tween quietly). Game code reaches it through
// Tween::Play and the Tweens functions.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween_id.h"
#include "engine/tween/tween_node.h"

namespace engine {

class Object;

// Which played tweens an operation reaches: those whose target is `object` or whose id is `id`.
struct TweenQuery {
    const Object* object = nullptr;
    TweenId id;
    bool Matches(const detail::TweenNode& node) const;
};

class TweenManager {
  public:
    static TweenManager& Get();

    // Takes a fresh tween; a tween with no length and no delay is applied (and finished) at once.
    void Play(const std::shared_ptr<detail::TweenNode>& node);
    // One frame: every playing tween moves by the frame's scaled or real time.
    void Update();

    // Return how many tweens they reached.
    int Kill(const TweenQuery& query, bool complete);
    int KillAll(bool complete);
    int Complete(const TweenQuery& query);
    bool IsTweening(const TweenQuery& query) const;
    int Count() const;

    // A top-level tween: `complete` first jumps it to its end (its callbacks fire); OnKill fires.
    void KillNode(detail::TweenNode& node, bool complete);
    void CompleteNode(detail::TweenNode& node);
    // Drops every tween without callbacks (runtime reset).
    void Clear();

    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

  private:
    using NodePtr = std::shared_ptr<detail::TweenNode>;
    TweenManager();
    // While busy nothing is erased from active_, so walks by index stay valid.
    struct Busy {
        explicit Busy(TweenManager& m);
        ~Busy();
        TweenManager& manager;
    };
    void Flush();
    std::vector<NodePtr> Matching(const TweenQuery* query) const;

    std::vector<NodePtr> active_;  // in the order played
    int busy_ = 0;
};

}  // namespace engine
