/*
 * Checks the addresses OutsideLinks hands out: the defaults use https, and a settings file can
 * replace them. The package id is added to the store page in both cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/data/settings.h"
#include "engine/testing/harness.h"
#include "foundation/links/OutsideLinks.h"

namespace {

TEST(OutsideLinksTest, HttpsDefaultsAndTheStorePageCarriesThePackageId) {
    engine::testing::Harness harness;
    EXPECT_EQ(OutsideLinks::StorePage(), "https://play.google.com/store/apps/details?id=com.puzzletrio.app");
    EXPECT_EQ(OutsideLinks::Community().rfind("https://", 0), 0u);
    EXPECT_EQ(OutsideLinks::Social().rfind("https://", 0), 0u);
}

TEST(OutsideLinksTest, SettingsReplaceTheAddresses) {
    engine::testing::Harness harness;
    auto file = std::filesystem::temp_directory_path() / ("links-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // SetPath names the file.
    std::ofstream(file) << R"({"store_page_url": "https://store.example/app?lang=en",
                              "community_url": "https://chat.example/join"})";
    engine::Settings::SetPath(file);
    // The configured address already has a query, so the id is joined with & instead of ?.
    EXPECT_EQ(OutsideLinks::StorePage(), "https://store.example/app?lang=en&id=com.puzzletrio.app");
    EXPECT_EQ(OutsideLinks::Community(), "https://chat.example/join");
    std::filesystem::remove(file);
}

}  // namespace
