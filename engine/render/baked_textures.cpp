#include "engine/render/baked_textures.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

template <class T>
void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

void PutColor(std::string& key, SDL_Color c, bool withAlpha) {
    key += static_cast<char>(c.r);
    key += static_cast<char>(c.g);
    key += static_cast<char>(c.b);
    if (withAlpha) key += static_cast<char>(c.a);
}

}  // namespace

BakedTextures::~BakedTextures() { Clear(); }

void BakedTextures::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
}

size_t BakedTextures::made() const {
    size_t n = 0;
    for (const auto& [key, entry] : entries_) n += entry.texture != nullptr;
    return n;
}

template <class Make>
SDL_Texture* BakedTextures::Steady(const std::string& key, uint64_t frame, Make&& make) {
    auto [it, added] = entries_.try_emplace(key, Entry{nullptr, frame, frame});
    Entry& entry = it->second;
    if (added) return nullptr;
    if (!entry.texture) {
        bool running = entry.lastAsked + 1 >= frame;
        if (!running) entry.firstAsked = frame;
        entry.lastAsked = frame;
        if (!running || entry.firstAsked == frame) return nullptr;
        entry.texture = make();
    }
    entry.lastAsked = frame;
    return entry.texture;
}

SDL_Texture* BakedTextures::BeginTarget(Uint32 format, int w, int h, SDL_Color clear) {
    SDL_Texture* target = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    if (SDL_GetRenderTarget(sdl_) || SDL_SetRenderTarget(sdl_, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl_);
    return target;
}

SDL_Texture* BakedTextures::EndTarget(SDL_Texture* target, bool ok, SDL_ScaleMode scaling) {
    ok = SDL_SetRenderTarget(sdl_, nullptr) == 0 && ok;
    if (!ok) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target, scaling);
    return target;
}

SDL_Texture* BakedTextures::Tinted(SDL_Texture* source, SDL_Color tint, uint64_t frame) {
    std::string key = "t";
    Put(key, source);
    PutColor(key, tint, true);
    return Steady(key, frame, [&]() -> SDL_Texture* {
        int w = 0, h = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0 || SDL_GetTextureBlendMode(source, &mode) != 0)
            return nullptr;
        SDL_Texture* target = BeginTarget(SDL_PIXELFORMAT_ARGB8888, w, h, {0, 0, 0, 0});
        if (!target) return nullptr;
        // Copied without blending, the colour-modulated pixels are the copy.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source, tint.a);
        bool ok = SDL_RenderCopy(sdl_, source, nullptr, nullptr) == 0;
        SDL_RenderFlush(sdl_);
        SDL_SetTextureBlendMode(source, mode);
        SDL_ScaleMode scaling = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(source, &scaling);
        return EndTarget(target, ok, scaling);
    });
}

SDL_Texture* BakedTextures::Solid(SDL_Color color, int w, int h, uint64_t frame) {
    std::string key = "s";
    PutColor(key, color, false);
    Put(key, w);
    Put(key, h);
    return Steady(key, frame, [&]() -> SDL_Texture* {
        SDL_Texture* target = BeginTarget(SDL_PIXELFORMAT_XRGB8888, w, h, {color.r, color.g, color.b, 255});
        return target ? EndTarget(target, true, SDL_ScaleModeNearest) : nullptr;
    });
}

SDL_Texture* BakedTextures::Composite(const CommandList& part, PixelRect bounds, uint64_t frame) {
    CommandList placed = part.Moved(-bounds.x, -bounds.y);
    std::string key = "c";
    placed.AppendSignature(key);
    return Steady(key, frame, [&]() -> SDL_Texture* {
        SDL_Texture* target = BeginTarget(SDL_PIXELFORMAT_ARGB8888, bounds.w, bounds.h, {0, 0, 0, 0});
        if (!target) return nullptr;
        bool ok = true;
        for (size_t i = 0; i < placed.size(); ++i) ok = placed.DrawUnblended(sdl_, i) && ok;
        SDL_RenderFlush(sdl_);
        return EndTarget(target, ok, SDL_ScaleModeNearest);
    });
}

size_t BakedTextures::Evict(uint64_t frame, uint64_t maxAge) {
    size_t dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastAsked + maxAge < frame) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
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
