/*
 * Maps the option, or the stored setting when the option is empty, to a renderer kind.
 */
#include "app/renderer_setting.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"

namespace app {

engine::RendererKind ChooseRenderer(const std::string& option) {
    std::string choice = option.empty() ? engine::Settings::GetString("renderer", "auto") : option;
    if (choice == "gpu") return engine::RendererKind::Gpu;
    if (choice == "software") return engine::RendererKind::Software;
    // ParseOptions already refuses other words for --renderer, so the message speaks of the
    // setting.
    if (choice != "auto") engine::Debug::LogWarning("setting 'renderer' is auto, gpu or software; drawing as auto");
    return engine::RendererKind::Auto;
}

}  // namespace app
