// Sends its object's animator floats and bools with its view's state; on the other clients it sets
// them after every frame's updates (floats eased over `dampTime`), so remote avatars walk, jump and
// fall as their owners do.
#pragma once

#include <map>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/animator.h"
#include "services/rooms/photon_view.h"

namespace rooms {

class PhotonAnimatorView : public engine::Component, public IPunObservable {
public:
    COMPONENT_TYPE(PhotonAnimatorView)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    const char* StateKey() const override { return "a"; }
    nlohmann::json WriteState() override;
    void ReadState(const nlohmann::json& state) override;

    float dampTime = 0.1f;

private:
    engine::Ref<PhotonView> view_;
    engine::Ref<engine::world::Animator> animator_;
    struct Eased {
        float target = 0, value = 0, velocity = 0;
        bool started = false;
    };
    // Kept here, not in the animator: the avatar's own steps write the animator every frame too.
    std::map<int, Eased> floats_;
    std::map<int, bool> bools_;
};

}  // namespace rooms
