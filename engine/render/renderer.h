// Draws the UI of every loaded scene into an SDL renderer: each root canvas is fitted into the output
// (letter-boxed, black bars), then the draw list is drawn back to front. Images are textured meshes
// through SDL_RenderGeometry (so rotation, scale, fills, 9-patches and vertex gradients all take the
// same path), labels are laid out and drawn from cached white textures tinted per vertex, and
// RectMask2D clips with the renderer's clip rect.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/font_library.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_texture_cache.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/draw_list.h"

struct SDL_Renderer;

namespace engine {

struct Mesh;

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output and draws the loaded scenes.
    void DrawFrame();

    FontLibrary& fonts() { return fonts_; }
    SpriteCache& sprites() { return sprites_; }
    // Forgets fonts, sprites and laid-out text (after the asset folder changed).
    void ClearCaches();

private:
    struct CachedLayout {
        TextLayoutInput input;
        TextLayout layout;
        uint64_t lastUsed = 0;
    };
    bool ApplyClip(const DrawItem& item, const CanvasScaler& scaler);
    void DrawImage(const DrawItem& item, const CanvasScaler& scaler);
    void DrawText(const DrawItem& item, const CanvasScaler& scaler);
    const TextLayout& LayoutFor(const Text& text, const TextLayoutInput& input);
    void Submit(const Mesh& mesh, SDL_Texture* texture, const Matrix2D& toWorld, const CanvasScaler& scaler,
                Color color, const VertexGradient* gradient, Rect gradientRect);
    void EvictUnused();

    SDL_Renderer* sdl_;
    FontLibrary fonts_;
    SpriteCache sprites_;
    TextTextureCache textTextures_;
    std::unordered_map<uint64_t, CachedLayout> layouts_;
    uint64_t frame_ = 0;
};

}  // namespace engine
