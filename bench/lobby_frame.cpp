// One frame of the lobby with 10 avatars: the own one walking, nine of other players moved by their
// state messages (sent by room clients in this process, 15 a second each, over a loopback room
// server). A frame is the engine's step (input, avatar updates, network state in and out, camera,
// poses, labels) and the headless software drawing at 450 x 800. Reports p50 and p99 of the whole
// frame and of its two halves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <memory>
#include <vector>

#include "accounts/AppManager.h"
#include "arena3d/lobby/GameManager.h"
#include "arena3d/lobby/PlayerInputController.h"
#include "engine/core/component.h"
#include "engine/render/display.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "engine/world/vector_math.h"
#include "engine/world/world_view.h"
#include "services/rooms/client.h"
#include "services/rooms/photon_network.h"
#include "services/rooms/photon_view.h"
#include "services/rooms/standin.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits through PumpUntil with a limit of 30 and throws when the condition has still not come
// true, so a set-up that stalls ends the run instead of timing a half-filled lobby.
void Await(engine::testing::Harness& h, const std::function<bool()>& done) {
    if (!engine::testing::PumpUntil(h, done, 30)) throw std::runtime_error("the lobby did not come up");
}

// With the own avatar this makes ten, the same number that JoinOrCreateRoom gets below as its
// second argument; change the two together.
constexpr int kOthers = 9;
constexpr int kFrames = 600;

// Takes its own copy, so sorting leaves the caller's samples in frame order. The index is cut
// down, not rounded: for 600 samples p50 reads index 299 (299.5) and p99 index 593 (593.01). The
// vector must not be empty, since size() - 1 would wrap.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

void BM_LobbyFrameTenAvatars(benchmark::State& state) {
    engine::testing::Harness h;
    rooms::RoomServer server;
    std::string error;
    // Port 0 lets the system pick a free port, so the address is known only after Start and is
    // read back through server.Url().
    if (!server.Start("127.0.0.1", 0, error)) throw std::runtime_error(error);
    rooms::PhotonNetwork::SetServerUrl(server.Url());
    engine::SceneManager::LoadBuildList();
    auto display = engine::Display::Open({.headless = true, .width = 450, .height = 800}, error);
    if (!display) throw std::runtime_error(error);

    // The signed-in user has to exist before the lobby loads, and DontDestroyOnLoad carries its
    // object through that scene change.
    engine::GameObject* wallet = engine::GameObject::Create("wallet");
    engine::DontDestroyOnLoad(wallet);
    wallet->AddComponent<AppManager>()->SetCurrentUser(MoralisUser{"Ann", "0x3f5ce5fbfe3e9af3971dd833d26ba9b5c936f0be"});
    engine::SceneManager::LoadScene("Lobby");
    // Looked up afresh on each call, because the manager appears only once the scene has loaded.
    auto manager = [] { return engine::FindObjectOfType<Web3MultiplayerRPG::GameManager>(); };
    Await(h, [&] { return manager() && manager()->_newPlayer; });

    struct Other {
        rooms::RoomClient client;
        bool ready = false, joined = false;
        int view = 0;
    };
    std::vector<std::unique_ptr<Other>> others;
    for (int i = 0; i < kOthers; ++i) {
        // The callbacks keep the raw pointer p. It stays valid while the vector grows, because
        // only the unique_ptr moves and not the Other it owns.
        auto o = std::make_unique<Other>();
        Other* p = o.get();
        p->client.events.onConnectedToMaster = [p] { p->ready = true; };
        p->client.events.onJoined = [p] { p->joined = true; };
        p->client.SetNickname("Player " + std::to_string(i + 2));
        p->client.Connect(server.Url());
        others.push_back(std::move(o));
    }
    // The set-up goes in stages: all clients connected, then all joined, then their avatars made.
    // Each stage waits for the slowest client.
    Await(h, [&] { return std::all_of(others.begin(), others.end(), [](auto& o) { return o->ready; }); });
    for (auto& o : others) o->client.JoinOrCreateRoom("Room 1", 10);
    Await(h, [&] { return std::all_of(others.begin(), others.end(), [](auto& o) { return o->joined; }); });
    for (int i = 0; i < kOthers; ++i) others[i]->view = others[i]->client.Instantiate("AvatarRed", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The nine remote avatars must have reached this scene too, or the first frames would be timed
    // with fewer than ten.
    Await(h, [] { return engine::FindObjectsOfType<rooms::PhotonView>().size() == kOthers + 1; });

    auto* input = manager()->_newPlayer->GetComponent<Web3MultiplayerRPG::PlayerInputController>();
    auto* view = engine::FindObjectOfType<engine::world::WorldView>();
    std::vector<double> frames, updates, draws;
    size_t triangles = 0;
    for (auto _ : state) {
        // Cleared so that the percentiles describe one iteration's 600 frames, even if the
        // iteration count is raised.
        frames.clear();
        updates.clear();
        draws.clear();
        for (int f = 0; f < kFrames; ++f) {
            float t = f / 60.f;
            // A direction of length 1 that turns by 0.7 radians a second, starting at (0, 1). A
            // full turn takes about 9 seconds, so the 10 simulated seconds hold a little more than
            // one.
            input->MoveInput({std::sin(t * 0.7f), std::cos(t * 0.7f)});
            if (f % 4 == 0)  // the other players' own machines, 15 states a second each
                for (int i = 0; i < kOthers; ++i) {
                    // Each avatar circles the point (0, 0, 4) with its own radius, from 3 for the
                    // first to 7.8 for the ninth, and 0.7 radians ahead of the one before. The
                    // messages are sent before the clock starts, so sending them is not part of
                    // the frame.
                    float a = t * 0.4f + i * 0.7f;
                    glm::quat heading = engine::world::Euler(0, glm::degrees(a) + 90, 0);
                    others[i]->client.SendState(
                        others[i]->view, {{"t", {{"p", {std::cos(a) * (3 + i * 0.6f), 0, 4 + std::sin(a) * (3 + i * 0.6f)}},
                                                 {"r", {heading.x, heading.y, heading.z, heading.w}},
                                                 {"s", t}}}});
                }
            auto start = Clock::now();
            h.Step();
            auto stepped = Clock::now();
            display->Render();
            auto drawn = Clock::now();
            // Both halves share the reading `stepped`, so they add up to the frame time. Their
            // percentiles need not add up, as each list is sorted by itself.
            updates.push_back(std::chrono::duration<double, std::milli>(stepped - start).count());
            draws.push_back(std::chrono::duration<double, std::milli>(drawn - stepped).count());
            frames.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
            // Overwritten every frame: the counter shows the last frame's triangles, not an
            // average.
            triangles = view->lastTriangleCount();
        }
    }
    state.counters["frame_p50_ms"] = Percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["update_p50_ms"] = Percentile(updates, 0.5);
    state.counters["update_p99_ms"] = Percentile(updates, 0.99);
    state.counters["draw_p50_ms"] = Percentile(draws, 0.5);
    state.counters["draw_p99_ms"] = Percentile(draws, 0.99);
    state.counters["triangles"] = static_cast<double>(triangles);
}
// One iteration already holds 600 timed frames. The time the library prints is for all of them
// together, sending included; the per-frame figures are the counters.
BENCHMARK(BM_LobbyFrameTenAvatars)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
