// The routine scheduler: owns coroutine frames, checks their waits once per frame and resumes them.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime_state.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Frame times are floats; a timed wait may end a hair early rather than a whole frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

CoroutineId Runtime::State::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    if (!owner || !owner->owner_ || !owner->owner_->activeInHierarchy()) {
        handle.destroy();
        Debug::LogWarning(std::string("StartCoroutine: ") + (owner ? owner->TypeName() : "null owner") +
                          (owner && owner->owner_ ? " on '" + owner->owner_->PathFromRoot() + "'" : std::string()) +
                          " is not active; the routine was not started");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId;
    entry->owner = owner;
    entry->stack.push_back({handle, Time::frameCount, 0});
    RoutineEntry& started = *entry;
    routines.push_back(std::move(entry));
    Drive(started, Time::frameCount, false);
    return started.id;
}

// Resumes the innermost level until the entry waits on something or ends. A child routine starts at
// once; a parent whose child ends here continues at once only inside the routine stage and only if it
// has waited since an earlier frame.
void Runtime::State::Drive(RoutineEntry& entry, int64_t frame, bool inStage) {
    for (;;) {
        Routine::Handle h = entry.stack.back().handle;
        entry.running = true;
        Call(entry.owner, "routine", [h] {
            h.resume();
            if (h.promise().error) std::rethrow_exception(h.promise().error);
        });
        entry.running = false;
        if (h.done() && h.promise().error) entry.stopped = true;
        if (entry.stopped) {
            DestroyFrames(entry);
            return;
        }
        if (h.done()) {
            h.destroy();
            entry.stack.pop_back();
            if (entry.stack.empty()) {
                entry.stopped = true;
                return;
            }
            if (inStage && entry.stack.back().waitFrame < frame) continue;
            return;
        }
        Routine::Wait& wait = h.promise().wait;
        entry.stack.back().waitFrame = frame;
        entry.stack.back().remaining = wait.seconds;
        if (wait.kind != Routine::Wait::Kind::Child) return;
        Routine::Handle child = wait.child;
        wait.child = {};
        if (!child) return;
        entry.stack.push_back({child, frame, 0});
    }
}

bool Runtime::State::WaitIsOver(RoutineEntry& entry) {
    RoutineLevel& level = entry.stack.back();
    Routine::Wait& wait = level.handle.promise().wait;
    using Kind = Routine::Wait::Kind;
    switch (wait.kind) {
        case Kind::ScaledSeconds:
            level.remaining -= Time::deltaTime;
            return level.remaining <= kTimeEpsilon;
        case Kind::RealSeconds:
            level.remaining -= Time::unscaledDeltaTime;
            return level.remaining <= kTimeEpsilon;
        case Kind::Until: {
            if (!wait.until) return true;
            bool over = false;
            bool failed = true;
            // Marked running so a predicate that stops its own routine cannot free the frame under it.
            entry.running = true;
            Call(entry.owner, "routine wait", [&] {
                over = wait.until();
                failed = false;
            });
            entry.running = false;
            if (entry.stopped) {
                DestroyFrames(entry);
                return false;
            }
            if (failed) Stop(entry);
            return over && !failed;
        }
        case Kind::None:
        case Kind::NextFrame:
        case Kind::Child:  // the innermost level waits on a child only once that child has ended
            return true;
    }
    return true;
}

void Runtime::State::RunRoutines() {
    const int64_t frame = Time::frameCount;
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines[i];
        if (entry.stopped || entry.owner->IsDestroying()) continue;
        if (entry.stack.back().waitFrame >= frame) continue;
        if (WaitIsOver(entry) && !entry.stopped) Drive(entry, frame, true);
    }
    std::erase_if(routines, [](const auto& e) { return e->stopped && !e->running; });
}

void Runtime::State::DestroyFrames(RoutineEntry& entry) {
    entry.stopped = true;
    // Innermost first; destroying a frame runs its locals' destructors, which may stop other routines.
    std::vector<RoutineLevel> stack = std::move(entry.stack);
    entry.stack.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->handle.destroy();
}

void Runtime::State::Stop(RoutineEntry& entry) {
    if (entry.stopped) return;
    entry.stopped = true;
    if (!entry.running) DestroyFrames(entry);
}

void Runtime::State::StopRoutinesOf(const Component* owner) {
    for (size_t i = 0; i < routines.size(); ++i)
        if (routines[i]->owner == owner) Stop(*routines[i]);
}

void Runtime::State::ClearRoutines() {
    for (size_t i = 0; i < routines.size(); ++i) Stop(*routines[i]);
    std::erase_if(routines, [](const auto& e) { return !e->running; });
}

CoroutineId Runtime::StartRoutine(Component* owner, Routine routine) {
    return s_->StartRoutine(owner, std::move(routine));
}

void Runtime::StopRoutine(CoroutineId id) {
    for (size_t i = 0; i < s_->routines.size(); ++i)
        if (s_->routines[i]->id == id) s_->Stop(*s_->routines[i]);
}

void Runtime::StopRoutinesOf(const Component* owner) { s_->StopRoutinesOf(owner); }

size_t Runtime::ActiveRoutineCount() const {
    return static_cast<size_t>(std::count_if(s_->routines.begin(), s_->routines.end(),
                                             [](const auto& e) { return !e->stopped; }));
}

}  // namespace engine
