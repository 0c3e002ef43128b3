#include "engine/render/sprite_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/resources.h"

namespace engine {

namespace {
constexpr int kMinBucket = 16;
constexpr int kMaxBucket = 2048;

// The document size from the root element's width/height (or its viewBox), read from the text so
// that a large drawing is not rasterised whole just to learn its size.
std::optional<Vector2> SvgDocumentSize(std::string_view svg) {
    size_t open = svg.find("<svg");
    size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(open, close - open);
    auto attribute = [&](std::string_view name) -> std::string {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
            size_t eq = at + name.size();
            if (!wordStart || eq + 1 >= tag.size() || tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\'')) continue;
            size_t end = tag.find(tag[eq + 1], eq + 2);
            if (end != std::string_view::npos) return std::string(tag.substr(eq + 2, end - eq - 2));
        }
        return {};
    };
    float w = 0, h = 0;
    std::string width = attribute("width"), height = attribute("height");
    // Plain numbers or pixels only; sizes in other units fall back to the viewBox.
    auto pixels = [](const std::string& text, float& out) {
        char* end = nullptr;
        out = std::strtof(text.c_str(), &end);
        return end != text.c_str() && (std::string_view(end).empty() || std::string_view(end) == "px") && out > 0;
    };
    if (pixels(width, w) && pixels(height, h)) return Vector2{w, h};
    std::istringstream box(attribute("viewBox"));
    float x = 0, y = 0;
    if (box >> x >> y >> w >> h && w > 0 && h > 0) return Vector2{w, h};
    return std::nullopt;
}

SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}
}  // namespace

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
    for (auto& [path, entry] : entries_)
        for (auto& [bucket, texture] : entry.textures) SDL_DestroyTexture(texture);
    entries_.clear();
}

int SpriteCache::Bucket(float pixels) {
    int b = kMinBucket;
    while (b < kMaxBucket && b < pixels) b *= 2;
    return b;
}

SpriteCache::Entry& SpriteCache::Load(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    Entry& entry = entries_[path];
    auto file = Resources::Locate(path, {".svg", ".png"});
    if (!file) {
        Debug::LogWarning("sprites: no sprite '" + path + "'");
        return entry;
    }
    entry.svg = file->extension() == ".svg";
    if (entry.svg) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        entry.bytes = buffer.str();
        if (auto size = SvgDocumentSize(entry.bytes)) {
            entry.size = *size;
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
            if (SDL_Surface* natural = IMG_LoadSVG_RW(rw)) {
                entry.size = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
                SDL_FreeSurface(natural);
            }
            SDL_RWclose(rw);
        }
        entry.ok = entry.size.x > 0 && entry.size.y > 0;
    } else {
        SDL_Texture* texture = ToTexture(renderer_, IMG_Load(file->string().c_str()));
        if (texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            entry.size = {static_cast<float>(w), static_cast<float>(h)};
            entry.textures[0] = texture;
            entry.ok = true;
        }
    }
    if (!entry.ok) Debug::LogWarning("sprites: cannot decode " + file->string() + ": " + IMG_GetError());
    return entry;
}

SDL_Texture* SpriteCache::Rasterise(Entry& entry, int bucket, const std::string& path) {
    if (auto it = entry.textures.find(bucket); it != entry.textures.end()) return it->second;
    float k = bucket / std::max(entry.size.x, entry.size.y);
    int w = std::max(1, static_cast<int>(std::ceil(entry.size.x * k)));
    int h = std::max(1, static_cast<int>(std::ceil(entry.size.y * k)));
    SDL_RWops* rw = SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    SDL_Texture* texture = ToTexture(renderer_, surface);
    if (!texture) {
        Debug::LogWarning("sprites: cannot rasterise '" + path + "' at " + std::to_string(bucket) + ": " + SDL_GetError());
        entry.ok = false;
        return nullptr;
    }
    entry.textures[bucket] = texture;
    return texture;
}

std::optional<SpriteCache::Sprite> SpriteCache::Get(const std::string& path, float pixels) {
    Entry& entry = Load(path);
    if (!entry.ok) return std::nullopt;
    SDL_Texture* texture = entry.svg ? Rasterise(entry, Bucket(pixels), path) : entry.textures.begin()->second;
    if (!texture) return std::nullopt;
    return Sprite{texture, entry.size};
}

std::optional<Vector2> SpriteCache::Size(const std::string& path) {
    Entry& entry = Load(path);
    if (!entry.ok) return std::nullopt;
    return entry.size;
}

}  // namespace engine
