// Rasterised text pieces for one SDL renderer, keyed by face, pixel size, style and string. Pieces are
// rendered white and tinted when drawn, so a colour change or fade never re-renders. Entries not used
// for a while are dropped, so changing numbers do not pile up textures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/soft_pixels.h"

namespace engine {

class FontLibrary;

class TextTextureCache {
public:
    // `software`: pictures keep their pixels, and one drawn at another size is resampled nearest.
    TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts, bool software)
        : renderer_(renderer), fonts_(fonts), software_(software) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    struct Texture {
        Picture picture;
        int width, height;
    };
    // An empty picture when the piece cannot be rendered.
    Texture Get(int face, int pixelSize, int style, const std::string& text, uint64_t frame);
    // Drops entries last used before `frame - maxAge`; the number of textures freed.
    size_t Evict(uint64_t frame, uint64_t maxAge);
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Texture texture;
        uint64_t lastUsed;
    };
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    bool software_;
    std::map<std::tuple<int, int, int, std::string>, Entry> entries_;
};

}  // namespace engine
