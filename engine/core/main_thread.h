// Work finished on another thread (HTTP, mail, sockets) is posted here and runs on the main thread at
// the start of the next frame. Game code never runs off the main thread.
#pragma once

#include <functional>

namespace engine::MainThread {

// Safe from any thread.
void Post(std::function<void()> work);
// Runs everything posted so far; called by the runtime at frame start.
void Drain();
// Drops everything posted and not yet run (a runtime reset).
void Clear();

}  // namespace engine::MainThread
