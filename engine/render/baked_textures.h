// Pictures that stand for what an item draws, for renderers that draw in software, where a copy of
// one picture is much cheaper than what it replaces:
// - Tinted: pixels with a colour multiplied in (a colour-modulated copy is a slow per-pixel path).
// - Composite: several commands (a 9-slice's pieces, a radial fill's triangles, a rotated quad)
//   drawn once into pixels of their pixel bounds.
// The cache owns the pixels it makes, never an SDL texture.
// Each is made once it was asked for in two frames running, so an animation that changes it every
// frame makes none; until then the caller draws the item as it is. Sources must outlive the
// pictures made from them: clear the cache when source textures are freed.
#pragma once

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/draw_commands.h"
#include "engine/render/soft_pixels.h"

namespace engine {

class BakedTextures {
public:
    explicit BakedTextures(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~BakedTextures();
    BakedTextures(const BakedTextures&) = delete;
    BakedTextures& operator=(const BakedTextures&) = delete;

    // Each is empty while the ask is new (or when SDL cannot make the texture).
    Picture Tinted(Picture source, SDL_Color tint, uint64_t frame);
    // `part` drawn into a picture the size of `bounds`, its top-left corner at bounds' corner.
    // The commands must not overlap one another (each is drawn without blending into the picture).
    Picture Composite(const CommandList& part, PixelRect bounds, uint64_t frame);

    // Drops pictures (and pending asks) not asked for since `frame - maxAge`; the pictures dropped.
    size_t Evict(uint64_t frame, uint64_t maxAge);
    void Clear();
    // Pictures made (asks still waiting for their second frame not counted).
    size_t made() const;

private:
    struct Entry {
        Picture picture;
        uint64_t firstAsked = 0, lastAsked = 0;
    };
    // The entry's picture, made by `make` on the second frame running that asks for `key`.
    template <class Make>
    Picture Steady(const std::string& key, uint64_t frame, Make&& make);
    // A w x h render target, cleared to transparent and set as the target; nullptr on failure.
    SDL_Texture* BeginTarget(int w, int h);
    // Back to the output; the target's pixels (nullptr when drawing failed), the target freed.
    pixman_image_t* EndTarget(SDL_Texture* target, bool ok);

    SDL_Renderer* sdl_;
    std::map<std::string, Entry> entries_;
    std::string key_;  // reused, so a lookup allocates nothing
};

}  // namespace engine
