/*
 * Runs trio-server as a child process, kills it during a burst of credits, starts it again on the
 * same data folder and compares what is stored with what was confirmed. ServerProcess launches the
 * program and learns its addresses from its output, and ClientOf builds a client from them. The
 * settings give port 0, so the system picks the ports and a restarted server needs a new client.
 * The proof rests on two sums: confirmed credits must be contained in the balance, and balance
 * plus budget must equal the starting budget.
 */
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <set>

#include "backend_fixture.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace backend::test {
namespace {

// trio-server as a child process, with its stdout read for the addresses it prints.
class ServerProcess {
public:
    // Blocks until all three addresses are read or the child's output ends. ASSERT macros cannot
    // be used in a constructor, so a failed start shows up as an empty backendUrl(), which the
    // caller has to check.
    ServerProcess(const std::filesystem::path& settings, const std::filesystem::path& dataDir) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {TRIO_SERVER_PATH, "--settings", settings.string(), "--data-dir", dataDir.string()};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change before posix_spawn
        // returns.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, TRIO_SERVER_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to close its copy of the write end; otherwise the loop below would never
        // see end of file if the child exits early.
        close(out[1]);
        // "backend http://127.0.0.1:PORT" comes once the server listens.
        FILE* lines = fdopen(out[0], "r");
        char line[256];
        while (lines && std::fgets(line, sizeof line, lines)) {
            std::string text(line);
            if (text.rfind("backend ", 0) == 0) backendUrl_ = text.substr(8, text.find_last_not_of("\r\n") - 7);
            if (text.rfind("operators ", 0) == 0) operatorsUrl_ = text.substr(10, text.find_last_not_of("\r\n") - 9);
            if (text.rfind("web3 ", 0) == 0) web3Url_ = text.substr(5, text.find_last_not_of("\r\n") - 4);
            if (!backendUrl_.empty() && !operatorsUrl_.empty() && !web3Url_.empty()) break;
        }
        if (lines) std::fclose(lines);
    }
    ~ServerProcess() { Kill(SIGTERM); }
    // waitpid returns once the process has ended, so the data folder is free for the next server.
    // Setting pid_ to 0 makes a second call do nothing, as when the destructor runs after the kill
    // in the burst.
    void Kill(int signal = SIGKILL) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    const std::string& backendUrl() const { return backendUrl_; }
    const std::string& operatorsUrl() const { return operatorsUrl_; }
    const std::string& web3Url() const { return web3Url_; }

private:
    pid_t pid_ = 0;
    std::string backendUrl_, operatorsUrl_, web3Url_;
};

std::shared_ptr<Client> ClientOf(const ServerProcess& server) {
    Endpoints e;
    e.url = server.backendUrl();
    e.operatorsUrl = server.operatorsUrl();
    e.timeout = std::chrono::milliseconds(3000);
    return std::make_shared<Client>(e);
}

TEST(StandInRestartTest, KilledMidBurstKeepsEveryConfirmedCreditAndDoublesNone) {
    engine::testing::Harness h;
    auto dir = FreshDir("restart");
    constexpr int64_t kBudget = 1'000'000'000;
    // A budget of 1,000,000,000 cannot run out: 300 credits of 100 use only 30,000. The temporary
    // stream closes at the end of the statement, so the file is complete before the server starts.
    std::ofstream(dir / "title.json") << R"({"VIP1": ")" << kBudget << R"("})";
    std::ofstream(dir / "settings.json") << nlohmann::json{
        {"standins",
         {{"titleSecret", "restart-secret"},
          {"backend", {{"port", 0}, {"titleData", (dir / "title.json").string()}}},
          {"operators", {{"port", 0}}},
          {"web3", {{"port", 0}, {"picturesPort", 0}}},
          {"bridge", {{"port", 0}}},
          {"rooms", {{"port", 0}}}}}};

    constexpr int kCredits = 300;
    std::set<std::string> confirmedBalances;
    int answers = 0;
    {
        ServerProcess server(dir / "settings.json", dir / "data");
        ASSERT_FALSE(server.backendUrl().empty());
        auto client = ClientOf(server);
        SignIn(h, *client, "guest-burst");
        CallFunction(h, *client, fn::InitAccount, nlohmann::json::object());
        // A linked wallet without the app's token earns level 1.
        auto wallet = std::make_shared<web3::Client>();
        bool ready = false;
        wallet->Initialize(server.web3Url(), web3::kDefaultAppId, {}, [&](bool ok) { ready = ok; });
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return ready; }));
        ASSERT_TRUE(web3::test::SignInWallet(h, *wallet, services::eth::NewPrivateKey()));
        // Level 1 fixes the size of a credit at 100, which the division after the restart relies
        // on.
        CallFunction(h, *client, fn::SetVIP, {{"level", 1}, {"web3Session", wallet->SessionToken()}});
        ASSERT_EQ(CallFunction(h, *client, fn::RefillDailyToken, {{"newVIP", true}}).value("DailyToken", ""), std::to_string(kBudget));

        for (int i = 0; i < kCredits; ++i)
            client->ExecuteCloudScript(
                fn::CreditToken, nlohmann::json::object(), {},
                [&](const nlohmann::json& result) {
                    ++answers;
                    EXPECT_TRUE(result.value("Credited", false));
                    // Each credit raises the balance, so two answers with the same balance would
                    // mean that one of them was lost.
                    EXPECT_TRUE(confirmedBalances.insert(result.value("VADAZAZO", "")).second) << "one balance twice";
                    // The kill happens inside a callback while later calls are still open. Answers
                    // already on their way may still arrive, which is why the check below asks for
                    // at least 40.
                    if (confirmedBalances.size() == 40) server.Kill();
                },
                [&](const Error&) { ++answers; });
        // Errors are counted too, so the wait ends once all 300 calls are settled. It must finish
        // inside this block, because the callbacks hold references to server.
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return answers == kCredits; }, 60));
    }
    ASSERT_GE(confirmedBalances.size(), 40u);
    ASSERT_LT(confirmedBalances.size(), static_cast<size_t>(kCredits)) << "the kill came too late to test anything";

    ServerProcess restarted(dir / "settings.json", dir / "data");
    auto client = ClientOf(restarted);
    SignIn(h, *client, "guest-burst");
    Outcome<UserDataResult> read;
    client->GetUserData("", {"VADAZAZO", "DailyToken"}, {}, read.Done(), read.Fail());
    ASSERT_TRUE(read.Await(h));
    ASSERT_TRUE(read.value);
    int64_t balance = *ReadAmountText(read.value->Data["VADAZAZO"].Value);
    int64_t budget = *ReadAmountText(read.value->Data["DailyToken"].Value);
    // Each applied credit is worth 100: a balance of 4,500 means 45 credits and leaves a budget of
    // 999,995,500.
    int64_t applied = balance / 100;
    EXPECT_EQ(balance % 100, 0);
    // Balance and budget move together: nothing was half applied.
    EXPECT_EQ(balance + budget, kBudget);
    // Every confirmed credit is stored; what was applied beyond them is what the kill cut off unanswered.
    EXPECT_GE(applied, static_cast<int64_t>(confirmedBalances.size()));
    // More than 300 would mean that some credit was applied twice.
    EXPECT_LE(applied, kCredits);
    for (const std::string& confirmed : confirmedBalances) EXPECT_LE(*ReadAmountText(confirmed), balance);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend::test
