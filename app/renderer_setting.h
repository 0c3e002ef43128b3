// Which renderer draws the window: the command line's --renderer, else the "renderer" setting in
// $XDG_CONFIG_HOME/puzzle-trio/settings.json (~/.config when unset), else auto.
#pragma once

#include <string>

#include "engine/render/display.h"

namespace app {

// `option` is the command line's value ("" when not given). A setting that is not auto, gpu or
// software is logged and read as auto.
engine::RendererKind ChooseRenderer(const std::string& option);

}  // namespace app
