// Starts the engine for the command line's options, runs frames until the window closes, the game
// quits or the frame count is reached, and shuts down saving the store.
#pragma once

#include "app/options.h"

namespace app {

// The process exit code: 0 on a clean run, 1 when start-up (or the requested screenshot) failed or the
// game quit on an error it showed the player.
int Run(const Options& options);

}  // namespace app
