/*
 * Looks a piece up by face, size, style and string, and rasterises it with SDL_ttf on the first
 * request. A hit only stamps the entry with the frame; Evict compares that stamp with its own
 * frame argument, so both need the same counter. The pictures belong to the cache, so a Texture
 * from Get must not be used once its entry was evicted or cleared.
 */
#include "engine/render/text_texture_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/render/font_library.h"

namespace engine {

namespace {
// Larger textures fail on many GPUs; such a run is left out (logged) instead.
constexpr int kMaxSide = 8192;
}  // namespace

TextTextureCache::~TextTextureCache() { Clear(); }

void TextTextureCache::Clear() {
    for (auto& [key, entry] : entries_)
        FreePicture(entry.texture.picture);
    entries_.clear();
}

TextTextureCache::Texture TextTextureCache::Get(int face, int pixelSize, int style, const std::string& text,
                                                uint64_t frame) {
    auto key = std::make_tuple(face, pixelSize, style, text);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    Texture out{{}, 0, 0};
    TTF_Font* font = fonts_.Open(face, pixelSize, style);
    int w = 0, h = 0;
    if (font) {
        FontLibrary::PrepareShaping(font, text);
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
    }
    if (w > kMaxSide || h > kMaxSide) {
        Debug::LogWarning("text: a run of " + std::to_string(text.size()) + " bytes is too long to draw at size " +
                          std::to_string(pixelSize));
    } else if (font) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            out = {MakePicture(renderer_, surface, software_, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear),
                   surface->w, surface->h};
            SDL_FreeSurface(surface);
        }
    }
    // Failures are stored too, with an empty picture, so a piece that cannot be drawn is not tried
    // or logged again until its entry is dropped.
    entries_[key] = {out, frame};
    return out;
}

size_t TextTextureCache::Evict(uint64_t frame, uint64_t maxAge) {
    size_t freed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Adding on the left avoids unsigned wrap: at frame 5 with maxAge 60, frame - maxAge would
        // be huge and drop everything.
        if (it->second.lastUsed + maxAge < frame) {
            if (it->second.texture.picture) ++freed;
            FreePicture(it->second.texture.picture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}

}  // namespace engine
