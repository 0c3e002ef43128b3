// Which renderer draws the window: the command line's --renderer, else the setting "renderer" of the
// settings file (engine/data/settings.h), else auto.
#pragma once

#include <string>

#include "engine/render/display.h"

namespace app {

// `option` is the command line's value ("" when not given). A setting other than auto, gpu or
// software is logged and read as auto.
engine::RendererKind ChooseRenderer(const std::string& option);

}  // namespace app
