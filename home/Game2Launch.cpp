/*
 * Forwards the game list's two requests to game 2's board generator and reports by false that
 * there was no model or handler to take them.
 */
#include "home/Game2Launch.h"

#include "games/number_merge/game2/G2BoardGenerator.h"

namespace Game2Launch {

bool StartNewGame() {
    if (!G2BoardGenerator::m_instance) return false;
    G2BoardGenerator::m_instance->StartNewGame();
    return true;
}

bool OnClickReturn(GameHost* host) {
    G2BoardGenerator* model = G2BoardGenerator::GetInstance();
    if (!model || !model->OnClickReturnHandle) return false;
    model->OnClickReturnHandle(host);
    return true;
}

}  // namespace Game2Launch
