/*
 * Resolves a clip path to an .ogg or .wav resource, remembering missing paths for the life of the
 * process so repeats stay quiet.
 */
#include "engine/audio/clip_locator.h"

#include <set>

#include "engine/core/log.h"
#include "engine/data/resources.h"

namespace engine {

std::optional<std::filesystem::path> LocateClip(const std::string& path) {
    auto file = Resources::Locate(path, {".ogg", ".wav"});
    if (!file) {
        static std::set<std::string> reported;
        if (reported.insert(path).second) Debug::LogWarning("audio: no clip '" + path + "'");
    }
    return file;
}

}  // namespace engine
