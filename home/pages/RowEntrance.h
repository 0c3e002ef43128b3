// The rows of a page rising into place, one after another, each time the page is shown: every row
// starts low and hidden and is shown as its rise begins, 0.05 s after the one before.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

class RowEntrance {
public:
    static constexpr float kStartY = -568;
    static constexpr float kRiseSeconds = 0.2f;
    static constexpr float kStagger = 0.05f;

    // Stops a rise still running, then starts the rows from below. Their rest places are taken the
    // first time, so a page shown again mid-rise puts every row back where it belongs.
    void Play(const std::vector<engine::GameObject*>& rows);
    // The same for rows given by a component on each.
    template <class T>
    void Play(const std::vector<engine::Ref<T>>& items) {
        std::vector<engine::GameObject*> rows;
        for (const engine::Ref<T>& item : items) rows.push_back(item ? item->gameObject() : nullptr);
        Play(rows);
    }

private:
    std::vector<float> restY_;
    engine::TweenHandle running_;
};
