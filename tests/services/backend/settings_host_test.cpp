#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "backend_fixture.h"
#include "services/backend/guest_credential.h"
#include "services/common/standin_host.h"

namespace services {
namespace {

using backend::test::FreshDir;

std::filesystem::path Write(const std::filesystem::path& dir, const std::string& text) {
    auto file = dir / "settings.json";
    std::ofstream(file) << text;
    return file;
}

TEST(SettingsTest, MissingDefaultFileGivesDefaultsAndBadFilesSayWhy) {
    auto dir = FreshDir("settings");
    std::string error;
    auto none = Settings::Load(dir / "absent.json", false, error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Endpoint("backend"), "");
    EXPECT_FALSE(Settings::Load(dir / "absent.json", true, error));
    EXPECT_THAT(error, ::testing::HasSubstr("absent.json"));

    for (const char* bad : {"{\"endpoints\": ", "[1, 2]"}) {
        error.clear();
        EXPECT_FALSE(Settings::Load(Write(dir, bad), true, error)) << bad;
        EXPECT_THAT(error, ::testing::HasSubstr("settings.json"));
    }
    auto typed = Settings::Load(Write(dir, R"({"standins": {"backend": {"port": "eighty"}}, "backend": {"titleId": 5}})"),
                                true, error);
    ASSERT_TRUE(typed);
    int port = 0;
    std::string title;
    EXPECT_FALSE(typed->Read("standins.backend", "port", port, 0, 65535, error));
    EXPECT_THAT(error, ::testing::HasSubstr("standins.backend.port"));
    EXPECT_FALSE(typed->Read("backend", "titleId", title, error));
    std::filesystem::remove_all(dir);
}

TEST(StandInHostTest, EmbeddedStartSkipsServicesWithRealEndpoints) {
    auto dir = FreshDir("host");
    std::string error;
    StandInHost all;
    ASSERT_TRUE(all.Start(Settings(), StandInHost::Mode::Embedded, dir, TRIO_ASSETS_DIR, error)) << error;
    ASSERT_EQ(all.Running().size(), StandInList().size());
    EXPECT_THAT(all.Url("backend"), ::testing::StartsWith("http://127.0.0.1:"));
    EXPECT_TRUE(std::filesystem::exists(dir / "standin-backend.db"));

    Settings real(nlohmann::json{{"endpoints", {{"backend", "https://backend.example"}}}});
    StandInHost some;
    ASSERT_TRUE(some.Start(real, StandInHost::Mode::Embedded, dir / "b", TRIO_ASSETS_DIR, error)) << error;
    EXPECT_EQ(some.Url("backend"), "https://backend.example");
    ASSERT_EQ(some.Running().size(), 1u);
    EXPECT_EQ(some.Running()[0].first, "operators");

    Settings badSeed(nlohmann::json{{"standins", {{"backend", {{"titleData", "Services/none.json"}}}}}});
    StandInHost failing;
    EXPECT_FALSE(failing.Start(badSeed, StandInHost::Mode::Embedded, dir / "c", TRIO_ASSETS_DIR, error));
    EXPECT_THAT(error, ::testing::HasSubstr("backend"));
    EXPECT_TRUE(failing.Running().empty());
    std::filesystem::remove_all(dir);
}

TEST(GuestCredentialTest, MadeOnceUserOnlyAndReplacedWhenMalformed) {
    auto dir = FreshDir("guest");
    std::string error;
    auto first = backend::GuestCredential(dir, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(backend::GuestCredential(dir, error), first);
    struct stat info{};
    ASSERT_EQ(stat((dir / "guest_credential").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::ofstream(dir / "guest_credential") << "short";
    auto replaced = backend::GuestCredential(dir, error);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->size(), 32u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services
