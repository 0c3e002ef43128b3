// Pictures made or arriving while the app runs (a QR code, a downloaded thumbnail or profile picture),
// shown by an Image through a sprite path like any packed sprite: `image->sprite = *RuntimeSprites::Add(...)`.
// Main thread only. A picture stays until Release or a runtime reset; drawing a released path draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RuntimeSprites {
public:
    struct Pixels {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // row by row, 4 bytes a pixel
    };
    // Its sprite path ("runtime/N"); nullopt for sizes that do not match the pixels or exceed kMaxSide.
    static std::optional<std::string> Add(Pixels pixels);
    // A PNG or JPEG file's bytes; nullopt when they do not decode or the picture exceeds `maxSide`.
    static std::optional<std::string> AddEncoded(std::string_view bytes, int maxSide = 1024);
    static void Release(const std::string& path);
    // nullptr for a path that is not a held runtime picture.
    static std::shared_ptr<const Pixels> Find(std::string_view path);
    // Whether `path` is of the form Add gives, held or not.
    static bool IsRuntimePath(std::string_view path);
    static size_t count();

    static constexpr int kMaxSide = 4096;
};

}  // namespace engine
