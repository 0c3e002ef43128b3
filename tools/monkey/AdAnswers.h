// The ad layer of a run, through AdNetwork's presenter seam. Each request is answered by the policy
// in force: refused (no ad to show), played by the desktop overlay (the run's own taps close it or
// its countdown completes it), or played by the layer itself as a phone's ad is, over the whole
// screen, which then answers some frames later with a completion or a cancel, once or twice (a
// repeated answer must pay nothing). The random policy picks one of these for every request. Answers
// reach the game at the start of a frame, never inside the show call.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/ads/AdNetwork.h"

namespace monkey {

class AdAnswers {
public:
    enum class Mode { Random, None, Overlay, Complete, Cancel, Twice };
    struct Policy {
        Mode mode = Mode::Random;
        int frames = 60;  // until the layer's own answer
    };
    // What became of a request, for the run's log.
    using Note = std::function<void(const std::string&)>;

    AdAnswers(std::mt19937& rng, Note note);
    ~AdAnswers();
    AdAnswers(const AdAnswers&) = delete;
    AdAnswers& operator=(const AdAnswers&) = delete;

    void SetPolicy(Policy policy) { policy_ = policy; }
    // Parses "random", "none", "overlay", "complete N", "cancel N" or "twice N"; false when malformed.
    static bool ParsePolicy(const std::string& text, Policy& out);
    // Delivers the answers that are due.
    void BeforeFrame();
    // The process died: answers still on their way have no one to reach.
    void Forget() { pending_.clear(); }
    // An ad the layer plays itself covers the screen until its first answer: the player cannot touch
    // the game meanwhile.
    bool OnScreen() const;
    int requests() const { return requests_; }

private:
    struct Pending {
        int framesLeft;
        int requestId;
        bool complete;
        bool repeat;  // the second answer of a request, after the ad has gone
    };
    bool Present(AdNetwork::Kind kind, int requestId);
    Policy Decide();

    std::mt19937& rng_;
    Note note_;
    Policy policy_;
    std::vector<Pending> pending_;
    int requests_ = 0;
};

}  // namespace monkey
