// The file of a clip resource ("Sounds/click" -> .../Sounds/click.ogg or .wav). A missing clip is
// logged once per path and plays nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::optional<std::filesystem::path> LocateClip(const std::string& path);

}  // namespace engine
