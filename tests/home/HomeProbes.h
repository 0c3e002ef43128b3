// Stand-ins for the screens other rooms build, doing what the home hub relies on: the game screens'
// return handlers and their way home, the game-1 tutorial's skip, the game-3 menu's level pick, and a
// page's way back.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

// On a game screen after its model: the return request opens the pause dialog, whose home button
// ends the run and goes back to "main".
class GameScreenProbe : public engine::Component {
public:
    COMPONENT_TYPE(GameScreenProbe)
    void Awake() override;
    static inline int returns = 0;
};

class TutorialProbe : public engine::Component {
public:
    COMPONENT_TYPE(TutorialProbe)
    void OnClickSkip();
};

class LevelMenuProbe : public engine::Component {
public:
    COMPONENT_TYPE(LevelMenuProbe)
    void OnClickLevel(int level);
};

class PageProbe : public engine::Component {
public:
    COMPONENT_TYPE(PageProbe)
    void Awake() override { ++made; }
    void OnClickReturn();
    static inline int made = 0;
};
