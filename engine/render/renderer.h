// Draws the UI of every loaded scene into an SDL renderer: each root canvas is fitted into the output
// (letter-boxed, black bars), then the draw list is drawn back to front.
//
// A frame is first built as a list of SDL calls (draw_commands.h) and compared with the last frame's:
// an equal frame calls SDL not at all, and on an output that keeps its pixels (software) only the
// changed areas are drawn again. Upright quads are copies or fills at whole pixels, with SVG sprites
// rasterised at the size they are shown; rotated quads, vertex gradients, radial fills and any other
// triangle list take SDL_RenderGeometry. In software, what stays the same from frame to frame is
// baked into pictures (tints, 9-slices, triangle lists), and fills and plain copies are composited
// with pixman's SIMD paths rather than SDL's per-pixel ones. Labels
// are laid out and drawn from cached white textures tinted per copy, and RectMask2D clips with the
// renderer's clip rect. Geometry graphics (the 3D view) hand over untextured coloured triangles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/baked_textures.h"
#include "engine/render/draw_commands.h"
#include "engine/render/font_library.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_texture_cache.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/draw_list.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct Mesh;
class GeometryGraphic;

class Renderer {
public:
    // With `softwareSurface` (the pixels a software SDL renderer draws into) the output keeps its
    // pixels from one frame to the next, so a frame draws only what changed; fills and copies are
    // composited there directly, and steady items are baked into pictures. Without it (a GPU) a
    // changed frame is drawn whole, all through SDL.
    explicit Renderer(SDL_Renderer* sdl, std::function<SDL_Surface*()> softwareSurface = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the loaded scenes where they differ from the frame drawn last; false when nothing did
    // (then no SDL draw call was made).
    bool DrawFrame();
    // The next frame is drawn whole: the window was exposed, resized or restored.
    void Invalidate() { whole_ = true; }
    // The output areas the last DrawFrame drew (the whole output for a whole frame).
    const std::vector<PixelRect>& damage() const { return damage_; }
    // SDL draw calls made by the last DrawFrame.
    size_t drawCalls() const { return drawCalls_; }

    const BakedTextures& baked() const { return bakes_; }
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
    struct Target;  // where one draw item lands: the canvas mapping and the clip
    void Build(CommandList& out, Vector2 output);
    void BuildImage(const DrawItem& item, const Target& target, CommandList& out);
    void BuildText(const DrawItem& item, const Target& target, CommandList& out);
    void BuildGeometry(GeometryGraphic& graphic, const Target& target, CommandList& out);
    const TextLayout& LayoutFor(const Text& text, const TextLayoutInput& input);
    // A picture (or, with none, a plain colour) over an upright pixel rect. `bake` lets a steady tint
    // take a baked picture.
    void AddCopy(Picture picture, PixelRect src, PixelRect dst, Color color, const Target& target, CommandList& out,
                 bool bake = true);
    void AddMesh(const Mesh& mesh, SDL_Texture* texture, const Matrix2D& toWorld, const Target& target, Color color,
                 const VertexGradient* gradient, Rect gradientRect, CommandList& out);
    // The commands of one image, as one baked texture once they hold still.
    void AddComposite(const CommandList& part, const Target& target, CommandList& out);
    // After textures were freed: drops the baked pictures and draws the next frame whole.
    void Forget();
    void EvictUnused();

    SDL_Renderer* sdl_;
    std::function<SDL_Surface*()> softwareSurface_;
    bool software_;
    FontLibrary fonts_;
    SpriteCache sprites_;
    TextTextureCache textTextures_;
    BakedTextures bakes_;
    std::unordered_map<uint64_t, CachedLayout> layouts_;
    CommandList frames_[2];  // the frame being built and the one on screen
    CommandList part_;       // one image's commands, before they join the frame
    CommandList clear_;      // the black under a redrawn area
    int shown_ = 1;
    bool whole_ = true;
    PixelRect output_;
    std::vector<PixelRect> damage_;
    size_t drawCalls_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
