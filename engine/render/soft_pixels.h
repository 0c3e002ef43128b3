// Drawing into a software frame with pixman, whose SIMD compositing is several times faster than
// SDL's per-pixel blits. Texture pixels are kept as premultiplied pixman images beside the SDL
// textures they copy (SDL's software renderer keeps its pixels out of reach); copies that SDL must
// do (resampled, colour-modulated, triangles) still go through the SDL texture.
#pragma once

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_surface.h>

#include "engine/render/pixel_rect.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef union pixman_image pixman_image_t;

namespace engine {

// What a texture copy draws from: the SDL texture and, in software, the same pixels for pixman.
// A baked picture may have pixels only (a composite, always copied at its own size), or pixels
// that already carry the copy's colour (`tinted`) beside the untinted texture.
struct Picture {
    SDL_Texture* texture = nullptr;
    pixman_image_t* pixels = nullptr;
    bool tinted = false;
    explicit operator bool() const { return texture || pixels; }
};

// The picture of `surface` (which stays the caller's), blended and resampled as `scaling` says;
// empty on failure. `software` keeps its pixels too.
Picture MakePicture(SDL_Renderer* sdl, SDL_Surface* surface, bool software, SDL_ScaleMode scaling);
void FreePicture(Picture& picture);

}  // namespace engine

namespace engine::soft {

// A premultiplied copy of a surface's pixels; nullptr on failure.
pixman_image_t* Copy(SDL_Surface* surface);
// `source` with `tint` multiplied in, as SDL's colour and alpha modulation does.
pixman_image_t* Tinted(pixman_image_t* source, SDL_Color tint);
void Release(pixman_image_t* image);

// The pixels of `surface` as a target; nullptr when its format is not 32-bit (A/X)RGB.
pixman_image_t* Target(SDL_Surface* surface);
// Fills `dst` ∩ `clip` with `color` over (opaque: in place of) what is there.
void Fill(pixman_image_t* target, SDL_Color color, PixelRect dst, PixelRect clip);
// Copies `src` of `image` onto `dst` (the same size) ∩ `clip`, over what is there, at `alpha`.
void Blit(pixman_image_t* target, pixman_image_t* image, PixelRect src, PixelRect dst, Uint8 alpha, PixelRect clip);

}  // namespace engine::soft
