/*
 * Answers the game's questions about its device from one process-wide State, which setters can
 * override and which is filled lazily from the environment and the data folder. The data path is
 * settled on first use, and the device id is read from a file there or created. Links are checked,
 * then go to a hook or to xdg-open. Quitting only raises a flag for the main loop to poll. State
 * has no lock, so calls must not race each other.
 */
#include "engine/device/application.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/log.h"

// POSIX leaves this declaration to the program; it hands our environment on to the browser.
extern char** environ;

namespace engine {
namespace {

constexpr size_t kDeviceIdLength = 32;

struct State {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // Empty until SetSystemLanguage is called; a set value wins over the environment.
    std::optional<SystemLanguage> language;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::filesystem::path dataPath;
    std::string deviceId;  // of dataPath; cleared when the folder changes
    Application::OpenUrlHook openUrlHook;
    bool quitRequested = false;
    std::string fatalError;
};

State& state() {
    static State s;
    return s;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so each char goes through unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A relative XDG_DATA_HOME is skipped. Next come HOME, the home in the user database, and finally
// the current folder. With HOME=/home/user the result is /home/user/.local/share/puzzle-trio.
std::filesystem::path DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "puzzle-trio";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir ? user->pw_dir : ".";
    }
    return std::filesystem::path(home) / ".local" / "share" / "puzzle-trio";
}

// A failure is logged but not returned, so the path may be in use without a folder behind it. A
// folder that already exists is no error.
void CreateFolder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) Debug::LogError("cannot create the data folder " + dir.string() + ": " + error.message());
}

bool IsDeviceId(const std::string& text) {
    return text.size() == kDeviceIdLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string NewDeviceId() {
    std::random_device source;
    std::ostringstream out;
    out << std::hex;
    // Each draw gives one hex digit of 4 bits, so 32 draws make 128 bits and exactly the length
    // IsDeviceId expects.
    for (size_t i = 0; i < kDeviceIdLength; ++i) out << (source() & 0xF);
    return out.str();
}

// A missing or unreadable file gives an empty string, which the caller takes as "no id yet". Only
// trailing whitespace goes, such as a final newline.
std::string ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Written beside the target and renamed over it, so a crash never leaves half an id.
bool WriteReplacing(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Also catches a failed open, since the stream keeps its error state. The scope closes the
        // file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

bool IsWebLink(const std::string& url) {
    std::string lower = Lower(url.substr(0, 8));
    size_t schemeEnd = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    if (schemeEnd == 0 || url.size() == schemeEnd) return false;
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7F || c == ' '; });
}

bool SpawnBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string link = url;
    // argv needs writable strings, hence the local copies. The link is one argument of its own, so
    // no shell interprets it.
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself. Success means that xdg-open started, not that
    // a page opened.
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogWarning("cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    // Reaped in the background: xdg-open may wait for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

RuntimePlatform Application::platform() { return state().platform; }

bool Application::isMobilePlatform() {
    return state().platform == RuntimePlatform::Android || state().platform == RuntimePlatform::IPhonePlayer;
}

void Application::SetPlatform(RuntimePlatform platform) { state().platform = platform; }

SystemLanguage Application::systemLanguage() {
    if (state().language) return *state().language;
    // The first variable that is not empty decides, even if its value parses to Unknown; English
    // is used only when all three are unset or empty.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return ParseLanguageCode(value);
    }
    return SystemLanguage::English;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    state().language = language;
}

// Drops the encoding or modifier, then splits off the region: "zh_TW.UTF-8" becomes "zh" and "tw",
// which is ChineseTraditional. "zh-Hant-HK" matches by its "hant" prefix, and bare "zh" stays
// Chinese. Other languages ignore the region, so "pt_BR" is Portuguese.
SystemLanguage Application::ParseLanguageCode(std::string_view code) {
    std::string text = Lower(code.substr(0, code.find_first_of(".@")));
    size_t split = text.find_first_of("_-");
    std::string language = text.substr(0, split);
    std::string region = split == std::string::npos ? "" : text.substr(split + 1);

    if (language == "zh") {
        if (region.empty()) return SystemLanguage::Chinese;
        if (region == "tw" || region == "hk" || region == "mo" || region.rfind("hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static constexpr Entry kLanguages[] = {
        {"en", SystemLanguage::English},    {"c", SystemLanguage::English},
        {"posix", SystemLanguage::English}, {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"hi", SystemLanguage::Hindi},
        {"pt", SystemLanguage::Portuguese}, {"ja", SystemLanguage::Japanese},
        {"ru", SystemLanguage::Russian},    {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},
        {"ko", SystemLanguage::Korean},
    };
    for (const Entry& e : kLanguages)
        if (language == e.code) return e.language;
    return SystemLanguage::Unknown;
}

NetworkReachability Application::internetReachability() {
    return state().reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
    state().reachability = reachability;
}

std::string Application::identifier() {
    return "com.puzzletrio.app";
}

std::string Application::version() {
    return "1.0.0";
}

std::string Application::deviceUniqueIdentifier() {
    State& s = state();
    if (!s.deviceId.empty()) return s.deviceId;
    std::filesystem::path file = persistentDataPath() / "device_id";
    std::string stored = ReadTrimmed(file);
    // Upper-case digits are accepted but returned in lower case; the file stays as it is.
    if (IsDeviceId(stored)) {
        s.deviceId = Lower(stored);
        return s.deviceId;
    }
    if (!stored.empty()) Debug::LogWarning("malformed device id file replaced: " + file.string());
    s.deviceId = NewDeviceId();
    // If saving fails, the new id still holds for this run, but the next start makes another.
    if (!WriteReplacing(file, s.deviceId)) Debug::LogError("cannot save the device id in " + file.string());
    return s.deviceId;
}

void Application::SetDataPath(std::filesystem::path dir) {
    CreateFolder(dir);
    state().dataPath = std::move(dir);
    // Makes the next request read or create the id in the new folder.
    state().deviceId.clear();
}

// The reference points into the shared state, so a later SetDataPath changes what it shows; copy
// it to keep the old path.
const std::filesystem::path& Application::persistentDataPath() {
    State& s = state();
    if (s.dataPath.empty()) {
        s.dataPath = DefaultDataPath();
        CreateFolder(s.dataPath);
    }
    return s.dataPath;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        Debug::LogWarning("refused to open a link that is not http(s)");
        return false;
    }
    // The hook comes after the check, so it sees only links that passed it.
    if (state().openUrlHook) return state().openUrlHook(url);
    return SpawnBrowser(url);
}

void Application::SetOpenUrlHook(OpenUrlHook hook) {
    state().openUrlHook = std::move(hook);
}

void Application::Quit() {
    state().quitRequested = true;
}

void Application::QuitWithError(std::string message) {
    Debug::LogError(message);
    // The first message is kept, as later errors may only follow from it. It is logged above
    // before being moved from.
    if (state().fatalError.empty()) state().fatalError = std::move(message);
    state().quitRequested = true;
}

bool Application::QuitRequested() {
    return state().quitRequested;
}

const std::string& Application::FatalError() {
    return state().fatalError;
}

void Application::ClearQuitRequest() {
    state().quitRequested = false;
    state().fatalError.clear();
}

}  // namespace engine
