// The world's step after every frame's updates (the PostLateUpdate stage), in this order: follow
// cameras take their place behind their targets, animators run their pose drivers, and world views
// place the labels and bars of the objects they show. Components that need it install it.
#pragma once

namespace engine::world::WorldFrame {

// Registers the frame hook once; later calls do nothing.
void Install();
// The step itself (the hook calls it; tests and benchmarks may too).
void Run();

}  // namespace engine::world::WorldFrame
