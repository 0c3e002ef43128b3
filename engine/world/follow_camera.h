// A camera rig that keeps its object behind a target: `distance` back along the target's forward
// axis, shifted by `offset` in the target's axes, looking where the target looks (or at `lookAt`).
// It moves after every frame's updates, so it sees where the target ended the frame.
//
//   rig->follow = avatar->Find("CameraRoot");  rig->lookAt = rig->follow;
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine::world {

class FollowCamera : public Component {
public:
    COMPONENT_TYPE(FollowCamera)
    void Bind(Fields& f) override;
    void OnEnable() override;

    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    float distance = 4;
    Vector3 offset{0, 0, 0};

    // Places the object now.
    void Follow();
};

}  // namespace engine::world
