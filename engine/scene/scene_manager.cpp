/*
 * Loads a scene in two stages: reading and parsing its JSON, then replacing the active scene,
 * which is queued for the end of a frame. LoadScene does both there. LoadSceneAsync starts the
 * read at once and leaves a PendingLoad in the shared State; PollPending checks it after
 * LateUpdate and queues Finish to activate it. Both look the name up in the build list, which is
 * read on first use. State has no lock, so it belongs to the main thread; a background read runs
 * ReadScene alone.
 */
#include "engine/scene/scene_manager.h"

#include <chrono>
#include <future>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/resources.h"
#include "engine/data/templates.h"

namespace engine {

namespace detail {
// Lets the file-local functions below, which the header cannot name as friends, write an
// operation's private progress.
struct AsyncOperationAccess {
    static void Set(AsyncOperation& op, float progress, bool done) {
        op.progress_ = progress;
        op.done_ = done;
    }
};
}  // namespace detail

namespace {

// A scene file read (and parsed) off the main thread; nothing here logs.
struct ParsedScene {
    // Empty when the file is missing or does not parse; error is then the message the main thread
    // logs.
    std::optional<Json> json;
    std::string error;
};

struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    int buildIndex = -1;
    std::future<ParsedScene> reading;
    std::optional<Json> scene;  // set once parsed and checked
    // Keeps a load from being queued again if PollPending sees it before Finish has run.
    bool activationQueued = false;
};

struct State {
    std::vector<std::string> build;
    bool buildLoaded = false;
    std::vector<std::shared_ptr<PendingLoad>> pending;
    bool hooksAdded = false;
    bool backgroundReads = true;
};

State& S() {
    static State state;
    return state;
}

std::string SourceOf(const std::string& name) { return "Scenes/" + name; }

ParsedScene ReadScene(const std::string& name) {
    ParsedScene out;
    auto text = Resources::LoadText(SourceOf(name));
    if (!text) {
        out.error = SourceOf(name) + ": scene file not found";
        return out;
    }
    out.json = Resources::ParseJson(*text, SourceOf(name), out.error);
    return out;
}

// "" when the scene has the expected shape, else the message.
std::string CheckShape(const Json& scene, const std::string& name) {
    if (!scene.is_object()) return SourceOf(name) + ": expected {\"name\": ..., \"objects\": [...]}";
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return SourceOf(name) + ": objects: expected a list of objects";
    return "";
}

// Replaces the active scene by the parsed one; objects that survive loads stay.
void Activate(const std::string& name, int buildIndex, const Json& scene) {
    Runtime::Get().ReplaceActiveScene(name, buildIndex);
    std::string error = Templates::TryInstantiateRoots(scene.at("objects"), SourceOf(name));
    if (!error.empty()) Debug::LogError(error);
}

// Reading and shape checks come before the active scene is touched, so a bad file leaves it in
// place. Errors in the objects themselves show only after the replacement.
void LoadNow(const std::string& name, int buildIndex) {
    ParsedScene parsed = ReadScene(name);
    std::string error = parsed.json ? CheckShape(*parsed.json, name) : parsed.error;
    if (!error.empty()) return Debug::LogError(error + "; the current scene stays");
    Activate(name, buildIndex, *parsed.json);
}

void Finish(const std::shared_ptr<PendingLoad>& load) {
    // Removed before the callback runs, so a callback that starts another async load finds this
    // one already gone from the list.
    std::erase(S().pending, load);
    Activate(load->name, load->buildIndex, *load->scene);
    AsyncOperation& op = *load->op;
    detail::AsyncOperationAccess::Set(op, 1, true);
    if (op.completed) op.completed(op);
}

// After LateUpdate each frame: note finished reads, and queue allowed activations for this frame's end.
void PollPending() {
    // A copy is walked because a failed load is erased from the list inside the loop.
    auto snapshot = S().pending;
    for (const auto& load : snapshot) {
        if (!load->scene) {
            // A zero wait only polls, so an unfinished read does not hold up the frame.
            if (load->reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
            // A future gives its result once. Afterwards the load either has its scene set, which
            // skips this branch, or has left the list.
            ParsedScene parsed = load->reading.get();
            std::string error = parsed.json ? CheckShape(*parsed.json, load->name) : parsed.error;
            if (!error.empty()) {
                Debug::LogError(error + "; the current scene stays");
                std::erase(S().pending, load);
                continue;
            }
            load->scene = std::move(parsed.json);
            detail::AsyncOperationAccess::Set(*load->op, 0.9f, false);
        }
        // Tested again each frame, so allowing activation later releases a load that waits at 0.9.
        if (load->op->allowSceneActivation && !load->activationQueued) {
            load->activationQueued = true;
            Runtime::Get().AtEndOfFrame([load] { Finish(load); });
        }
    }
}

void AddHooksOnce() {
    if (std::exchange(S().hooksAdded, true)) return;
    Runtime::Get().AddFrameHook(FrameStage::PostLateUpdate, PollPending);
    // Dropping a pending read waits for its thread, so none outlives the runtime it was started for.
    // The build list is read again after a reset, as tests point resources elsewhere.
    Runtime::Get().AddResetHook([] {
        S().pending.clear();
        S().build.clear();
        S().buildLoaded = false;
    });
}

// Returns a copy of the name, which stays valid when the build list is cleared or read again.
std::optional<std::string> NameAt(int buildIndex) {
    const auto& list = SceneManager::BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Debug::LogError("SceneManager: no scene at build index " + std::to_string(buildIndex));
        return std::nullopt;
    }
    return list[buildIndex];
}

// The build index of a scene to load, or -1 (logged).
int IndexToLoad(std::string_view name) {
    int index = SceneManager::BuildIndexOf(name);
    if (index < 0) Debug::LogError("SceneManager: scene '" + std::string(name) + "' is not in the build");
    return index;
}

}  // namespace

bool SceneManager::LoadBuildList() {
    AddHooksOnce();
    State& s = S();
    s.build.clear();
    s.buildLoaded = false;
    auto json = Resources::LoadJson("Scenes/build");
    if (!json) return false;
    auto scenes = json->is_object() ? json->find("scenes") : json->end();
    bool ok = scenes != json->end() && scenes->is_array();
    // ok guards the loop, so scenes is dereferenced only when it points at an array. One entry
    // that is not a string rejects the whole list.
    for (size_t i = 0; ok && i < scenes->size(); ++i) ok = (*scenes)[i].is_string();
    if (!ok) {
        Debug::LogError("SceneManager: Scenes/build: expected {\"scenes\": [names]}");
        return false;
    }
    for (const auto& name : *scenes) s.build.push_back(name.get<std::string>());
    // Set only on success, so after a failure the next BuildList call reads the file again.
    s.buildLoaded = true;
    return true;
}

// The reference points into the shared State: a reload or a reset changes the list behind it.
const std::vector<std::string>& SceneManager::BuildList() {
    if (!S().buildLoaded) LoadBuildList();
    return S().build;
}

// With duplicate names the first index wins.
int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = BuildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
    int index = IndexToLoad(name);
    if (index < 0) return false;
    // The lambda owns its copy of the name, since the caller's view may be gone by the frame's
    // end.
    Runtime::Get().AtEndOfFrame([name = std::string(name), index] { LoadNow(name, index); });
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    auto name = NameAt(buildIndex);
    return name && LoadScene(*name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = IndexToLoad(name);
    if (index < 0) return nullptr;
    AddHooksOnce();
    auto load = std::make_shared<PendingLoad>();
    load->op = std::make_shared<AsyncOperation>();
    load->name = std::string(name);
    load->buildIndex = index;
    if (S().backgroundReads) {
        // The async policy is needed: a deferred task would never report ready to the zero wait in
        // PollPending, and the load would hang.
        load->reading = std::async(std::launch::async, [name = load->name] { return ReadScene(name); });
    } else {
        // An already fulfilled promise gives a ready future, so PollPending treats both modes
        // alike.
        std::promise<ParsedScene> done;
        done.set_value(ReadScene(load->name));
        load->reading = done.get_future();
    }
    S().pending.push_back(load);
    return load->op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto name = NameAt(buildIndex);
    return name ? LoadSceneAsync(*name) : nullptr;
}

Scene& SceneManager::GetActiveScene() { return Runtime::Get().ActiveScene(); }

// Applies to later requests; reads already started on a thread go on there.
void SceneManager::SetBackgroundReads(bool background) { S().backgroundReads = background; }

}  // namespace engine
