// Static helpers: the back key, the pause dialog and quitting.
#pragma once

#include <functional>

#include "engine/core/game_object.h"

class Pause;

class Utils {
public:
    using Action = std::function<void()>;

    static Pause* ShowPause(int score, Action homeCallFunc, Action refreshCallFunc, Action continueCallFunc);
    // Called by a page every frame with its own root: on a release of the back key, closes the top
    // dialog or runs `action`. A press acts once, and only for a page active in the hierarchy.
    static void BackListener(const engine::GameObject* activty, const Action& action);
    static void AndroidBack(const Action& action);
    static void ExitGame();
    static void ShowLoginRewards() {}

private:
    static inline int64_t handledBackFrame_ = -1;
};
