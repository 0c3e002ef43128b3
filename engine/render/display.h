// The output the UI is drawn to: an SDL window (portrait, resizable; the canvas keeps its aspect with
// black bars), or, headless, a software renderer over a surface that can be saved as a PNG and read
// back pixel by pixel. Both draw with the same Renderer.
//
// A window draws through the GPU or through SDL's software renderer on the window's shared-memory
// framebuffer. On a machine without a GPU the "accelerated" renderer is a CPU emulation of one, far
// bigger and slower than drawing in software, so `Auto` takes software unless a GPU render node
// exists. A frame that did not change is not shown again; a software window shows only the changed
// areas.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

enum class RendererKind { Auto, Gpu, Software };

class Display {
public:
    struct Options {
        bool headless = false;
        int width = 450;
        int height = 800;
        std::string title = "Puzzle Trio";
        RendererKind renderer = RendererKind::Auto;  // windows only; headless is always software
    };
    // nullptr, with the reason in `error`, when no output can be made.
    static std::unique_ptr<Display> Open(const Options& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Draws the loaded scenes into the back buffer (or the headless surface) where they changed.
    void Render();
    // Shows what Render drew since the last Present in the window (nothing when it drew nothing);
    // headless it only counts the frame.
    void Present();
    // Frames Present has shown (counted headless too).
    long framesShown() const { return framesShown_; }
    // PNG of the last rendered frame; false (logged) on failure.
    bool Screenshot(const std::filesystem::path& path);
    // The colour of the last rendered frame at a point of the canvas (of `referenceResolution`).
    Color ReadPixel(Vector2 canvasPos, Vector2 referenceResolution = {720, 1280});

    bool headless() const { return window_ == nullptr; }
    bool software() const { return software_; }
    SDL_Window* window() const { return window_; }
    Renderer& renderer() { return *renderer_; }
    // Output pixels (the drawable size of the window).
    Vector2 outputSize() const;
    // Maps a mouse position in window coordinates to canvas units (window points may differ from
    // drawable pixels on high-density screens).
    Vector2 WindowToCanvas(Vector2 windowPoint, Vector2 referenceResolution = {720, 1280}) const;

    // Whether this machine has a GPU that SDL can render with (a DRM render node).
    static bool HasGpuRenderNode();

private:
    Display() = default;
    SDL_Surface* ReadBack();  // the last frame as an ARGB surface (caller frees)
    // Window events that lose or reshape the shown pixels make the next frame whole.
    static int WatchWindow(void* display, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* sdl_ = nullptr;
    bool software_ = true;
    std::unique_ptr<Renderer> renderer_;
    std::vector<PixelRect> unshown_;  // drawn since the last Present
    long framesShown_ = 0;
};

}  // namespace engine
