// Textures of "Sprites/x" resources for one SDL renderer. SVGs are rasterised at the pixel size they
// are drawn, so a still sprite is copied without resampling; a sprite whose size changes from frame to
// frame (a scale tween) is drawn from the nearest size it already has (rasterised with some room to
// grow) until its size holds for two frames. A few sizes are kept per sprite. PNGs are loaded once.
// Textures not drawn for a while are dropped (`Evict`). A missing or broken sprite is logged once and
// then draws nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Sprite {
        SDL_Texture* texture;
        Vector2 size;       // the sprite's own size in pixels (an SVG's document size)
        int width, height;  // the texture's pixels
    };
    // The sprite for drawing `width` x `height` output pixels in frame `frame`; nullopt when missing.
    std::optional<Sprite> Get(const std::string& path, int width, int height, uint64_t frame);
    std::optional<Vector2> Size(const std::string& path);
    // Drops textures not drawn since `frame - maxAge`, and the retired ones; the number dropped.
    size_t Evict(uint64_t frame, uint64_t maxAge);
    // A sprite wanted at more sizes than it keeps retires its least used one, which stays valid until
    // this is called (after the frame that may still point at it is drawn); the number dropped.
    size_t DropRetired();
    // Drops every texture (after the asset root changed).
    void Clear();
    size_t textureCount() const;
    // The texture sizes held for a sprite.
    std::vector<std::pair<int, int>> Sizes(const std::string& path) const;

private:
    using PixelSize = std::pair<int, int>;
    struct Texture {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    struct Entry {
        bool ok = false;
        bool svg = false;
        std::string bytes;  // the SVG source, kept for re-rasterising
        Vector2 size;
        std::map<PixelSize, Texture> textures;  // by texture size
        // The sizes asked for in the last frame that asked and in the one before it.
        uint64_t askedFrame = 0;
        std::vector<PixelSize> askedNow, askedBefore;
    };
    Entry& Load(const std::string& path);
    Texture* Rasterise(Entry& entry, PixelSize size, const std::string& path, uint64_t frame);
    // Records the ask; true when the same size was asked for in the frame before.
    static bool Steady(Entry& entry, PixelSize size, uint64_t frame);
    static std::pair<const PixelSize, Texture>* Nearest(Entry& entry, PixelSize size);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry> entries_;
    std::vector<SDL_Texture*> retired_;
};

}  // namespace engine
