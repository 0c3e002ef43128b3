/*
 * Frees a scene's root objects and hands out their pointers as a copied list.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() {
    // The member list is emptied first, so code reached from a root's destructor finds no roots.
    auto roots = std::move(roots_);
    roots.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& root : roots_) out.push_back(root.get());
    return out;
}

}  // namespace engine
