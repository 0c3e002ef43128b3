// What the game asks of the device: platform, language, reachability, ids, URLs, quitting.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
// The device languages the game maps to its own language codes.
enum class SystemLanguage {
    English, ChineseSimplified, ChineseTraditional, Chinese, Indonesian, Hindi, Portuguese, Japanese,
    Russian, German, French, Spanish, Korean, Unknown
};

class Application {
public:
    static RuntimePlatform platform();
    // Android or iPhone.
    static bool isMobilePlatform();
    static void SetPlatform(RuntimePlatform platform);  // tests play the phone builds' paths
    static SystemLanguage systemLanguage();  // from --lang or LANG/LC_ALL
    static void SetSystemLanguage(SystemLanguage language);
    static SystemLanguage ParseLanguageCode(std::string_view code);  // "ru", "zh_CN", "zh-TW", ...

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    static std::string identifier();  // package id
    static std::string version();
    // A random id made once and kept in the data folder.
    static std::string deviceUniqueIdentifier();

    static void SetDataPath(std::filesystem::path dir);  // created when missing
    static const std::filesystem::path& persistentDataPath();

    // Whether the display may dim and sleep while the app runs: NeverSleep keeps it awake, SystemSetting
    // leaves it to the desktop.
    enum SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
    static inline int sleepTimeout = SystemSetting;

    static inline int targetFrameRate = 60;
    static inline bool multiTouchEnabled = false;
    static inline bool runInBackground = true;

    // Opens the link in the desktop browser (xdg-open, without a shell); only http(s) links.
    static bool OpenURL(const std::string& url);
    using OpenUrlHook = std::function<bool(const std::string&)>;
    static void SetOpenUrlHook(OpenUrlHook hook);  // tests observe links instead of opening them

    static void Quit();
    // Quits because the app cannot go on: the runner shows `message` to the player and exits non-zero.
    static void QuitWithError(std::string message);
    static bool QuitRequested();
    static const std::string& FatalError();  // empty unless QuitWithError was called
    static void ClearQuitRequest();  // clears the fatal error too
};

}  // namespace engine
