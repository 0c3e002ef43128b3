/*
 * Loads the login scene as soon as the component starts, without any condition.
 */
#include "arena3d/lobby/BackToLogIn.h"

#include "engine/scene/scene_manager.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(BackToLogIn);

void BackToLogIn::Start() { engine::SceneManager::LoadScene(kLogInScene); }

}  // namespace Web3MultiplayerRPG
