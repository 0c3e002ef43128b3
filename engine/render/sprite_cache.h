// Textures of "Sprites/x" resources for one SDL renderer. SVGs are rasterised at the size they are
// drawn, rounded up to a power of two so that a sprite shown at many sizes is rasterised only a few
// times; PNGs are loaded once. A missing or broken sprite is logged once and then draws nothing.
#pragma once

#include <map>
#include <optional>
#include <string>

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
        Vector2 size;  // the sprite's own size in pixels (an SVG's document size)
    };
    // The sprite with a texture of at least `pixels` on its longer side (SVG); nullopt when missing.
    std::optional<Sprite> Get(const std::string& path, float pixels);
    std::optional<Vector2> Size(const std::string& path);
    // Drops every texture (after the asset root changed).
    void Clear();

    static int Bucket(float pixels);  // the rasterisation size for a wanted size

private:
    struct Entry {
        bool ok = false;
        bool svg = false;
        std::string bytes;  // the SVG source, kept for re-rasterising
        Vector2 size;
        std::map<int, SDL_Texture*> textures;  // by bucket; PNGs use bucket 0
    };
    Entry& Load(const std::string& path);
    SDL_Texture* Rasterise(Entry& entry, int bucket, const std::string& path);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
