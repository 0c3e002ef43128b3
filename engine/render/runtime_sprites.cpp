/*
 * Holds RGBA pictures in one process-wide map under generated paths. AddEncoded decodes bytes into
 * tightly packed rows and passes them to Add, which checks the sizes, takes the pixels over and
 * returns the new path. Find hands out shared ownership, so pixels a caller already holds outlive
 * Release and a reset.
 */
#include "engine/render/runtime_sprites.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <map>

#include "engine/core/runtime.h"

namespace engine {

namespace {

constexpr std::string_view kPrefix = "runtime/";

std::map<std::string, std::shared_ptr<const RuntimeSprites::Pixels>, std::less<>>& Held() {
    static std::map<std::string, std::shared_ptr<const RuntimeSprites::Pixels>, std::less<>> held;
    // A static's initialiser runs once, so the hook is added on the first call only, however often
    // Held() is used.
    static const bool hooked = (Runtime::Get().AddResetHook([] { held.clear(); }), true);
    (void)hooked;
    return held;
}

// The reset hook leaves this counter alone, so a path from before a reset is not given to a later
// picture.
uint64_t nextId = 0;

}  // namespace

std::optional<std::string> RuntimeSprites::Add(Pixels pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > kMaxSide || pixels.height > kMaxSide ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
        return std::nullopt;
    std::string path = std::string(kPrefix) + std::to_string(++nextId);
    Held()[path] = std::make_shared<const Pixels>(std::move(pixels));
    return path;
}

std::optional<std::string> RuntimeSprites::AddEncoded(std::string_view bytes, int maxSide) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Only the two bitmap formats: an SVG or another text format is no picture here.
    bool bitmap = rw && (IMG_isPNG(rw) || IMG_isJPG(rw));
    // The format checks put the stream back where it was, so loading starts at the first byte. The
    // 0 leaves closing to the next line, which also covers refused bytes.
    SDL_Surface* decoded = bitmap ? IMG_Load_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!decoded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return std::nullopt;
    std::optional<std::string> path;
    // A `maxSide` above kMaxSide does not lift that limit: Add still refuses the picture and
    // `path` stays empty.
    if (rgba->w <= maxSide && rgba->h <= maxSide) {
        Pixels pixels{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
        SDL_LockSurface(rgba);
        // Copied row by row because a surface may pad its rows: at width 3 a row takes 12 bytes in
        // `pixels`, while the pitch may be larger.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(pixels.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        path = Add(std::move(pixels));
    }
    SDL_FreeSurface(rgba);
    return path;
}

void RuntimeSprites::Release(const std::string& path) { Held().erase(path); }

std::shared_ptr<const RuntimeSprites::Pixels> RuntimeSprites::Find(std::string_view path) {
    auto it = Held().find(path);
    return it == Held().end() ? nullptr : it->second;
}

bool RuntimeSprites::IsRuntimePath(std::string_view path) { return path.starts_with(kPrefix); }

size_t RuntimeSprites::count() { return Held().size(); }

}  // namespace engine
