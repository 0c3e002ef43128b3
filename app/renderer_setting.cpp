#include "app/renderer_setting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace app {

namespace {

std::filesystem::path SettingsFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "puzzle-trio" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "puzzle-trio" / "settings.json";
}

std::string RendererSetting() {
    std::ifstream in(SettingsFile());
    if (!in) return {};
    auto settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        engine::Debug::LogWarning("settings: " + SettingsFile().string() + " is not a JSON object; it is ignored");
        return {};
    }
    auto it = settings.find("renderer");
    if (it == settings.end()) return {};
    if (!it->is_string()) return "?";
    return it->get<std::string>();
}

}  // namespace

engine::RendererKind ChooseRenderer(const std::string& option) {
    std::string choice = option.empty() ? RendererSetting() : option;
    if (choice == "gpu") return engine::RendererKind::Gpu;
    if (choice == "software") return engine::RendererKind::Software;
    if (!choice.empty() && choice != "auto")
        engine::Debug::LogWarning("settings: \"renderer\" is auto, gpu or software; drawing as auto");
    return engine::RendererKind::Auto;
}

}  // namespace app
