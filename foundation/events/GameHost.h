// What a running game may ask of the game list that hosts it (the list lives with the home screen,
// which the games do not link): the list hands itself to the game's return handler as a GameHost.
#pragma once

class GameHost {
public:
    virtual ~GameHost() = default;
    // Hides the controls the list shows over a running game (video button, its countdown, return).
    virtual void HideTopBtn() = 0;
};
