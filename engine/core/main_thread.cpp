/*
 * Holds a mutex-guarded queue of callbacks that any thread fills through Post and Drain empties in
 * posting order.
 */
#include "engine/core/main_thread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::MainThread {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
}  // namespace

void Post(std::function<void()> work) {
    // Calling an empty function would throw later in Drain.
    if (!work) return;
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

void Drain() {
    // Take the batch first: work posted while it runs waits for the next frame.
    std::vector<std::function<void()>> batch;
    {
        // Held only for the swap, so work that calls Post does not deadlock.
        std::lock_guard lock(queueMutex);
        batch.swap(queue);
    }
    for (auto& work : batch) {
        // Caught per item, so one failure does not drop the rest.
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("main-thread work threw: ") + e.what());
        } catch (...) {
            Debug::LogError("main-thread work threw a non-standard exception");
        }
    }
}

void Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

}  // namespace engine::MainThread
