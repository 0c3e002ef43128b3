/*
 * Overlays are placed last because they are projected through the camera, which the first pass may
 * have moved in the same frame.
 */
#include "engine/world/world_frame.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/world/animator.h"
#include "engine/world/follow_camera.h"
#include "engine/world/world_view.h"

namespace engine::world::WorldFrame {

void Install() {
    // The static's initialiser runs once however many components call Install, so the step is not
    // hooked twice.
    static const bool installed = [] {
        Runtime::Get().AddFrameHook(FrameStage::PostLateUpdate, [] { Run(); });
        return true;
    }();
    (void)installed;
}

void Run() {
    for (FollowCamera* rig : FindObjectsOfType<FollowCamera>())
        if (rig->enabled()) rig->Follow();
    for (Animator* animator : FindObjectsOfType<Animator>())
        if (animator->enabled()) animator->Evaluate(Time::deltaTime);
    for (WorldView* view : FindObjectsOfType<WorldView>())
        if (view->enabled()) view->PlaceOverlays();
}

}  // namespace engine::world::WorldFrame
