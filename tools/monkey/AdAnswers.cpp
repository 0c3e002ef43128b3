/*
 * Stands in for the phone's ad layer by installing itself as AdNetwork's presenter. Each request
 * takes its mode from the policy in force or from a draw on the run's shared generator, then is
 * refused, handed to ADSimulator, or queued with a frame count. BeforeFrame counts the queue down
 * and posts due answers to the main-thread queue, where they reach NativeCallbackReceiver. The
 * same queue tells OnScreen whether a self-played ad still awaits its first answer.
 */
#include "tools/monkey/AdAnswers.h"

#include <sstream>

#include "engine/core/main_thread.h"
#include "foundation/ads/ADSimulator.h"
#include "foundation/ads/NativeCallbackReceiver.h"

namespace monkey {
namespace {

// Parser and log share this table, so a mode is logged under the name that selects it.
constexpr std::pair<const char*, AdAnswers::Mode> kModes[] = {
    {"random", AdAnswers::Mode::Random},     {"none", AdAnswers::Mode::None},
    {"overlay", AdAnswers::Mode::Overlay},   {"complete", AdAnswers::Mode::Complete},
    {"cancel", AdAnswers::Mode::Cancel},     {"twice", AdAnswers::Mode::Twice},
};

const char* ModeName(AdAnswers::Mode mode) {
    for (const auto& [name, m] : kModes)
        if (m == mode) return name;
    return "?";
}

}  // namespace

AdAnswers::AdAnswers(std::mt19937& rng, Note note) : rng_(rng), note_(std::move(note)) {
    AdNetwork::SetPresenter([this](AdNetwork::Kind kind, int requestId) { return Present(kind, requestId); });
}

// The presenter captured `this`, so it must be gone before the object is.
AdAnswers::~AdAnswers() { AdNetwork::SetPresenter({}); }

bool AdAnswers::ParsePolicy(const std::string& text, Policy& out) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    for (const auto& [name, mode] : kModes) {
        if (word != name) continue;
        // The 60 only fills the field for modes without a number and passes the range check below.
        // "overlay" parses, while "complete" and "complete 0" fail; `out` is written only on
        // success.
        Policy policy{mode, 60};
        bool timed = mode == Mode::Complete || mode == Mode::Cancel || mode == Mode::Twice;
        if (timed && !(in >> policy.frames)) return false;
        if (policy.frames < 1) return false;
        // A leftover word makes the line malformed, as in "none 5".
        std::string rest;
        if (in >> rest) return false;
        out = policy;
        return true;
    }
    return false;
}

AdAnswers::Policy AdAnswers::Decide() {
    // A fixed policy takes nothing from the generator, so switching policies shifts every later
    // draw of the run.
    if (policy_.mode != Mode::Random) return policy_;
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> delay(1, 600);
    const int roll = percent(rng_);
    // The bounds are cumulative: 15% none, 35% overlay, 25% complete, 15% cancel, 10% twice. A
    // roll of 74 completes, 75 cancels.
    Mode mode = roll < 15 ? Mode::None : roll < 50 ? Mode::Overlay : roll < 75 ? Mode::Complete
              : roll < 90 ? Mode::Cancel : Mode::Twice;
    return {mode, delay(rng_)};
}

bool AdAnswers::Present(AdNetwork::Kind kind, int requestId) {
    ++requests_;
    const Policy policy = Decide();
    // Without the request id, which goes on counting from one run to the next in a process.
    std::string what = std::string(kind == AdNetwork::Kind::Rewarded ? "a video ad: " : "an interstitial ad: ") +
                       ModeName(policy.mode);
    switch (policy.mode) {
        case Mode::None:
            note_(what);
            return false;
        case Mode::Overlay: {
            // The overlay gets no pending entry, so OnScreen stays false and the player can go on
            // tapping.
            bool shown = ADSimulator::Present(kind == AdNetwork::Kind::Rewarded, requestId);
            note_(what + (shown ? "" : ", not shown"));
            return shown;
        }
        case Mode::Complete:
        case Mode::Cancel:
        case Mode::Twice:
            pending_.push_back({policy.frames, requestId, policy.mode != Mode::Cancel, false});
            // With 10 frames the answers fall due on the 10th and 40th countdown; in between, the
            // `repeat` mark keeps OnScreen from reporting an ad.
            if (policy.mode == Mode::Twice) pending_.push_back({policy.frames + 30, requestId, true, true});
            note_(what + " in " + std::to_string(policy.frames) + " frames");
            return true;
        case Mode::Random:
            break;
    }
    return false;
}

bool AdAnswers::OnScreen() const {
    for (const Pending& answer : pending_)
        if (!answer.repeat) return true;
    return false;
}

void AdAnswers::BeforeFrame() {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft > 0) {
            ++it;
            continue;
        }
        due.push_back(*it);
        it = pending_.erase(it);
    }
    // As the phone's layer does: through the main-thread queue, at the start of the frame.
    for (const Pending& answer : due) {
        // Each answer is captured by value because `due` is gone when the task runs, and the
        // receiver is looked up only then, since there may be none.
        engine::MainThread::Post([answer] {
            NativeCallbackReceiver* receiver = NativeCallbackReceiver::GetInstance();
            if (!receiver) return;
            std::string channel = std::to_string(answer.requestId);
            if (answer.complete) receiver->OnAdsComplateCallback(channel);
            else receiver->OnAdsCancelCallback(channel);
        });
    }
}

}  // namespace monkey
