// What the game list asks of game 2 once its screen is cached: a new run, and the return request.
#pragma once

class GameHost;

namespace Game2Launch {

// A new run on the cached screen; false when game 2's model is missing.
bool StartNewGame();
// Passes the return request (the game opens its pause dialog); false when nobody takes it.
bool OnClickReturn(GameHost* host);

}  // namespace Game2Launch
