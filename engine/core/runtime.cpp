// The frame loop, scenes, hooks and reset.
#include "engine/core/runtime.h"

#include <cmath>

#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/runtime_state.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Step rewrites the totals here from the doubles in State, so Reset must zero those as well or the
// next frame would bring the old times back.
void ResetTime() {
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::timeScale = 1;
    Time::time = 0;
    Time::unscaledTime = 0;
    Time::realtimeSinceStartup = 0;
    Time::frameCount = 0;
}

}  // namespace

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

// Both scenes exist from construction on, so ActiveScene and PersistentScene can dereference
// without a check; -1 is the build index of a scene made here.
Runtime::Runtime() : s_(std::make_unique<State>()) {
    s_->active = std::make_unique<Scene>("Untitled", -1);
    s_->persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

// At exit the game gets no callbacks: other singletons may already be gone.
Runtime::~Runtime() {
    // Coroutine frames go first, while their owner components still exist; the scenes that own the
    // objects go last.
    for (auto& entry : s_->routines) s_->DestroyFrames(*entry);
    s_->routines.clear();
    s_->updates.clear();
    s_->startQueue.clear();
    s_->pendingDestroy.clear();
    s_->active.reset();
    s_->persistent.reset();
}

void Runtime::Step(float unscaledDelta) {
    State& s = *s_;
    // A nested frame would end in Compact and shift the slots that an outer CallAll is still
    // walking by index.
    if (s.inStep) {
        Debug::LogError("Runtime::Step called during a frame; ignored");
        return;
    }
    // The negated comparison also catches NaN, for which every ordering test is false. A NaN let
    // through would stay in the running totals of all later frames.
    if (!(unscaledDelta >= 0) || std::isinf(unscaledDelta)) {
        Debug::LogError("Runtime::Step: bad frame time " + std::to_string(unscaledDelta) + "; using 0");
        unscaledDelta = 0;
    }
    s.inStep = true;
    // Clears the flag on every way out, exceptions included; otherwise each later Step and Reset
    // would be refused.
    struct EndStep {
        bool& flag;
        ~EndStep() { flag = false; }
    } endStep{s.inStep};

    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDelta;
    Time::deltaTime = unscaledDelta * Time::timeScale;
    // The totals are kept as doubles because small steps vanish in a large float: at 262144 s
    // neighbouring floats lie 0.03125 s apart, so adding 0.01 s would change nothing.
    s.scaledTime += Time::deltaTime;
    s.unscaledTime += unscaledDelta;
    Time::time = static_cast<float>(s.scaledTime);
    Time::unscaledTime = static_cast<float>(s.unscaledTime);
    Time::realtimeSinceStartup = static_cast<float>(s.unscaledTime);

    MainThread::Drain();
    s.RunHooks(FrameStage::Input);
    // Runs before Update so that a new component gets its Start and first Update in the same
    // frame, in that order.
    s.StartPending();
    s.CallAll("Update", &Component::Update);
    s.RunHooks(FrameStage::PostUpdate);
    s.RunRoutines();
    s.CallAll("LateUpdate", &Component::LateUpdate);
    s.RunHooks(FrameStage::PostLateUpdate);
    s.FlushDestroys();
    s.RunEndOfFrame();
    // Comes last because the passes above rely on stable slot indices, and it also closes the
    // holes left by end-of-frame work.
    s.Compact();
}

void Runtime::State::RunHooks(FrameStage stage) {
    // Hooks may add or remove hooks while running. The copy keeps the walk valid and each function
    // alive during its own call; an added hook waits for the next pass, and a removed one is
    // skipped through its flag.
    const auto snapshot = frameHooks;
    for (const auto& hook : snapshot)
        if (hook->stage == stage && !hook->removed) Guarded("frame hook", hook->fn);
}

// Components queued while this runs (created by a Start) start next frame; inactive ones stay queued.
void Runtime::State::StartPending() {
    std::vector<Ref<Component>> batch = std::move(startQueue);
    startQueue.clear();
    std::vector<Ref<Component>> waiting;
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->started_ || c->IsDestroying()) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(std::move(ref));
            continue;
        }
        // Set before the call, so a Start that throws is logged by Call and not tried again, and
        // Update still runs for the component.
        c->started_ = true;
        Call(c, "Start", [c] { c->Start(); });
    }
    // Waiting components keep their place ahead of newcomers: with A inactive and B's Start
    // queuing C, the next queue is A, C.
    waiting.insert(waiting.end(), std::make_move_iterator(startQueue.begin()), std::make_move_iterator(startQueue.end()));
    startQueue = std::move(waiting);
}

// Walks the slots present when the pass began: components added meanwhile wait for the next frame,
// and a component freed meanwhile has left a null slot behind.
void Runtime::State::CallAll(const char* what, void (Component::*method)()) {
    const size_t count = updates.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updates[i];
        // Checked when each component's turn comes, so one that an earlier component has just
        // disabled is already skipped in this pass.
        if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->owner_->activeInHierarchy()) continue;
        Call(c, what, [c, method] { (c->*method)(); });
    }
}

// Destroys requested by OnDestroy callbacks still belong to this frame; the rounds are capped so a
// component that destroys in every OnDestroy cannot hang the frame.
void Runtime::State::FlushDestroys() {
    // What is still pending after 16 rounds stays in the list for the next frame's flush.
    for (int round = 0; round < 16 && !pendingDestroy.empty(); ++round) {
        std::vector<Ref<Object>> batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (auto& ref : batch)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void Runtime::State::RunEndOfFrame() {
    // Work that queues more work fills the fresh list, which runs at the end of the next frame.
    std::vector<std::function<void()>> batch = std::move(endOfFrame);
    endOfFrame.clear();
    for (auto& work : batch) Guarded("end-of-frame work", work);
}

void Runtime::State::Compact() {
    if (holes == 0) return;
    size_t out = 0;
    for (Component* c : updates) {
        if (!c) continue;
        // Each component stores its own index, so it must follow the move: A, null, B becomes A, B
        // and B's slot drops from 2 to 1. Order is kept.
        c->slot_ = out;
        updates[out++] = c;
    }
    updates.resize(out);
    holes = 0;
}

// Every live, active component, in update order; the slots are those present when the pass began.
template <class F>
void Runtime::State::Broadcast(const char* what, F&& call) {
    // Unlike CallAll this does not test started_, so a component still waiting for its Start is
    // called too.
    for (size_t i = 0, n = updates.size(); i < n; ++i)
        if (Component* c = updates[i]; c && !c->destroying_ && c->isActiveAndEnabled()) Call(c, what, [&] { call(c); });
}

void Runtime::SendApplicationPause(bool paused) {
    s_->Broadcast("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    s_->Broadcast("OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    s_->Broadcast("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

Runtime::HookId Runtime::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    // Ids are counted up before use, so the first is 1. Reset hooks draw from the same counter, so
    // their ids never match a frame hook.
    auto entry = std::make_shared<State::Hook>(State::Hook{++s_->nextHookId, stage, std::move(hook)});
    s_->frameHooks.push_back(entry);
    return entry->id;
}

void Runtime::RemoveFrameHook(HookId id) {
    std::erase_if(s_->frameHooks, [id](const auto& hook) {
        if (hook->id != id) return false;
        // Erasing alone would not reach a snapshot that RunHooks is walking; the flag does. An
        // unknown id changes nothing.
        hook->removed = true;
        return true;
    });
}

Scene& Runtime::ActiveScene() { return *s_->active; }

Scene& Runtime::PersistentScene() { return *s_->persistent; }

Scene& Runtime::ReplaceActiveScene(const std::string& name, int buildIndex) {
    s_->DestroyAllIn(*s_->active);
    auto next = std::make_unique<Scene>(name, buildIndex);
    // A root whose component is running now had its destroy deferred; it must outlive the old scene
    // until the frame ends.
    for (GameObject* root : s_->active->GetRootGameObjects()) {
        // GetRootGameObjects returned a copy, so roots can be taken out of the old scene inside
        // this loop.
        if (!root->IsDestroying()) continue;
        root->scene_ = next.get();
        next->roots_.push_back(detail::TakeFrom(s_->active->roots_, root));
    }
    // Frees the old scene, so references from an earlier ActiveScene call end here. The new one
    // may briefly hold roots awaiting their destroy.
    s_->active = std::move(next);
    return *s_->active;
}

void Runtime::AtEndOfFrame(std::function<void()> work) {
    // An empty function is dropped here, as calling it later would throw. Work added between
    // frames waits for the end of the next Step.
    if (work) s_->endOfFrame.push_back(std::move(work));
}

Runtime::HookId Runtime::AddResetHook(std::function<void()> hook) {
    s_->resetHooks.push_back(std::move(hook));
    return ++s_->nextHookId;
}

void Runtime::Reset() {
    State& s = *s_;
    if (s.inStep) {
        Debug::LogError("Runtime::Reset called during a frame; ignored");
        return;
    }
    s.DestroyAllIn(*s.active);
    s.DestroyAllIn(*s.persistent);
    s.active = std::make_unique<Scene>("Untitled", -1);
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    // The lists are cleared only after both scenes were torn down, so whatever that teardown
    // queued is dropped too.
    s.ClearRoutines();
    s.updates.clear();
    s.holes = 0;
    s.startQueue.clear();
    s.pendingDestroy.clear();
    s.endOfFrame.clear();
    MainThread::Clear();
    ResetTime();
    s.scaledTime = 0;
    s.unscaledTime = 0;
    // Reset hooks run last and so see empty scenes and zeroed time.
    for (auto& hook : s.resetHooks) Guarded("reset hook", hook);
}

}  // namespace engine
