/*
 * Places its object behind a target, using the target's rotation both to turn the offset and to
 * step back along forward. Follow does nothing without a target.
 */
#include "engine/world/follow_camera.h"

#include "engine/data/fields.h"
#include "engine/world/transform3d.h"
#include "engine/world/world_frame.h"

namespace engine::world {

REGISTER_COMPONENT(FollowCamera);

void FollowCamera::Bind(Fields& f) {
    f.Field("follow", follow);
    f.Field("lookAt", lookAt);
    f.Field("distance", distance);
    f.Field("offset", offset);
}

void FollowCamera::OnEnable() { WorldFrame::Install(); }

void FollowCamera::Follow() {
    GameObject* target = follow.get();
    if (!target) return;
    Transform3D t(target->transform());
    glm::quat heading = t.rotation();
    glm::vec3 pivot = t.position() + heading * ToGlm(offset);
    Transform3D self(transform());
    self.SetPosition(pivot - heading * kForward * distance);
    // Position is set first because LookAt aims from it. If lookAt is the target itself, the
    // heading is copied instead.
    if (GameObject* look = lookAt.get(); look && look != target)
        self.LookAt(Transform3D(look->transform()).position() + heading * ToGlm(offset));
    else
        self.SetRotation(heading);
}

}  // namespace engine::world
