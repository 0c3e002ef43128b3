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
#include "engine/render/runtime_sprites.h"

namespace engine {

namespace {
// Larger textures fail on many GPUs, and no sprite of a phone screen needs more.
constexpr int kMaxSide = 4096;
constexpr size_t kSizesPerSprite = 4;
// A size asked for this many frames running is rasterised; a pulse that lingers at its turns a
// frame or two does not make a new size each time.
constexpr uint64_t kSteadyFrames = 6;
// A sprite caught growing is rasterised this much bigger, so the next frames draw it scaled down.
constexpr float kGrowthRoom = 1.25f;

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

// The SVG at exactly `size` pixels. The rasteriser keeps the document's aspect, so a sprite shown
// at another aspect is rasterised to cover the size and then resampled to it, once.
SDL_Surface* RasteriseSvg(const std::string& svg, Vector2 documentSize, std::pair<int, int> size) {
    float k = std::max(size.first / documentSize.x, size.second / documentSize.y);
    int w = std::clamp(static_cast<int>(std::ceil(documentSize.x * k)), 1, kMaxSide);
    int h = std::clamp(static_cast<int>(std::ceil(documentSize.y * k)), 1, kMaxSide);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface || (surface->w == size.first && surface->h == size.second)) return surface;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, size.first, size.second, 32, surface->format->format);
    if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    SDL_FreeSurface(surface);
    return exact;
}

}  // namespace

Picture SpriteCache::ToPicture(SDL_Surface* surface) {
    // Software resamples smoothly only through a temporary surface per copy, which costs several
    // times the copy; resampled copies are the passing frames of an animation (a still sprite is
    // drawn at its own size), so there they are resampled nearest.
    Picture picture = MakePicture(renderer_, surface, software_, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (surface) SDL_FreeSurface(surface);
    return picture;
}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
    DropRetired();
    for (auto& [path, entry] : entries_)
        for (auto& [size, texture] : entry.textures) FreePicture(texture.picture);
    entries_.clear();
}

size_t SpriteCache::textureCount() const {
    size_t n = 0;
    for (const auto& [path, entry] : entries_) n += entry.textures.size();
    return n;
}

size_t SpriteCache::DropRetired() {
    for (Picture& picture : retired_) FreePicture(picture);
    size_t dropped = retired_.size();
    retired_.clear();
    return dropped;
}

std::vector<std::pair<int, int>> SpriteCache::Sizes(const std::string& path) const {
    std::vector<std::pair<int, int>> sizes;
    if (auto it = entries_.find(path); it != entries_.end())
        for (const auto& [size, texture] : it->second.textures) sizes.push_back(size);
    return sizes;
}

size_t SpriteCache::Evict(uint64_t frame, uint64_t maxAge) {
    size_t dropped = DropRetired();
    for (auto& [path, entry] : entries_)
        for (auto it = entry.textures.begin(); it != entry.textures.end();) {
            if (it->second.lastUsed + maxAge < frame) {
                FreePicture(it->second.picture);
                it = entry.textures.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
    // A PNG dropped here is read again from its file when it is next drawn.
    std::erase_if(entries_, [](const auto& e) { return e.second.ok && !e.second.svg && e.second.textures.empty(); });
    return dropped;
}

SpriteCache::Entry& SpriteCache::Load(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    Entry& entry = entries_[path];
    if (RuntimeSprites::IsRuntimePath(path)) {
        LoadRuntime(entry, path);
        return entry;
    }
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
        KeepBitmap(entry, IMG_Load(file->string().c_str()));
    }
    if (!entry.ok) Debug::LogWarning("sprites: cannot decode " + file->string() + ": " + IMG_GetError());
    return entry;
}

void SpriteCache::LoadRuntime(Entry& entry, const std::string& path) {
    std::shared_ptr<const RuntimeSprites::Pixels> pixels = RuntimeSprites::Find(path);
    if (!pixels) {
        Debug::LogWarning("sprites: no picture '" + path + "'");
        return;
    }
    // The surface only borrows the pixels; the texture made from it copies them.
    KeepBitmap(entry, SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels->rgba.data()), pixels->width,
                                                         pixels->height, 32, pixels->width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!entry.ok) Debug::LogWarning("sprites: cannot make a texture of the picture '" + path + "': " + SDL_GetError());
}

void SpriteCache::KeepBitmap(Entry& entry, SDL_Surface* surface) {
    Picture picture = ToPicture(surface);
    if (!picture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(picture.texture, nullptr, nullptr, &w, &h);
    entry.size = {static_cast<float>(w), static_cast<float>(h)};
    entry.textures[{w, h}] = {picture, 0};
    entry.ok = true;
}

SpriteCache::Texture* SpriteCache::Rasterise(Entry& entry, PixelSize size, const std::string& path, uint64_t frame) {
    size = {std::clamp(size.first, 1, kMaxSide), std::clamp(size.second, 1, kMaxSide)};
    if (auto it = entry.textures.find(size); it != entry.textures.end()) return &it->second;
    Picture picture = ToPicture(RasteriseSvg(entry.bytes, entry.size, size));
    if (!picture) {
        Debug::LogWarning("sprites: cannot rasterise '" + path + "' at " + std::to_string(size.first) + " x " +
                          std::to_string(size.second) + ": " + SDL_GetError());
        entry.ok = false;
        return nullptr;
    }
    auto oldest = std::min_element(entry.textures.begin(), entry.textures.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    // A size drawn in this frame stays: the frame's commands still point at it.
    if (entry.textures.size() >= kSizesPerSprite && oldest->second.lastUsed < frame) {
        retired_.push_back(oldest->second.picture);
        entry.textures.erase(oldest);
    }
    // Keyed by the size asked for: the rasteriser may round a side up by a pixel.
    return &(entry.textures[size] = {picture, frame});
}

bool SpriteCache::Steady(Entry& entry, PixelSize size, uint64_t frame) {
    std::erase_if(entry.runs, [frame](const Entry::Run& r) { return r.last + 1 < frame; });
    auto run = std::find_if(entry.runs.begin(), entry.runs.end(), [&](const Entry::Run& r) { return r.size == size; });
    if (run == entry.runs.end()) {
        entry.runs.push_back({size, frame, frame});
        return false;
    }
    run->last = frame;
    return frame - run->first + 1 >= kSteadyFrames;
}

// The cached size closest to `size`, preferring one at least as big (scaling down keeps it sharp).
std::pair<const SpriteCache::PixelSize, SpriteCache::Texture>* SpriteCache::Nearest(Entry& entry, PixelSize size) {
    std::pair<const PixelSize, Texture>* best = nullptr;
    double bestScore = 0;
    for (auto& candidate : entry.textures) {
        const PixelSize& have = candidate.first;
        double ratio = static_cast<double>(have.first) * have.second / (static_cast<double>(size.first) * size.second);
        double score = ratio >= 1 ? ratio : 4 / ratio;
        if (!best || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    return best;
}

std::optional<SpriteCache::Sprite> SpriteCache::Get(const std::string& path, int width, int height, uint64_t frame) {
    Entry& entry = Load(path);
    if (!entry.ok) return std::nullopt;
    Texture* texture = nullptr;
    if (!entry.svg) {
        texture = &entry.textures.begin()->second;
    } else {
        PixelSize size{std::max(width, 1), std::max(height, 1)};
        bool steady = Steady(entry, size, frame);
        if (auto it = entry.textures.find(size); it != entry.textures.end()) {
            texture = &it->second;
        } else if (entry.textures.empty() || steady) {
            texture = Rasterise(entry, size, path, frame);
        } else {
            auto* nearest = Nearest(entry, size);
            texture = &nearest->second;
            if (nearest->first.first < size.first || nearest->first.second < size.second) {
                PixelSize roomy{static_cast<int>(std::ceil(size.first * kGrowthRoom)),
                                static_cast<int>(std::ceil(size.second * kGrowthRoom))};
                texture = Rasterise(entry, roomy, path, frame);
            }
        }
    }
    if (!texture) return std::nullopt;
    texture->lastUsed = frame;
    int w = 0, h = 0;
    SDL_QueryTexture(texture->picture.texture, nullptr, nullptr, &w, &h);
    return Sprite{texture->picture, entry.size, w, h};
}

std::optional<Vector2> SpriteCache::Size(const std::string& path) {
    Entry& entry = Load(path);
    if (!entry.ok) return std::nullopt;
    return entry.size;
}

}  // namespace engine
