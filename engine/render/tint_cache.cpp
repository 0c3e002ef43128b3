/*
 * Tracks each pair of texture and tint from its first request to a baked copy. While Get returns
 * nullptr the caller has to draw the tint another way; later Bake renders the source through its
 * colour and alpha modulation into a target texture. The copies belong to the cache, which
 * destroys them, so it must be cleared while the renderer still exists.
 */
#include "engine/render/tint_cache.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {
// Opaque red (255, 0, 0, 255) packs to 0xFF0000FF.
uint32_t Key(SDL_Color c) {
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
}
}  // namespace

TintCache::~TintCache() { Clear(); }

void TintCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.baked) SDL_DestroyTexture(entry.baked);
    entries_.clear();
}

size_t TintCache::baked() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.baked; }));
}

SDL_Texture* TintCache::Get(SDL_Texture* source, SDL_Color tint, uint64_t frame) {
    auto [it, added] = entries_.try_emplace({source, Key(tint)}, Entry{nullptr, frame, frame});
    Entry& entry = it->second;
    if (added) return nullptr;
    if (!entry.baked) {
        // A skipped frame restarts the count: requests in frames 10 and 11 bake at 11, while 10
        // and 12 start again at 12.
        bool running = entry.lastAsked + 1 >= frame;
        if (!running) entry.firstAsked = frame;
        entry.lastAsked = frame;
        // Repeated requests within the first frame do not count as a second frame.
        if (!running || entry.firstAsked == frame) return nullptr;
        entry.baked = Bake(source, tint);
    }
    entry.lastAsked = frame;
    return entry.baked;
}

SDL_Texture* TintCache::Bake(SDL_Texture* source, SDL_Color tint) {
    int w = 0, h = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0 || SDL_GetTextureBlendMode(source, &mode) != 0)
        return nullptr;
    SDL_Texture* baked = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!baked) return nullptr;
    // A bake can come in the middle of drawing to another target, so that one is remembered and
    // put back.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    bool ok = SDL_SetRenderTarget(sdl_, baked) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        // Copied without blending, the colour-modulated pixels are the copy.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source, tint.a);
        ok = SDL_RenderCopy(sdl_, source, nullptr, nullptr) == 0;
        // The call stands before the test of ok, so the target is restored even after a failed
        // copy.
        ok = SDL_SetRenderTarget(sdl_, previous) == 0 && ok;
        SDL_SetTextureBlendMode(source, mode);
    }
    if (!ok) {
        SDL_DestroyTexture(baked);
        return nullptr;
    }
    // The copy takes over the source's blend and scale modes, so it blends and scales as the
    // source does.
    SDL_SetTextureBlendMode(baked, mode);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &scale);
    SDL_SetTextureScaleMode(baked, scale);
    return baked;
}

size_t TintCache::Evict(uint64_t frame, uint64_t maxAge) {
    size_t dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastAsked + maxAge < frame) {
            if (it->second.baked) {
                SDL_DestroyTexture(it->second.baked);
                ++dropped;
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace engine
