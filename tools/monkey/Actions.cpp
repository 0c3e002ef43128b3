/*
 * Plays a text script against the app, one action per line. Begin parses a line and either queues
 * input on input_ or changes the app, network, clock or ads at once. Pause, blur and offline last
 * a number of frames: Begin starts them and sets a counter, and BeforeFrame counts down and undoes
 * them. Busy tells whether the current action still runs, so a caller can hold back the next line.
 */
#include "tools/monkey/Actions.h"

#include <sstream>
#include <vector>

#include "engine/device/application.h"
#include "foundation/ads/AdNetwork.h"
#include "tools/monkey/AdAnswers.h"
#include "tools/monkey/AppUnderTest.h"

namespace monkey {
namespace {

// Accepts "120,40" and refuses "120;40" or "120,40,7": the comma must be there and nothing may
// follow the second number.
bool ParsePoint(const std::string& text, engine::Vector2& out) {
    std::istringstream in(text);
    char comma = 0;
    float x = 0, y = 0;
    if (!(in >> x >> comma >> y) || comma != ',') return false;
    std::string rest;
    if (in >> rest) return false;
    out = {x, y};
    return true;
}

// "hold 3" or "steps 6" after the positions; `value` keeps its default when absent.
bool ParseOption(const std::vector<std::string>& words, size_t at, const char* name, int& value) {
    // `at` is the index where the option would start. It must be absent or be exactly the name and
    // a number of at least 1.
    if (words.size() == at) return true;
    if (words.size() != at + 2 || words[at] != name) return false;
    try {
        // stoi throws on text without a number and on overflow; both count as a malformed option.
        value = std::stoi(words[at + 1]);
    } catch (...) {
        return false;
    }
    return value >= 1;
}

// "path P1 P2 ... [steps N]": two points at least.
bool ParsePath(const std::vector<std::string>& words, std::vector<engine::Vector2>& points, int& steps) {
    // `end` is one past the last point. "path 1,1 5,1 5,9 steps 4" has six words, so `end` drops
    // to 4 and words 1 to 3 are the points.
    size_t end = words.size();
    if (end >= 3 && words[end - 2] == "steps") {
        if (!ParseOption(words, end - 2, "steps", steps)) return false;
        end -= 2;
    }
    for (size_t i = 1; i < end; ++i) {
        engine::Vector2 p;
        if (!ParsePoint(words[i], p)) return false;
        points.push_back(p);
    }
    return points.size() >= 2;
}

// Names are case-sensitive. Escape is not listed because the "back" action sends it.
constexpr std::pair<const char*, engine::KeyCode> kKeys[] = {
    {"W", engine::KeyCode::W},           {"A", engine::KeyCode::A},
    {"S", engine::KeyCode::S},           {"D", engine::KeyCode::D},
    {"Up", engine::KeyCode::UpArrow},    {"Down", engine::KeyCode::DownArrow},
    {"Left", engine::KeyCode::LeftArrow}, {"Right", engine::KeyCode::RightArrow},
    {"Space", engine::KeyCode::Space},   {"Shift", engine::KeyCode::LeftShift},
    {"Return", engine::KeyCode::Return}, {"Tab", engine::KeyCode::Tab},
    {"Backspace", engine::KeyCode::Backspace},
};

bool ParseKey(const std::string& name, engine::KeyCode& out) {
    for (const auto& [keyName, code] : kKeys)
        if (name == keyName) {
            out = code;
            return true;
        }
    return false;
}

// Exactly one number after the verb. Negative values pass, which "clock" accepts.
bool ParseNumber(const std::vector<std::string>& words, int& value) {
    if (words.size() != 2) return false;
    try {
        size_t used = 0;
        value = std::stoi(words[1], &used);
        // stoi stops at the first foreign character, so "12x" is refused by comparing the length
        // used.
        return used == words[1].size();
    } catch (...) {
        return false;
    }
}

bool ParseCount(const std::vector<std::string>& words, int& value) { return ParseNumber(words, value) && value >= 0; }

}  // namespace

ActionPlayer::ActionPlayer(AppUnderTest& app, AdAnswers& ads)
    : app_(app), ads_(ads), input_(std::make_unique<engine::ScriptedInput>()) {}

// offlineFrames_ is left out on purpose of the script's flow: lines after "offline" can run while
// the connection is down.
bool ActionPlayer::Busy() const {
    return waitFrames_ > 0 || pausedFrames_ > 0 || blurredFrames_ > 0 || !input_->done();
}

// Meant to run once per frame. After "pause 3" the third call brings the counter to 0 and resumes
// the app; a counter already at 0 does nothing.
void ActionPlayer::BeforeFrame() {
    if (waitFrames_ > 0) --waitFrames_;
    if (pausedFrames_ > 0 && --pausedFrames_ == 0) app_.Pause(false);
    if (blurredFrames_ > 0 && --blurredFrames_ == 0) app_.Focus(true);
    if (offlineFrames_ > 0 && --offlineFrames_ == 0) SetOnline(true);
}

void ActionPlayer::SetOnline(bool online) {
    engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : engine::NetworkReachability::NotReachable);
}

// Drops input not yet played and forgets a running pause or blur, so no late resume or focus call
// reaches the restarted app. offlineFrames_ keeps counting, so the connection still comes back.
void ActionPlayer::Restarted() {
    input_ = std::make_unique<engine::ScriptedInput>();
    waitFrames_ = 0;
    pausedFrames_ = 0;
    blurredFrames_ = 0;
}

// Blank and comment-only lines succeed without doing anything. A line whose arguments do not parse
// falls through the whole chain to the final error, as "tap 5" does.
bool ActionPlayer::Begin(const std::string& line, std::string& error) {
    // '#' also ends the text of "type". `text` is kept beside the words because splitting loses
    // the blanks that "type" must preserve.
    const std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    error.clear();
    if (words.empty()) return true;
    const std::string& verb = words[0];
    engine::Vector2 from, to;
    // Default for an absent "hold" or "steps".
    int count = 1;
    if (verb == "tap" && words.size() >= 2 && ParsePoint(words[1], from) && ParseOption(words, 2, "hold", count)) {
        // Queued, not played yet: "hold 3" puts Wait(2) between press and release, and without the
        // option it is Wait(0).
        input_->Press(from).Wait(count - 1).Release();
        ++inputs_;
    } else if (verb == "drag" && words.size() >= 3 && ParsePoint(words[1], from) && ParsePoint(words[2], to) &&
               ParseOption(words, 3, "steps", count)) {
        input_->Press(from).DragTo(to, count).Release();
        ++inputs_;
    } else if (std::vector<engine::Vector2> points; verb == "path" && ParsePath(words, points, count)) {
        // One press runs through all points and is released at the last, so the path counts as a
        // single input. `count` steps apply to each segment, not to the whole path.
        input_->Press(points.front());
        for (size_t i = 1; i < points.size(); ++i) input_->DragTo(points[i], count);
        input_->Release();
        ++inputs_;
    } else if (verb == "back" && words.size() == 1) {
        input_->Key(engine::KeyCode::Escape);
        ++inputs_;
    } else if (engine::KeyCode key; verb == "key" && words.size() >= 2 && ParseKey(words[1], key) &&
                                        ParseOption(words, 2, "hold", count)) {
        input_->KeyDown(key).Wait(count - 1).KeyUp(key);
        ++inputs_;
    } else if (verb == "type" && text.size() > text.find("type") + 5) {
        // The text may be blanks only: it is all that follows "type ".
        input_->Type(text.substr(text.find("type") + 5));
        ++inputs_;
    } else if (verb == "wait" && ParseCount(words, count)) {
        waitFrames_ = count;
    } else if (verb == "pause" && ParseCount(words, count) && count > 0) {
        // Takes effect at once; BeforeFrame resumes the app when the count runs out. A count of 0
        // is refused, since the counter would then never reach the step that resumes.
        app_.Pause(true);
        pausedFrames_ = count;
    } else if (verb == "blur" && ParseCount(words, count) && count > 0) {
        app_.Focus(false);
        blurredFrames_ = count;
    } else if (verb == "offline" && ParseCount(words, count) && count > 0) {
        SetOnline(false);
        offlineFrames_ = count;
    } else if (verb == "language" && words.size() == 2) {
        engine::Application::SetSystemLanguage(engine::Application::ParseLanguageCode(words[1]));
    } else if (verb == "clock" && ParseNumber(words, count)) {
        // Moves the harness clock, by a negative amount too.
        app_.harness().clock().Advance(count);
    } else if (verb == "kill" && words.size() == 1) {
        // The handler is optional; without one the action succeeds and does nothing.
        if (onKill) onKill();
    } else if (verb == "ads" && words.size() == 2 && (words[1] == "off" || words[1] == "on")) {
        // "on" and "off" are taken here, before the next branch tries the rest of the line as a
        // policy.
        AdNetwork::SetAvailable(words[1] == "on");
    } else if (AdAnswers::Policy policy; verb == "ads" && AdAnswers::ParsePolicy(text.substr(text.find("ads") + 3), policy)) {
        ads_.SetPolicy(policy);
    } else {
        // Quotes the line as given, including any comment cut off above.
        error = "not an action: " + line;
        return false;
    }
    return true;
}

}  // namespace monkey
