/*
 * Pairs SDL textures with pixman copies of their pixels, and fills and blends on pixman images.
 * Copy turns straight alpha into the premultiplied form that Tinted and Blit work on, while Target
 * wraps a surface's own memory so that Fill and Blit draw straight into it. Images from Copy,
 * Tinted and Target belong to the caller and go back through Release.
 */
#include "engine/render/soft_pixels.h"

#include <SDL2/SDL_render.h>
#include <pixman.h>

namespace engine {

Picture MakePicture(SDL_Renderer* sdl, SDL_Surface* surface, bool software, SDL_ScaleMode scaling) {
    Picture picture;
    if (!surface) return picture;
    picture.texture = SDL_CreateTextureFromSurface(sdl, surface);
    if (!picture.texture) return picture;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture, scaling);
    // If this copy fails, the picture still has its texture and tests true, with `pixels` null.
    if (software) picture.pixels = soft::Copy(surface);
    return picture;
}

void FreePicture(Picture& picture) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    soft::Release(picture.pixels);
    // Clearing the handles makes a second call on the same Picture do nothing. Another copy of the
    // struct would still hold the freed pointers.
    picture = {};
}

}  // namespace engine

namespace engine::soft {

namespace {

// pixman's colours are premultiplied, 16 bits a channel.
pixman_color_t Premultiplied(SDL_Color c) {
    // 0x101 widens 8 bits to 16, so 255 becomes 65535. A channel of 255 at alpha 128 gives 32896,
    // equal to the widened alpha, which no channel can exceed.
    auto channel = [&](Uint8 v) { return static_cast<uint16_t>(v * c.a * 0x101 / 255); };
    return {channel(c.r), channel(c.g), channel(c.b), static_cast<uint16_t>(c.a * 0x101)};
}

}  // namespace

pixman_image_t* Copy(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    // With null bits pixman allocates the pixels itself and frees them with the image.
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, argb->w, argb->h, nullptr, 0);
    if (image) {
        auto* out = reinterpret_cast<Uint8*>(pixman_image_get_data(image));
        int outPitch = pixman_image_get_stride(image);
        SDL_PremultiplyAlpha(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                             SDL_PIXELFORMAT_ARGB8888, out, outPitch);
    }
    SDL_FreeSurface(argb);
    return image;
}

pixman_image_t* Tinted(pixman_image_t* source, SDL_Color tint) {
    if (!source) return nullptr;
    int w = pixman_image_get_width(source), h = pixman_image_get_height(source);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!image) return nullptr;
    // Each premultiplied channel times the tint's premultiplied channel: a component-alpha mask.
    pixman_color_t mask = Premultiplied(tint);
    pixman_image_t* tintImage = pixman_image_create_solid_fill(&mask);
    // Without this flag pixman would use only the mask's alpha, and the tint's colour would be
    // lost.
    pixman_image_set_component_alpha(tintImage, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, source, tintImage, image, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(tintImage);
    return image;
}

void Release(pixman_image_t* image) {
    if (image) pixman_image_unref(image);
}

pixman_image_t* Target(SDL_Surface* surface) {
    if (!surface) return nullptr;
    pixman_format_code_t format;
    switch (surface->format->format) {
        case SDL_PIXELFORMAT_ARGB8888: format = PIXMAN_a8r8g8b8; break;
        case SDL_PIXELFORMAT_XRGB8888: format = PIXMAN_x8r8g8b8; break;
        default: return nullptr;
    }
    // No pixels are copied: the surface must outlive this image and keep its pixel memory in
    // place.
    return pixman_image_create_bits(format, surface->w, surface->h, static_cast<uint32_t*>(surface->pixels),
                                    surface->pitch);
}

void Fill(pixman_image_t* target, SDL_Color color, PixelRect dst, PixelRect clip) {
    PixelRect r = dst.Intersect(clip);
    if (r.empty()) return;
    pixman_color_t c = Premultiplied(color);
    // The fields are 16 bits wide, so the clipped rectangle has to fit them.
    pixman_rectangle16_t rect{static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w),
                              static_cast<uint16_t>(r.h)};
    pixman_image_fill_rectangles(color.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, target, &c, 1, &rect);
}

void Blit(pixman_image_t* target, pixman_image_t* image, PixelRect src, PixelRect dst, Uint8 alpha, PixelRect clip) {
    PixelRect r = dst.Intersect(clip);
    if (r.empty()) return;
    pixman_image_t* mask = nullptr;
    // At full alpha the mask stays null and pixman skips that multiplication.
    if (alpha < 255) {
        pixman_color_t c{0, 0, 0, static_cast<uint16_t>(alpha * 0x101)};
        mask = pixman_image_create_solid_fill(&c);
    }
    // What the clip cuts off at the left or top is skipped in the source too: with `dst` at x 10
    // and the clip starting at 14, reading begins at src.x + 4. The size comes from `r`; the width
    // and height of `src` are not read.
    pixman_image_composite32(PIXMAN_OP_OVER, image, mask, target, src.x + (r.x - dst.x), src.y + (r.y - dst.y), 0, 0,
                             r.x, r.y, r.w, r.h);
    if (mask) pixman_image_unref(mask);
}

}  // namespace engine::soft
