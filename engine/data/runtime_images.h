// Pictures that arrive while the app runs (a downloaded profile picture), drawn by an Image like a
// packed sprite through the resource path Add returns ("Runtime/1", ...). The bytes are a PNG or a
// JPEG; one that does not decode draws nothing. Main thread only; a runtime reset forgets them.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class RuntimeImages {
public:
    // Keeps the picture under a new path, never used before in this process.
    static std::string Add(std::string bytes);
    // The bytes under `path`, or nullptr.
    static const std::string* Find(std::string_view path);
    static void Remove(std::string_view path);
    static bool IsRuntimePath(std::string_view path);
};

}  // namespace engine
