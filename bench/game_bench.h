// What the games' benchmark programs share: the game managers made anew on the shipped tables, a game
// screen opened on a stored run in the main scene, and the timing of busy frames (each frame's update
// and its draw-list build, reported as the 50th and 99th percentiles in microseconds).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "engine/ui/draw_list.h"
#include "foundation/config/Configs.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"
#include "foundation/startup/Main.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game2/G2BoardGenerator.h"

namespace game_bench {

// False when the tables do not load.
inline bool FreshManagers() {
    GlobalEventHandle::ClearAll();
    AchiveData::Discard();
    TaskData::Discard();
    const bool ok = Configs::LoadConfig();
    GM::GetInstance().Init();
    AchiveData::Initialize();
    TaskData::Initialize();
    return ok;
}

// A run of game `gameId` stored with its guide done, then the main scene loaded as the app starts it:
// the game list resumes the run in its content area. Returns the game's screen.
inline engine::GameObject* OpenGameScreen(engine::testing::Harness& harness, int gameId, const char* guideKey,
                                          const char* board, const char* life) {
    GlobalEventHandle::ClearAll();
    Main::ResetProcessState();
    engine::PlayerPrefs::SetInt(Constant::LOCAL_FIRSTGAME, 1);
    engine::PlayerPrefs::SetInt(guideKey, 1);
    engine::PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, board);
    engine::PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, life);
    engine::PlayerPrefs::SetInt(Constant::LOCAL_GAMEID, gameId);
    engine::SceneManager::LoadScene("MainScene");
    harness.StepSeconds(1);  // the home's opening fade covers the screen until it ends
    engine::Component* model = gameId == 1 ? static_cast<engine::Component*>(Game1DataLoader::GetInstance())
                                           : static_cast<engine::Component*>(G2BoardGenerator::GetInstance());
    return model ? model->gameObject() : nullptr;
}

class FrameTimes {
  public:
    // One frame of the harness, then the draw list it leaves.
    void Step(engine::testing::Harness& harness) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        harness.Step();
        const auto updated = Clock::now();
        benchmark::DoNotOptimize(engine::CollectDrawList());
        const auto drawn = Clock::now();
        updates_.push_back(Micros(updated - start));
        draws_.push_back(Micros(drawn - updated));
    }
    void Report(benchmark::State& state) const {
        state.counters["update_p50_us"] = Percentile(updates_, 0.5);
        state.counters["update_p99_us"] = Percentile(updates_, 0.99);
        state.counters["draw_list_p50_us"] = Percentile(draws_, 0.5);
        state.counters["draw_list_p99_us"] = Percentile(draws_, 0.99);
        state.counters["frames"] = static_cast<double>(updates_.size());
    }

  private:
    static double Micros(std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    }
    static double Percentile(std::vector<double> samples, double p) {
        if (samples.empty()) return 0;
        std::sort(samples.begin(), samples.end());
        return samples[static_cast<size_t>(p * static_cast<double>(samples.size() - 1))];
    }
    std::vector<double> updates_;
    std::vector<double> draws_;
};

}  // namespace game_bench
