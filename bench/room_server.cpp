// Room server throughput: 10 clients in "Room 1", each owning an avatar view, send state messages as
// fast as they can; the server checks each sender's ownership and relays every state to the other
// nine. Reports the messages the server read per second (until it had read them all) and the relayed
// messages the clients received per second (until the last arrived; the ten clients share this
// process's one network thread and main thread, so this is the lower of the two).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/rooms/client.h"
#include "services/rooms/standin.h"

namespace {

using Clock = std::chrono::steady_clock;

void Await(engine::testing::Harness& h, const std::function<bool()>& done) {
    if (!engine::testing::PumpUntil(h, done, 30)) throw std::runtime_error("the room server did not keep up");
}

constexpr int kClients = 10;
constexpr int kStatesEach = 3000;

void BM_RoomServerStateMessages(benchmark::State& state) {
    engine::testing::Harness h;
    rooms::RoomServer server;
    std::string error;
    if (!server.Start("127.0.0.1", 0, error)) throw std::runtime_error(error);

    struct Client {
        rooms::RoomClient client;
        bool ready = false, joined = false;
        int view = 0;
        long heard = 0;
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto c = std::make_unique<Client>();
        Client* p = c.get();
        p->client.events.onConnectedToMaster = [p] { p->ready = true; };
        p->client.events.onJoined = [p] { p->joined = true; };
        p->client.events.onState = [p](int, int, const rooms::Json&) { ++p->heard; };
        p->client.Connect(server.Url());
        clients.push_back(std::move(c));
    }
    auto all = [&](auto test) { return std::all_of(clients.begin(), clients.end(), [&](auto& c) { return test(*c); }); };
    Await(h, [&] { return all([](Client& c) { return c.ready; }); });
    for (auto& c : clients) c->client.JoinOrCreateRoom("Room 1", 10);
    Await(h, [&] { return all([](Client& c) { return c.joined; }); });
    for (auto& c : clients) c->view = c->client.Instantiate("AvatarBlue", {0, 0, 0}, glm::quat(1, 0, 0, 0));

    double seconds = 0, readSeconds = 0;
    long relayed = 0;
    for (auto _ : state) {
        for (auto& c : clients) c->heard = 0;
        uint64_t before = server.received();
        auto start = Clock::now();
        for (int n = 0; n < kStatesEach; ++n)
            for (auto& c : clients)
                c->client.SendState(c->view, {{"t", {{"p", {n * 0.01, 0, 1.5}}, {"r", {0, 0.7071, 0, 0.7071}}, {"s", n / 15.0}}}});
        long expected = static_cast<long>(kStatesEach) * (kClients - 1);
        Await(h, [&] {
            if (!readSeconds && server.received() - before >= static_cast<uint64_t>(kStatesEach * kClients))
                readSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            return all([&](Client& c) { return c.heard >= expected; });
        });
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        relayed = expected * kClients;
        if (server.received() - before < static_cast<uint64_t>(kStatesEach * kClients)) throw std::runtime_error("lost messages");
    }
    state.counters["server_in_per_s"] = kStatesEach * kClients / readSeconds;
    state.counters["relayed_per_s"] = relayed / seconds;
}
BENCHMARK(BM_RoomServerStateMessages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
