/*
 * Turns one seeded generator into action lines, one for each call of Next. After an input line the
 * next call pays off an owed gap: it returns a short wait without looking at the screen. Otherwise
 * the call gathers the targets, draws a roll from 0 to 999 and goes down a ladder of thresholds,
 * where the width of a band is its chance in thousandths. Targets are drawn by weight, and a
 * control's weight falls with the presses counted here, so earlier choices steer later ones. The
 * generator is the caller's, so one draw more or less shifts everything after it in a replay.
 */
#include "tools/monkey/RandomPlayer.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "tools/monkey/Targets.h"

namespace monkey {
namespace {

constexpr float kWidth = 720, kHeight = 1280;

std::string Point(engine::Vector2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," + std::to_string(static_cast<int>(std::lround(p.y)));
}

// Controls of the same name under one parent are told apart by their place.
std::string ControlKey(const Target& t) {
    // The key is text, not a pointer, so a control that is destroyed and built again at the same
    // place keeps its count. A target whose object is gone gets the empty key.
    const engine::GameObject* o = t.object.get();
    return o ? o->PathFromRoot() + "#" + std::to_string(o->GetSiblingIndex()) : std::string();
}

// With 3, a usable control weighs 3 when new, 3 / (1 + 3/3) = 1.5 after three presses and 1 after
// six. It never reaches zero, so no control drops out of the draw.
constexpr float kPressesToHalve = 3;

}  // namespace

float RandomPlayer::Weight(const Target& t) const {
    switch (t.kind) {
        case Target::Kind::Control: {
            auto it = presses_.find(ControlKey(t));
            float tried = it == presses_.end() ? 0.f : static_cast<float>(it->second);
            return (t.interactable ? 3.f : 0.5f) / (1 + tried / kPressesToHalve);
        }
        case Target::Kind::Drag: return 1.5f;
        case Target::Kind::Other:
        case Target::Kind::Cell: return 1.f;
    }
    return 1.f;
}

// Counts controls only, since Weight looks up no other kind.
void RandomPlayer::Pressed(const Target& t) {
    if (t.kind == Target::Kind::Control) ++presses_[ControlKey(t)];
}

// Gives thousandths, not hundredths: 0 to 999, so a test such as "< 300" holds in 30% of draws.
int RandomPlayer::Percent() { return std::uniform_int_distribution<int>(0, 999)(rng_); }

// About a third of the gaps are "wait 0", so inputs also follow each other with no frames asked
// for between them; the rest spread up to 12 frames.
std::string RandomPlayer::Gap() {
    std::uniform_int_distribution<int> frames(0, 12);
    int n = Percent() < 300 ? 0 : frames(rng_);
    return "wait " + std::to_string(n);
}

std::string RandomPlayer::Next(size_t& targetCount) {
    auto range = [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    // Both ends are included, so x may be 720. The braces fix the order of the two draws, x before
    // y; as plain function arguments their order would be open and a seed could replay
    // differently.
    auto anywhere = [&] { return engine::Vector2{static_cast<float>(range(0, kWidth)), static_cast<float>(range(0, kHeight))}; };

    if (gapDue_) {
        gapDue_ = false;
        // Not 0, which would read as a screen where nothing takes a press.
        targetCount = kUnknown;
        return Gap();
    }
    std::vector<Target> targets = ReachableTargets(rng_);
    // Set before the roll, so a wait or a kill line reports the count too.
    targetCount = targets.size();
    // With dragsFirst and at least one drag target, everything else weighs 0 and only drags can be
    // drawn; without one the usual weights apply. The pointer leads into `targets` and lasts no
    // longer than this call; it is null when nothing is reachable.
    auto pick = [&](bool dragsFirst) -> const Target* {
        if (targets.empty()) return nullptr;
        std::vector<float> weights;
        bool anyDrag = false;
        for (const Target& t : targets) anyDrag = anyDrag || t.kind == Target::Kind::Drag;
        for (const Target& t : targets)
            weights.push_back(dragsFirst && anyDrag ? (t.kind == Target::Kind::Drag ? 1.f : 0.f) : Weight(t));
        return &targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng_)];
    };
    // A line over a board of cells: from a cell to a neighbour, and on, each step up, down, left or right.
    auto path = [&](const Target& from) {
        std::string line = "path " + Point(from.point);
        engine::Vector2 at = from.point;
        int steps = 0;
        const int cells = range(1, 8);
        for (int i = 0; i < cells; ++i) {
            static const engine::Vector2 kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            // Cells need not lie exactly on the grid: with cellSize 100 and a step right from
            // 200,300, a cell at 310,295 is about 11 from the wanted point and under the limit of
            // 30. A step with no cell there is dropped and the walk goes on from where it stands,
            // so the line may be shorter than `cells` and may cross itself.
            const engine::Vector2 want = at + kSteps[range(0, 3)] * from.cellSize;
            const Target* next = nullptr;
            for (const Target& t : targets)
                if (t.kind == Target::Kind::Cell && (t.point - want).magnitude() < from.cellSize * 0.3f) next = &t;
            if (!next) continue;
            at = next->point;
            line += " " + Point(at);
            ++steps;
        }
        // No neighbour was found, so there is no line to draw.
        if (steps == 0) return "tap " + Point(from.point);
        return line + " steps " + std::to_string(range(2, 5));
    };
    // Counts the press when the line is chosen, not when it is played, and puts the object's path
    // behind a # for whoever reads the log.
    auto named = [this](const std::string& line, const Target* t) {
        Pressed(*t);
        return line + "  # " + ShortPath(t->object.get());
    };

    const int roll = Percent();
    // A focused text field gets text now and then: odd, long, foreign and hostile texts.
    if (engine::InputField::Focused() && Percent() < 300) {
        // Some entries probe number and format parsing: 1e309 is too large for a double,
        // -2147483648 is the smallest 32-bit integer and {1:D2} is a format placeholder.
        static const char* const kTexts[] = {
            "hello", "Ёжик в тумане", "漢字かな交じり文", "हिन्दी पाठ", "😀🎲", "' OR 1=1 --", "%s%n%x", "{0}{1:D2}",
            "<color=red>x</color>", "../../etc/passwd", "a@b.c", "  ", "1e309", "-2147483648",
        };
        gapDue_ = true;
        if (Percent() < 200) return Percent() < 500 ? "key Backspace" : "key Return";
        if (Percent() < 100) return "type " + std::string(static_cast<size_t>(range(100, 400)), 'x');
        return std::string("type ") + kTexts[range(0, static_cast<int>(std::size(kTexts)) - 1)];
    }
    // The upper band, 976 to 999, adds 2.4% to the 55% of the lower one; it takes what the rarer
    // actions below leave of the thousand.
    if (roll < 550 || roll >= 976) {
        gapDue_ = true;
        if (const Target* t = pick(false)) {
            std::string hold = Percent() < 150 ? " hold " + std::to_string(range(2, 40)) : "";
            return named("tap " + Point(t->point) + hold, t);
        }
        return "tap " + Point(anywhere());
    }
    if (roll < 680) {
        gapDue_ = true;
        // Seven times in ten a drag starts on a drag target if there is one. A cell as the start
        // gives a path over the board instead, and with nothing reachable both ends are random
        // points.
        const Target* from = pick(Percent() < 700);
        if (from && from->kind == Target::Kind::Cell) return named(path(*from), from);
        engine::Vector2 start = from ? from->point : anywhere();
        const Target* onto = Percent() < 500 ? pick(false) : nullptr;
        engine::Vector2 end = onto ? onto->point : anywhere();
        std::string line = "drag " + Point(start) + " " + Point(end) + " steps " + std::to_string(range(2, 12));
        return from ? named(line, from) : line;
    }
    if (roll < 740) {
        gapDue_ = true;
        return "tap " + Point(anywhere());
    }
    if (roll < 790) {
        gapDue_ = true;
        engine::Vector2 start = anywhere();
        bool sideways = Percent() < 700;
        float length = static_cast<float>(range(-500, 500));
        // The end is not held to the screen: from x 600 a length of 500 ends at 1100.
        engine::Vector2 end = sideways ? engine::Vector2{start.x + length, start.y} : engine::Vector2{start.x, start.y + length};
        return "drag " + Point(start) + " " + Point(end) + " steps " + std::to_string(range(2, 10));
    }
    if (roll < 815) {
        gapDue_ = true;
        return "back";
    }
    // The keys the lobby walks and jumps with.
    if (roll < 830) {
        static const char* const kKeys[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "Shift"};
        gapDue_ = true;
        return std::string("key ") + kKeys[range(0, static_cast<int>(std::size(kKeys)) - 1)] + " hold " +
               std::to_string(range(1, 90));
    }
    // The wait, pause and later lines set no gap, so the next call chooses an action at once.
    if (roll < 915) return "wait " + std::to_string(range(10, 120));
    if (roll < 935) return "wait " + std::to_string(range(300, 900));
    if (roll < 940) return "wait " + std::to_string(range(1800, 2100));
    if (roll < 950) return "pause " + std::to_string(range(10, 120));
    if (roll < 953) return "blur " + std::to_string(range(10, 120));
    // Now and then the device's clock is set back, or the player comes back days later.
    if (roll < 960) {
        // 15% of the jumps go back, by a minute to three days; 8.5% (a tenth of the rest) go
        // forward 2 to 10 days, and the others a minute to 36 hours. 86400 is a day in seconds.
        const int jump = Percent() < 150 ? -range(60, 3 * 86400) : Percent() < 100 ? range(2, 10) * 86400 : range(60, 36 * 3600);
        return "clock " + std::to_string(jump);
    }
    if (roll < 963) return "kill";
    if (roll < 965) return "offline " + std::to_string(range(60, 1200));
    if (roll < 967) {
        static const char* const kLanguages[] = {"en", "ru", "ja", "zh_CN", "zh_TW", "hi", "pt", "id", "de"};
        return std::string("language ") + kLanguages[range(0, static_cast<int>(std::size(kLanguages)) - 1)];
    }
    return Percent() < 330 ? "ads off" : "ads on";
}

}  // namespace monkey
