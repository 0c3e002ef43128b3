#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "backend_fixture.h"
#include "services/backend/guest_credential.h"
#include "services/common/standin_host.h"

namespace services {
namespace {

using backend::test::FreshDir;

TEST(SettingsTest, SectionsReadTheirValuesAndKeepDefaultsForUnusableOnes) {
    engine::testing::Harness h;
    // One unusable value of each kind: a number where an address belongs, a word as a port, and
    // 70000, which is above the limit of 65535 passed below.
    Settings settings(nlohmann::json::parse(
        R"({"endpoints": {"backend": "https://b.example", "operators": 7},
            "standins": {"backend": {"port": "eighty", "database": "x.db"}, "operators": {"port": 70000}}})"));
    EXPECT_EQ(settings.Endpoint("backend"), "https://b.example");
    // An unusable endpoint and an absent one both read as empty.
    EXPECT_EQ(settings.Endpoint("operators"), "");
    EXPECT_EQ(settings.Endpoint("web3"), "");
    // The starting values are the defaults. Read changes a variable only when the setting can be
    // used, so both ports stay and only the database name changes.
    int port = 8701, other = 8702;
    std::string database = "standin-backend.db";
    settings.Read("standins.backend", "port", port, 0, 65535);
    settings.Read("standins.operators", "port", other, 0, 65535);
    settings.Read("standins.backend", "database", database);
    EXPECT_EQ(port, 8701);
    EXPECT_EQ(other, 8702);
    EXPECT_EQ(database, "x.db");
    EXPECT_TRUE(h.Logged("setting 'standins.backend.port' is not a whole number"));
    EXPECT_TRUE(h.Logged("setting 'endpoints.operators' is not a text"));
    // A root that is not an object gives empty sections instead of an exception.
    EXPECT_TRUE(Settings(nlohmann::json::array()).Section("standins").empty());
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
    // A folder of its own, because the first host is still running on the databases in dir.
    ASSERT_TRUE(some.Start(real, StandInHost::Mode::Embedded, dir / "b", TRIO_ASSETS_DIR, error)) << error;
    EXPECT_EQ(some.Url("backend"), "https://backend.example");
    ASSERT_EQ(some.Running().size(), StandInList().size() - 1);  // all but the backend
    EXPECT_EQ(some.Find("backend"), nullptr);
    EXPECT_NE(some.Find("operators"), nullptr);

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
    // A second call reads the stored credential back, so the guest stays the same from start to
    // start.
    EXPECT_EQ(backend::GuestCredential(dir, error), first);
    struct stat info{};
    ASSERT_EQ(stat((dir / "guest_credential").c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits: 0600 lets the
    // owner read and write and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The unnamed stream closes at the end of the statement, so the 5 characters are in the file
    // before the next call reads it.
    std::ofstream(dir / "guest_credential") << "short";
    auto replaced = backend::GuestCredential(dir, error);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->size(), 32u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services
