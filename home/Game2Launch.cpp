#include "home/Game2Launch.h"

namespace Game2Launch {

bool StartNewGame() { return false; }

bool OnClickReturn(GameHost*) { return false; }

}  // namespace Game2Launch
