// Token credits through the backend stand-in's server function over loopback, with the real client:
// credits per second with many calls out at once, and the p50/p99 time of one call on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "services/backend/client.h"
#include "services/backend/standin.h"

namespace {

using Clock = std::chrono::steady_clock;

// Drains the main-thread queue (where answers arrive) until `done`.
template <class F>
void Wait(F done) {
    // The answer callbacks run inside Drain, on this thread, so the locals they change need no
    // lock. There is no timeout: the success and the error callback must both make done() true.
    // The yield gives other threads a chance to run between drains.
    while (!done()) {
        engine::MainThread::Drain();
        std::this_thread::yield();
    }
}

// A stand-in with a player of level 1 whose daily budget never runs out.
struct Rig {
    // mkdtemp replaces the six X's in place, so after Open this string holds the real folder name.
    std::string folder = (std::filesystem::temp_directory_path() / "credit-bench-XXXXXX").string();
    std::unique_ptr<backend::BackendStandIn> server;
    std::shared_ptr<backend::Client> client;

    bool Open(std::string& error) {
        if (!mkdtemp(folder.data())) return false;
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before Start receives its path.
        std::ofstream(folder + "/title.json") << R"({"VIP1": "1000000000000000"})";
        backend::StandInConfig config;
        config.databasePath = folder + "/backend.db";
        config.titleDataPath = folder + "/title.json";
        server = backend::BackendStandIn::Start(config, error);
        if (!server) return false;
        client = std::make_shared<backend::Client>(backend::Endpoints{server->Url(), "", backend::kDefaultTitleId});
        bool in = false;
        std::string player;
        // Both callbacks write to locals by reference; the Wait below keeps them alive until one
        // has run. A failed login leaves its text in error, so Open cannot return true after it.
        client->LoginWithCustomID("bench-guest", true, {}, [&](const backend::LoginResult& r) { player = r.PlayFabId, in = true; },
                                  [&](const backend::Error& e) { error = e.Report(), in = true; });
        Wait([&] { return in; });
        if (!Credit(backend::fn::InitAccount)) return false;
        // The level a linked wallet would have earned, stored directly: the benchmark is about credits.
        server->store().Run([&] { server->store().PutUserValue(player, "VIP", "1", "Public", 0); });
        if (!Credit(backend::fn::RefillDailyToken, {{"newVIP", true}})) return false;
        return error.empty();
    }
    // Makes one blocking call and returns true only if the success callback ran. The defaults make
    // it a token credit; Open reuses it for the setup functions, which must finish in order.
    bool Credit(const char* function = backend::fn::CreditToken, const nlohmann::json& parameter = nlohmann::json::object()) {
        bool done = false, ok = false;
        client->ExecuteCloudScript(function, parameter, {}, [&](const nlohmann::json&) { done = ok = true; },
                                   [&](const backend::Error&) { done = true; });
        Wait([&] { return done; });
        return ok;
    }
    // The client goes before the server it talks to, and the folder last because the database lies
    // in it. The resets also accept the null pointers left by an Open that failed early.
    ~Rig() {
        client.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }
};

// Sends the whole batch before waiting, so up to 64 or 256 calls are out together; with a batch of
// 1 the calls go one after another.
void BM_CreditsPerSecond(benchmark::State& state) {
    Rig rig;
    std::string error;
    if (!rig.Open(error)) return state.SkipWithError(error.c_str());
    const int batch = static_cast<int>(state.range(0));
    int failed = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < batch; ++i)
            rig.client->ExecuteCloudScript(backend::fn::CreditToken, nlohmann::json::object(), {},
                                           [&](const nlohmann::json&) { ++answered; },
                                           [&](const backend::Error&) { ++answered, ++failed; });
        // A failed call counts as answered too, otherwise this wait would not end. Waiting for the
        // full batch also keeps answered alive for the callbacks that hold a reference to it.
        Wait([&] { return answered == batch; });
    }
    if (failed) state.SkipWithError("some credits failed");
    state.SetItemsProcessed(state.iterations() * batch);
}
// Wall time is the basis because much of the wait is spent on other threads, which this thread's
// CPU time would miss.
BENCHMARK(BM_CreditsPerSecond)->Arg(1)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneCreditLatency(benchmark::State& state) {
    Rig rig;
    std::string error;
    if (!rig.Open(error)) return state.SkipWithError(error.c_str());
    std::vector<double> micros;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!rig.Credit()) return state.SkipWithError("a credit failed");
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Picks the sample at rank q * size of the sorted times: with 2000 samples, p50 is index 1000
    // and p99 is index 1980. The min keeps a q of 1 on the last sample.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}
BENCHMARK(BM_OneCreditLatency)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
