// The output the UI is drawn to: an SDL window (portrait, resizable; the canvas keeps its aspect with
// black bars), or, headless, a software renderer over a surface that can be saved as a PNG and read
// back pixel by pixel. Both draw with the same Renderer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Display {
public:
    struct Options {
        bool headless = false;
        int width = 450;
        int height = 800;
        std::string title = "Puzzle Trio";
    };
    // nullptr, with the reason in `error`, when no output can be made.
    static std::unique_ptr<Display> Open(const Options& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Draws the loaded scenes into the back buffer (or the headless surface).
    void Render();
    // Shows the rendered frame in the window; nothing headless.
    void Present();
    // PNG of the last rendered frame; false (logged) on failure.
    bool Screenshot(const std::filesystem::path& path);
    // The colour of the last rendered frame at a point of the canvas (of `referenceResolution`).
    Color ReadPixel(Vector2 canvasPos, Vector2 referenceResolution = {720, 1280});

    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    Renderer& renderer() { return *renderer_; }
    // Output pixels (the drawable size of the window).
    Vector2 outputSize() const;
    // Maps a mouse position in window coordinates to canvas units (window points may differ from
    // drawable pixels on high-density screens).
    Vector2 WindowToCanvas(Vector2 windowPoint, Vector2 referenceResolution = {720, 1280}) const;

private:
    Display() = default;
    SDL_Surface* ReadBack();  // the last frame as an ARGB surface (caller frees)

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
