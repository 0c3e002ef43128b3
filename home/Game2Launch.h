// What the game list asks of game 2 once its screen is cached: a new run, and the return request.
// Game 2's board model arrives with its screen ("Prefabs/G002"); until it is in the build there is
// no game-2 screen to restart or to ask, and both calls report that.
#pragma once

class GameHost;

namespace Game2Launch {

// A new run on the cached screen; false when game 2's model is missing.
bool StartNewGame();
// Passes the return request (the game opens its pause dialog); false when nobody takes it.
bool OnClickReturn(GameHost* host);

}  // namespace Game2Launch
