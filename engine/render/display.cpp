/*
 * Opens the drawing target, passes frames to the Renderer and shows or reads back the result. Open
 * picks one of three setups: a surface without a window, a GPU renderer, or SDL's software
 * renderer on the window's framebuffer. Render adds the areas the Renderer drew to a list, and
 * Present shows and clears that list, so several Renders may precede one Present. An event watch
 * runs beside this and marks the frame stale when the window changes. Screenshot and ReadPixel
 * take their pixels from the same target.
 */
#include "engine/render/display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/log.h"

namespace engine {

bool Display::HasGpuRenderNode() {
    std::error_code error;
    // With the error_code overload a missing directory gives an empty range instead of an
    // exception, so such a machine simply reports no render node.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

std::unique_ptr<Display> Display::Open(const Options& options, std::string& error) {
    std::unique_ptr<Display> d(new Display());
    // Both hints come before any renderer or texture exists, because SDL reads them at creation.
    // With vsync off, Present does not wait for the display.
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
        // An explicit Gpu choice skips the probe. If creating the accelerated renderer then fails,
        // software_ turns true and the block after it makes a software renderer on the same
        // window.
        d->software_ = options.renderer == RendererKind::Software ||
                       (options.renderer == RendererKind::Auto && !HasGpuRenderNode());
        if (d->window_ && !d->software_) {
            d->sdl_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED);
            if (!d->sdl_) {
                Debug::LogWarning(std::string("display: no accelerated renderer (") + SDL_GetError() +
                                  "), drawing in software");
                d->software_ = true;
            }
        }
        if (d->window_ && d->software_) {
            // Without this SDL uploads the software frame through OpenGL, which loads the GPU
            // emulation the software renderer is there to avoid.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            d->sdl_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!d->sdl_) {
        error = std::string("cannot create the renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Software targets keep their pixels between frames; a GPU back buffer does not.
    std::function<SDL_Surface*()> surface;
    // The window variant asks for the surface on each call, because SDL replaces a window's
    // surface when the window is resized. In GPU mode the function stays empty, so the Renderer
    // gets no surface to draw into.
    if (d->surface_) surface = [s = d->surface_] { return s; };
    else if (d->software_) surface = [w = d->window_] { return SDL_GetWindowSurface(w); };
    d->renderer_ = std::make_unique<Renderer>(d->sdl_, std::move(surface));
    if (d->window_) SDL_AddEventWatch(&Display::WatchWindow, d.get());
    return d;
}

Display::~Display() {
    // The watch goes first because its callback uses renderer_ and window_. The Renderer goes
    // before the SDL renderer it draws with, and that before the surface or window beneath it.
    if (window_) SDL_DelEventWatch(&Display::WatchWindow, this);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int Display::WatchWindow(void* display, SDL_Event* event) {
    auto* self = static_cast<Display*>(display);
    // A watch receives the events of the whole program, so those of other windows are filtered out
    // by ID.
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(self->window_)) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: self->renderer_->Invalidate(); break;
        default: break;
    }
    return 0;
}

void Display::Render() {
    if (!renderer_->DrawFrame()) return;
    const auto& drawn = renderer_->damage();
    // Appended rather than assigned, so areas from an earlier Render that was not yet presented
    // are still shown.
    unshown_.insert(unshown_.end(), drawn.begin(), drawn.end());
}

void Display::Present() {
    if (unshown_.empty()) return;
    if (window_ && software_) {
        std::vector<SDL_Rect> rects;
        rects.reserve(unshown_.size());
        for (const PixelRect& r : unshown_) rects.push_back({r.x, r.y, r.w, r.h});
        // The software renderer draws straight into the window surface; showing it is an upload of
        // the changed rects.
        SDL_RenderFlush(sdl_);
        // The flush has to come first: SDL batches draw calls, and the upload would otherwise miss
        // those still queued.
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    } else if (window_) {
        SDL_RenderPresent(sdl_);
    }
    unshown_.clear();
    ++framesShown_;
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
        // Scales window points to drawable pixels: in a 450x800 window with a 900x1600 output,
        // (100, 200) becomes (200, 400). A window size of zero skips the division.
        if (w > 0 && h > 0) windowPoint = {windowPoint.x * output.x / w, windowPoint.y * output.y / h};
    }
    return CanvasScaler::Fit(output, referenceResolution).WindowToCanvas(windowPoint);
}

SDL_Surface* Display::ReadBack() {
    // Converting makes a new surface even when the format already matches, so the caller can free
    // the result without touching the headless target.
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
    // Flooring sends -0.5 to -1, which the range check rejects; plain truncation would turn it
    // into pixel 0.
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
    // ARGB8888 keeps alpha in the top byte, so 0x80FF0000 gives red 255, green 0, blue 0 and alpha
    // 128.
    return Color::FromBytes((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, (pixel >> 24) & 0xFF);
}

}  // namespace engine
