/*
 * Caches pixel pictures for software drawing under byte-string keys. Tinted and Composite build a
 * key and hand Steady a function that makes the picture, run once the key has been asked for in
 * consecutive frames. Composite draws through a temporary SDL render target, between BeginTarget
 * and EndTarget, and keeps just the pixels read back. Returned pictures are lent: Evict and Clear
 * release their pixels.
 */
#include "engine/render/baked_textures.h"

#include <SDL2/SDL.h>

namespace engine {

BakedTextures::~BakedTextures() { Clear(); }

void BakedTextures::Clear() {
    for (auto& [key, entry] : entries_) soft::Release(entry.picture.pixels);
    entries_.clear();
}

size_t BakedTextures::made() const {
    size_t n = 0;
    for (const auto& [key, entry] : entries_) n += static_cast<bool>(entry.picture);
    return n;
}

template <class Make>
Picture BakedTextures::Steady(const std::string& key, uint64_t frame, Make&& make) {
    auto [it, added] = entries_.try_emplace(key, Entry{{}, frame, frame});
    Entry& entry = it->second;
    if (added) return {};
    if (!entry.picture) {
        // First asked in frame 10, a key gets its picture in frame 11; a second ask within frame
        // 10 still gets none. If frame 11 is skipped, the ask in 12 starts over and 13 makes it.
        bool running = entry.lastAsked + 1 >= frame;
        if (!running) entry.firstAsked = frame;
        entry.lastAsked = frame;
        if (!running || entry.firstAsked == frame) return {};
        // A failed make leaves the picture empty, so the next ask tries again.
        entry.picture = make();
    }
    entry.lastAsked = frame;
    return entry.picture;
}

SDL_Texture* BakedTextures::BeginTarget(int w, int h) {
    SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    // Refuses to nest, because EndTarget returns to the default output and not to an earlier
    // target.
    if (SDL_GetRenderTarget(sdl_) || SDL_SetRenderTarget(sdl_, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    return target;
}

pixman_image_t* BakedTextures::EndTarget(SDL_Texture* target, bool ok) {
    pixman_image_t* pixels = nullptr;
    if (ok) {
        int w = 0, h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Must come before the target is switched back, as SDL reads from the current one.
        if (copy && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) == 0)
            pixels = soft::Copy(copy);
        if (copy) SDL_FreeSurface(copy);
    }
    if (SDL_SetRenderTarget(sdl_, nullptr) != 0) {
        soft::Release(pixels);
        pixels = nullptr;
    }
    SDL_DestroyTexture(target);
    return pixels;
}

Picture BakedTextures::Tinted(Picture source, SDL_Color tint, uint64_t frame) {
    if (!source.pixels) return {};
    key_.assign("t");
    // The key holds the address, not the pixels, so new pixels at a reused address would match an
    // old entry.
    key_.append(reinterpret_cast<const char*>(&source.pixels), sizeof(source.pixels));
    key_.append({static_cast<char>(tint.r), static_cast<char>(tint.g), static_cast<char>(tint.b),
                 static_cast<char>(tint.a)});
    // The tinted pixels beside the untinted texture: SDL, where it must draw the copy, tints it itself.
    return Steady(key_, frame, [&]() -> Picture {
        pixman_image_t* pixels = soft::Tinted(source.pixels, tint);
        return pixels ? Picture{source.texture, pixels, true} : Picture{};
    });
}

Picture BakedTextures::Composite(const CommandList& part, PixelRect bounds, uint64_t frame) {
    key_.assign("c");
    // The same offset as the drawing below, so the key describes the commands relative to the
    // corner of bounds.
    part.AppendSignature(key_, -bounds.x, -bounds.y);
    return Steady(key_, frame, [&]() -> Picture {
        CommandList placed = part.Moved(-bounds.x, -bounds.y);
        SDL_Texture* target = BeginTarget(bounds.w, bounds.h);
        if (!target) return {};
        bool ok = true;
        // One failed command makes EndTarget discard the whole picture.
        for (size_t i = 0; i < placed.size(); ++i) ok = placed.DrawUnblended(sdl_, i) && ok;
        SDL_RenderFlush(sdl_);
        // Only pixels: a composite is always copied at its own size, which is pixman's to draw.
        return Picture{nullptr, EndTarget(target, ok), false};
    });
}

size_t BakedTextures::Evict(uint64_t frame, uint64_t maxAge) {
    size_t dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Last asked in frame 100 with maxAge 60, an entry stays through 160 and goes at 161.
        // Adding avoids the unsigned wrap that frame - maxAge would give in early frames.
        if (it->second.lastAsked + maxAge < frame) {
            dropped += static_cast<bool>(it->second.picture);
            soft::Release(it->second.picture.pixels);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace engine
