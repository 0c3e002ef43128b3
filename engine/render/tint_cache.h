// Tinted copies of textures, for renderers that tint in software: a copy drawn with a colour every
// frame costs a multiply per pixel each time, while a copy with the colour baked in is a plain blend.
// A tint is baked once it was asked for in two frames running, so a fade (a new alpha every frame)
// bakes nothing. A source texture must outlive its copies: clear the cache when sources are dropped.
#pragma once

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TintCache {
public:
    explicit TintCache(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~TintCache();
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

    // The baked copy of `source` times `tint`, or nullptr while the tint is new (or cannot be baked).
    SDL_Texture* Get(SDL_Texture* source, SDL_Color tint, uint64_t frame);
    // Drops copies (and pending tints) not asked for since `frame - maxAge`; the number of copies dropped.
    size_t Evict(uint64_t frame, uint64_t maxAge);
    void Clear();
    size_t baked() const;

private:
    struct Entry {
        SDL_Texture* baked = nullptr;
        uint64_t firstAsked = 0, lastAsked = 0;
    };
    SDL_Texture* Bake(SDL_Texture* source, SDL_Color tint);

    SDL_Renderer* sdl_;
    std::map<std::pair<SDL_Texture*, uint32_t>, Entry> entries_;
};

}  // namespace engine
