/*
 * Binds the scene name from data and hands it to SceneManager, which loads it at the frame's end.
 */
#include "engine/scene/scene_loader.h"

#include "engine/data/fields.h"
#include "engine/scene/scene_manager.h"

namespace engine {

REGISTER_COMPONENT(SceneLoader);
REGISTER_METHOD(SceneLoader, Load);

void SceneLoader::Bind(Fields& f) { f.Field("scene", scene); }

void SceneLoader::Load() { SceneManager::LoadScene(scene); }

}  // namespace engine
