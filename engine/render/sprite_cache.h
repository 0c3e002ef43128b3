// Textures of "Sprites/x" resources for one SDL renderer. SVGs are rasterised at the pixel size they
// are drawn, so a still sprite is copied without resampling; a sprite whose size changes from frame to
// frame (a scale tween, a looping pulse) is drawn from the nearest size it already has (rasterised
// with some room to grow) until its size holds for a few frames. A few sizes are kept per sprite.
// PNGs are loaded once; so are the pictures made at run time (engine/render/runtime_sprites.h).
// Textures not drawn for a while are dropped (`Evict`). A missing or broken sprite is logged once and
// then draws nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL_render.h>

#include "engine/core/math.h"
#include "engine/render/soft_pixels.h"


namespace engine {

class SpriteCache {
public:
    // `software`: pictures keep their pixels, and one drawn at another size is resampled nearest.
    SpriteCache(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Sprite {
        Picture picture;
        Vector2 size;       // the sprite's own size in pixels (an SVG's document size)
        int width, height;  // the texture's pixels
    };
    // The sprite for drawing `width` x `height` output pixels in frame `frame`; nullopt when missing.
    std::optional<Sprite> Get(const std::string& path, int width, int height, uint64_t frame);
    std::optional<Vector2> Size(const std::string& path);
    // Drops textures not drawn since `frame - maxAge`, and the retired ones; the number dropped.
    size_t Evict(uint64_t frame, uint64_t maxAge);
    // Drops every texture (after the asset root changed).
    void Clear();
    size_t textureCount() const;
    // The texture sizes held for a sprite.
    std::vector<std::pair<int, int>> Sizes(const std::string& path) const;

private:
    using PixelSize = std::pair<int, int>;
    struct Texture {
        Picture picture;
        uint64_t lastUsed = 0;
    };
    struct Entry {
        bool ok = false;
        bool svg = false;
        std::string bytes;  // the SVG source, kept for re-rasterising
        Vector2 size;
        std::map<PixelSize, Texture> textures;  // by texture size
        // Sizes asked for in the frames up to the last, each with the first frame of its run.
        struct Run {
            PixelSize size;
            uint64_t first, last;
        };
        std::vector<Run> runs;
    };
    // A sprite wanted at more sizes than it keeps retires its least used one, which stays valid until
    // the next Evict, after the frames that may still point at it; the number dropped.
    size_t DropRetired();
    Entry& Load(const std::string& path);
    // A picture of engine/render/runtime_sprites.h.
    void LoadRuntime(Entry& entry, const std::string& path);
    // A decoded PNG (or runtime picture) as the entry's one texture; frees the surface.
    void KeepBitmap(Entry& entry, SDL_Surface* surface);
    Texture* Rasterise(Entry& entry, PixelSize size, const std::string& path, uint64_t frame);
    // Records the ask; true when the size was asked for in each of the last few frames.
    static bool Steady(Entry& entry, PixelSize size, uint64_t frame);
    static std::pair<const PixelSize, Texture>* Nearest(Entry& entry, PixelSize size);

    Picture ToPicture(SDL_Surface* surface);  // frees the surface

    SDL_Renderer* renderer_;
    bool software_;
    std::map<std::string, Entry> entries_;
    std::vector<Picture> retired_;
};

}  // namespace engine
