// The Web3 stand-in's sign-in check: recovering the signer of a personal_sign signature (Keccak-256
// of the EIP-191 message, secp256k1 public-key recovery, the address of the key), alone and as one
// whole log-in through the stand-in over loopback.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "services/common/ethereum.h"
#include "services/web3/protocol.h"
#include "services/web3/standin.h"

namespace {

// Key, message and signature are made once before the loop, so only the recovery is timed. The
// expected address comes straight from the key, which makes the comparison a real check of the
// result.
void BM_RecoverPersonalSigner(benchmark::State& state) {
    services::eth::Bytes32 key = services::eth::NewPrivateKey();
    // The second argument takes the place that the server's dateTime has in BM_StandInLogIn.
    std::string message = web3::SignInMessage(web3::kDefaultAppId, "4611686018427387904");
    std::string signature = services::eth::PersonalSign(key, message);
    std::string expected = *services::eth::AddressOfKey(key);
    for (auto _ : state) {
        std::optional<std::string> signer = services::eth::RecoverPersonalSigner(message, signature);
        // An empty optional is unequal to any string, so a recovery that fails is reported here as
        // well as one that finds another address.
        if (signer != expected) state.SkipWithError("recovered another signer");
        benchmark::DoNotOptimize(signer);
    }
    state.counters["recoveries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecoverPersonalSigner);

// One nonce and one log-in with a fresh signature, as the app's sign-in makes them.
void BM_StandInLogIn(benchmark::State& state) {
    // mkdtemp writes the unique name over the six X characters in place, so it needs the string's
    // own buffer.
    std::string folder = (std::filesystem::temp_directory_path() / "web3-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
    web3::StandInConfig config;
    config.databasePath = folder + "/web3.db";
    config.appId = web3::kDefaultAppId;
    std::string error;
    auto standIn = web3::Web3StandIn::Start(config, error);
    if (!standIn) return state.SkipWithError(error.c_str());
    httplib::Client client(standIn->Url());
    httplib::Headers headers = {{web3::kAppIdHeader, web3::kDefaultAppId}};
    services::eth::Bytes32 key = services::eth::NewPrivateKey();
    std::string address = *services::eth::AddressOfKey(key);
    for (auto _ : state) {
        auto time = client.Post("/functions/getServerTime", headers, "{}", "application/json");
        if (!time || time->status != 200) return state.SkipWithError("no nonce");
        // The message is built from the dateTime just received, so each round signs a new text;
        // the signing counts towards the log-in time.
        std::string message = web3::SignInMessage(web3::kDefaultAppId, nlohmann::json::parse(time->body)["result"]["dateTime"].get<std::string>());
        nlohmann::json body = {{"authData", {{"moralisEth", {{"id", address}, {"signature", services::eth::PersonalSign(key, message)}, {"data", message}}}}}};
        auto login = client.Post("/users", headers, body.dump(), "application/json");
        if (!login || login->status != 200) return state.SkipWithError("log-in refused");
    }
    state.counters["log-ins/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    standIn.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StandInLogIn)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
