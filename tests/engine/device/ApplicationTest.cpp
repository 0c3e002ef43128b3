/*
 * Exercises the device services of Application: language detection, network and quit flags, a
 * stored device id and the opening of links. This state is static and outlives a single test,
 * which is why flags, the link hook and environment variables are set back after use. Tests that
 * touch files work in a temporary folder of their own, which the fixture removes at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/device/application.h"

using engine::Application;
using engine::SystemLanguage;

namespace {

// A file that cannot be opened gives an empty string, so a comparison with the expected content
// fails without an exception.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets an environment variable for the lifetime of the guard.
class EnvGuard {
  public:
    // A null value unsets the variable. The name is kept as a pointer and not copied, so it must
    // outlive the guard, as string literals do.
    EnvGuard(const char* name, const char* value) : name_(name) {
        // Copied before the change, because setenv may invalidate the pointer that getenv
        // returned. An absent variable leaves old_ without a value, which differs from one set to
        // an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Guards on the same name can nest, since locals are destroyed in reverse order and each puts
    // back what it found.
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and different tests apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("trio-device-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here; that is up to the test or the code under test.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // A hook may capture locals of the test by reference, so it must not outlive the test.
        Application::SetOpenUrlHook(nullptr);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

// Case, separator, encoding and @ suffix do not matter. The region or script counts only for
// Chinese, where it picks the variant. The language part must match as a whole, so "english" is
// Unknown although it begins with "en".
TEST(Language, CodesMapToDeviceLanguages) {
    struct Case {
        const char* code;
        SystemLanguage language;
    } cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-SG", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.Big5", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"id_ID", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian},
        {"hi_IN", SystemLanguage::Hindi},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"pt", SystemLanguage::Portuguese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ru_RU", SystemLanguage::Russian},
        {"de_DE@euro", SystemLanguage::German},
        {"FR_fr", SystemLanguage::French},
        {"es-419", SystemLanguage::Spanish},
        {"ko_KR", SystemLanguage::Korean},
        {"it_IT", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"english", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::ParseLanguageCode(c.code), c.language) << c.code;
}

// One test: once a language is set it cannot be unset in this process.
TEST(Language, EnvironmentUntilSetExplicitly) {
    {
        // With LC_ALL absent, LC_MESSAGES wins over LANG: Russian, not German.
        EnvGuard all("LC_ALL", nullptr), messages("LC_MESSAGES", "ru_RU.UTF-8"), lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian);
        // LC_ALL overrides both. Declared last, this guard goes first and leaves LC_ALL unset
        // again for the outer guard to restore.
        EnvGuard allSet("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    }
    {
        // With none of the three set, English is the default.
        EnvGuard all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
        EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    }
    EnvGuard lang("LANG", "de_DE.UTF-8");
    // From here the explicit choice wins over the environment, so LANG's German no longer shows.
    Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
}

TEST(Application, ReachabilityAndQuitFlag) {
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::NotReachable);
    Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    EXPECT_FALSE(Application::QuitRequested());
    // Quit only raises a flag, which stays up until it is cleared; the process carries on.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::QuitRequested());
}

using DeviceId = TempFolder;

TEST_F(DeviceId, MadeOnceAndKeptInTheDataFolder) {
    // Neither folder exists yet: setting the path creates the missing parents as well.
    Application::SetDataPath(dir_ / "nested" / "data");
    ASSERT_TRUE(std::filesystem::is_directory(dir_ / "nested" / "data"));
    std::string id = Application::deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
    // The file holds the bare id, since even a trailing newline would make this differ.
    EXPECT_EQ(ReadFile(dir_ / "nested" / "data" / "device_id"), id);

    // A later start reads the same id back.
    Application::SetDataPath(dir_ / "nested" / "data");
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);

    // Another install gets another id.
    Application::SetDataPath(dir_ / "other");
    EXPECT_NE(Application::deviceUniqueIdentifier(), id);
}

TEST_F(DeviceId, MalformedFileIsReplaced) {
    // In turn: wrong length and characters, the right length with one character outside hex, half
    // the length, and an empty file.
    for (const char* stored : {"not an id", "0123456789abcdef0123456789abcdeg", "0123456789abcdef", ""}) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "device_id") << stored;
        // Repeated in each round after the file is written, so that the id is read anew and not
        // kept from the round before.
        Application::SetDataPath(dir_);
        std::string id = Application::deviceUniqueIdentifier();
        EXPECT_EQ(id.size(), 32u) << stored;
        EXPECT_NE(id, stored);
        EXPECT_EQ(ReadFile(dir_ / "device_id"), id) << stored;
    }
}

using OpenUrl = TempFolder;

TEST_F(OpenUrl, OnlyWebLinksReachTheBrowser) {
    std::vector<std::string> opened;
    Application::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Characters that mean something to a shell are legal here and must arrive unchanged.
    const std::string tricky = "https://example.com/?q=$(id)&a=`id`;b|c";
    EXPECT_TRUE(Application::OpenURL("https://example.com/page"));
    EXPECT_TRUE(Application::OpenURL("HTTP://EXAMPLE.COM"));
    EXPECT_TRUE(Application::OpenURL(tricky));
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "http://", "", "mailto:a@b.c",
          "https://example.com/\n--help", "https://a b", " https://example.com"})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    // The exact list shows that refused links never reached the hook and that accepted ones kept
    // their case.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/page", "HTTP://EXAMPLE.COM", tricky}));
}

TEST_F(OpenUrl, PassesTheLinkToXdgOpenWithoutAShell) {
    // A stand-in xdg-open on PATH records the argument it got; a shell would have run the $(...) part.
    std::filesystem::create_directories(dir_);
    std::filesystem::path script = dir_ / "xdg-open";
    // The argument is written to got.tmp and renamed once complete, so the polling loop below
    // never finds a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir_ / "got.tmp").string()
                          << "\"\nmv \"" << (dir_ / "got.tmp").string() << "\" \"" << (dir_ / "got").string()
                          << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The test's folder comes first, so this script is found before an installed xdg-open.
    std::string path = dir_.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    EnvGuard pathGuard("PATH", path.c_str());

    // A shell would expand ${IFS} to whitespace and run touch, creating the file. A literal space
    // cannot be used, because OpenURL refuses it.
    const std::string url = "https://example.com/?a=$(touch${IFS}" + (dir_ / "pwned").string() + ")";
    ASSERT_TRUE(Application::OpenURL(url));
    // The script may still be running when OpenURL returns. The wait is at most 500 x 10 ms = 5 s,
    // after which the comparison fails on an empty string.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir_ / "got"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(dir_ / "got"), url);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

}  // namespace
