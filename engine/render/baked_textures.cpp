#include "engine/render/baked_textures.h"

#include <SDL2/SDL.h>

namespace engine {

BakedTextures::~BakedTextures() { Clear(); }

void BakedTextures::Clear() {
    for (auto& [key, entry] : entries_) FreePicture(entry.picture);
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
        bool running = entry.lastAsked + 1 >= frame;
        if (!running) entry.firstAsked = frame;
        entry.lastAsked = frame;
        if (!running || entry.firstAsked == frame) return {};
        entry.picture = make();
    }
    entry.lastAsked = frame;
    return entry.picture;
}

SDL_Texture* BakedTextures::BeginTarget(int w, int h) {
    SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    if (SDL_GetRenderTarget(sdl_) || SDL_SetRenderTarget(sdl_, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    return target;
}

Picture BakedTextures::EndTarget(SDL_Texture* target, bool ok, bool withPixels, SDL_ScaleMode scaling) {
    Picture picture{target, nullptr};
    if (ok && withPixels) {
        int w = 0, h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ok = copy && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) == 0;
        if (ok) picture.pixels = soft::Copy(copy);
        if (copy) SDL_FreeSurface(copy);
    }
    ok = SDL_SetRenderTarget(sdl_, nullptr) == 0 && ok;
    if (!ok) {
        FreePicture(picture);
        return {};
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target, scaling);
    return picture;
}

Picture BakedTextures::Tinted(Picture source, SDL_Color tint, uint64_t frame) {
    key_.assign("t");
    key_.append(reinterpret_cast<const char*>(&source.texture), sizeof(source.texture));
    key_.append({static_cast<char>(tint.r), static_cast<char>(tint.g), static_cast<char>(tint.b),
                 static_cast<char>(tint.a)});
    return Steady(key_, frame, [&]() -> Picture {
        int w = 0, h = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scaling = SDL_ScaleModeNearest;
        if (SDL_QueryTexture(source.texture, nullptr, nullptr, &w, &h) != 0 ||
            SDL_GetTextureBlendMode(source.texture, &mode) != 0 || SDL_GetTextureScaleMode(source.texture, &scaling) != 0)
            return {};
        SDL_Texture* target = BeginTarget(w, h);
        if (!target) return {};
        // Copied without blending, the colour-modulated pixels are the copy.
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source.texture, tint.a);
        bool ok = SDL_RenderCopy(sdl_, source.texture, nullptr, nullptr) == 0;
        SDL_RenderFlush(sdl_);
        SDL_SetTextureBlendMode(source.texture, mode);
        Picture picture = EndTarget(target, ok, false, scaling);
        if (picture) picture.pixels = soft::Tinted(source.pixels, tint);
        return picture;
    });
}

Picture BakedTextures::Composite(const CommandList& part, PixelRect bounds, uint64_t frame) {
    key_.assign("c");
    part.AppendSignature(key_, -bounds.x, -bounds.y);
    return Steady(key_, frame, [&]() -> Picture {
        CommandList placed = part.Moved(-bounds.x, -bounds.y);
        SDL_Texture* target = BeginTarget(bounds.w, bounds.h);
        if (!target) return {};
        bool ok = true;
        for (size_t i = 0; i < placed.size(); ++i) ok = placed.DrawUnblended(sdl_, i) && ok;
        SDL_RenderFlush(sdl_);
        return EndTarget(target, ok, true, SDL_ScaleModeNearest);
    });
}

size_t BakedTextures::Evict(uint64_t frame, uint64_t maxAge) {
    size_t dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastAsked + maxAge < frame) {
            dropped += static_cast<bool>(it->second.picture);
            FreePicture(it->second.picture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace engine
