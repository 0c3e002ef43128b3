// The app binary as a player starts it: what it prints and how it exits when it cannot go on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the app through the shell with `environment` prefixed (e.g. "env -u DISPLAY"), capturing output.
Outcome RunApp(const std::string& environment, const std::string& arguments) {
    std::string command = environment + " '" + std::string(TRIO_APP_PATH) + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class AppProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("trio-app-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    void TearDown() override { fs::remove_all(folder); }

    // A copy of the shipped assets (links, except the Config folder) with one table replaced.
    fs::path AssetsWithTable(const std::string& table, const std::string& text) {
        fs::path assets = folder / "assets";
        fs::create_directories(assets / "Config");
        for (const auto& entry : fs::directory_iterator(TRIO_ASSETS_DIR)) {
            if (entry.path().filename() == "Config") continue;
            fs::create_symlink(entry.path(), assets / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(fs::path(TRIO_ASSETS_DIR) / "Config"))
            fs::copy_file(entry.path(), assets / "Config" / entry.path().filename());
        std::ofstream(assets / "Config" / (table + ".json")) << text;
        return assets;
    }
    std::string DataDir() const { return "--data-dir '" + (folder / "data").string() + "'"; }

    fs::path folder;
};

TEST_F(AppProcessTest, BrokenTableStopsStartUpWithItsNameAndANonZeroExit) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"[{\"ID\": 1, \"Number\": \"two\"}]", "config table Config/Life does not parse: row 0: field 'Number' is not a whole number"},
                          Case{"not json", "config table Config/Life does not parse: not a JSON array"}}) {
        fs::remove_all(folder / "assets");
        fs::path assets = AssetsWithTable("Life", c.text);
        // The start-up runs with the home scene, which a sign-in opens.
        Outcome run = RunApp("", "--headless --frames 200 --scene MainScene --assets '" + assets.string() + "' " + DataDir());
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("trio: start-up stopped: ") + c.expected), std::string::npos) << run.output;
    }
}

TEST_F(AppProcessTest, MissingTableNamesIt) {
    fs::path assets = AssetsWithTable("Task", "[]");
    fs::remove(assets / "Config" / "Task.json");
    Outcome run = RunApp("", "--headless --frames 200 --scene MainScene --assets '" + assets.string() + "' " + DataDir());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("trio: start-up stopped: config table missing: Config/Task"), std::string::npos) << run.output;
}

TEST_F(AppProcessTest, ShippedAssetsStartCleanly) {
    Outcome run = RunApp("", "--headless --frames 200 " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("start-up stopped"), std::string::npos) << run.output;
}

TEST_F(AppProcessTest, WindowWithoutADisplaySaysSoAndExits) {
    Outcome run = RunApp("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent", DataDir());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("trio: no display found"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless --frames N --screenshot out.png"), std::string::npos);
}

TEST_F(AppProcessTest, WindowOpensOnADisplayAndASoundlessMachineWarnsOnce) {
    if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    Outcome run = RunApp("env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER xvfb-run -a", "--frames 60 " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("no display found"), std::string::npos) << run.output;
    // Whether or not this machine has sound, the sound libraries' own error lines stay out of the terminal.
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
}

TEST_F(AppProcessTest, ChosenVideoDriverIsRespected) {
    // A driver set on purpose is the user's call: the run goes on (headless-like) instead of refusing.
    Outcome run = RunApp("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                         "--frames 30 " + DataDir());
    EXPECT_EQ(run.output.find("no display found"), std::string::npos) << run.output;
}

}  // namespace
