// Textures that stand for what an item draws, for renderers that draw in software, where a blit of
// one texture is much cheaper than what it replaces:
// - Tinted: a texture with a colour multiplied in (a colour-modulated blit is a slow per-pixel path).
// - Solid: one colour without an alpha channel, for translucent fills (a blit at constant alpha is
//   several times faster than a blended fill).
// - Composite: several commands (a 9-slice's pieces, a radial fill's triangles, a rotated quad)
//   drawn once into a texture of their pixel bounds.
// Each is made once it was asked for in two frames running, so an animation that changes it every
// frame makes none; until then the caller draws the item as it is. Sources must outlive the
// textures made from them: clear the cache when source textures are freed.
#pragma once

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/draw_commands.h"


namespace engine {

class BakedTextures {
public:
    explicit BakedTextures(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~BakedTextures();
    BakedTextures(const BakedTextures&) = delete;
    BakedTextures& operator=(const BakedTextures&) = delete;

    // Each returns nullptr while the ask is new (or when SDL cannot make the texture).
    SDL_Texture* Tinted(SDL_Texture* source, SDL_Color tint, uint64_t frame);
    // A w x h texture of `color` (its alpha ignored); draw it with the alpha as alpha mod.
    SDL_Texture* Solid(SDL_Color color, int w, int h, uint64_t frame);
    // `part` drawn into a texture the size of `bounds`, its top-left corner at bounds' corner.
    // The commands must not overlap one another (each is drawn without blending into the texture).
    SDL_Texture* Composite(const CommandList& part, PixelRect bounds, uint64_t frame);

    // Drops textures (and pending asks) not asked for since `frame - maxAge`; the textures dropped.
    size_t Evict(uint64_t frame, uint64_t maxAge);
    void Clear();
    // Textures made (asks still waiting for their second frame not counted).
    size_t made() const;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t firstAsked = 0, lastAsked = 0;
    };
    // The entry's texture, made by `make` on the second frame running that asks for `key`.
    template <class Make>
    SDL_Texture* Steady(const std::string& key, uint64_t frame, Make&& make);
    // A w x h render target, cleared to transparent and set as the target; nullptr on failure.
    SDL_Texture* BeginTarget(Uint32 format, int w, int h, SDL_Color clear);
    SDL_Texture* EndTarget(SDL_Texture* target, bool ok, SDL_ScaleMode scaling);

    SDL_Renderer* sdl_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
