// Scene loading by name or build index. Scenes are templates-like JSON files in assets/Scenes
// ({"name": "MainScene", "objects": [ ...object trees... ]}); assets/Scenes/build.json lists the
// build order ["Splash", "MainScene", ...]. A load replaces the active scene at the end of the frame;
// objects marked to survive loads stay.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
namespace detail {
struct AsyncOperationAccess;
}

class AsyncOperation {
public:
    // While false the loaded scene waits (progress stops at 0.9).
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    friend struct detail::AsyncOperationAccess;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    // Reads assets/Scenes/build.json; returns false (logged) when missing or malformed.
    static bool LoadBuildList();
    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(std::string_view name);  // -1 when not in the build

    // At the end of this frame. Returns false (logged) for a scene not in the build.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Reads and parses in the background; activates at a frame end once allowed. nullptr when the
    // scene is not in the build.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();

    // false reads async scenes at the request instead of on a thread, so headless runs that step
    // frames faster than real time see the same frames every time.
    static void SetBackgroundReads(bool background);
};

}  // namespace engine
