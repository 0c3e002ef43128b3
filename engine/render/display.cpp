#include "engine/render/display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Display> Display::Open(const Options& options, std::string& error) {
    std::unique_ptr<Display> d(new Display());
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.headless) {
        d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d->surface_) d->sdl_ = SDL_CreateSoftwareRenderer(d->surface_);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start video: ") + SDL_GetError();
            return nullptr;
        }
        d->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (d->window_) {
            d->sdl_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED);
            if (!d->sdl_) {
                Debug::LogWarning(std::string("display: no accelerated renderer (") + SDL_GetError() +
                                  "), drawing in software");
                d->sdl_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
    }
    if (!d->sdl_) {
        error = std::string("cannot create the renderer: ") + SDL_GetError();
        return nullptr;
    }
    d->renderer_ = std::make_unique<Renderer>(d->sdl_);
    return d;
}

Display::~Display() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Display::Render() { renderer_->DrawFrame(); }

void Display::Present() {
    if (window_) SDL_RenderPresent(sdl_);
}

Vector2 Display::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Display::WindowToCanvas(Vector2 windowPoint, Vector2 referenceResolution) const {
    Vector2 output = outputSize();
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) windowPoint = {windowPoint.x * output.x / w, windowPoint.y * output.y / h};
    }
    return CanvasScaler::Fit(output, referenceResolution).WindowToCanvas(windowPoint);
}

SDL_Surface* Display::ReadBack() {
    if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    Vector2 size = outputSize();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool Display::Screenshot(const std::filesystem::path& path) {
    SDL_Surface* frame = ReadBack();
    bool ok = frame && IMG_SavePNG(frame, path.string().c_str()) == 0;
    if (!ok) Debug::LogError("display: cannot write screenshot " + path.string() + ": " + SDL_GetError());
    if (frame) SDL_FreeSurface(frame);
    return ok;
}

Color Display::ReadPixel(Vector2 canvasPos, Vector2 referenceResolution) {
    Vector2 p = CanvasScaler::Fit(outputSize(), referenceResolution).CanvasToWindow(canvasPos);
    SDL_Rect at{Mathf::FloorToInt(p.x), Mathf::FloorToInt(p.y), 1, 1};
    Vector2 size = outputSize();
    if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) return Color::clear();
    Uint32 pixel = 0;
    if (surface_) {
        pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + at.y * surface_->pitch +
                                                 at.x * 4);
    } else if (SDL_RenderReadPixels(sdl_, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
        return Color::clear();
    }
    return Color::FromBytes((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, (pixel >> 24) & 0xFF);
}

}  // namespace engine
