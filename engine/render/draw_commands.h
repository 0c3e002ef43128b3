// One frame as the SDL calls that draw it: rectangle fills, texture copies and triangle lists, each
// with its clip and the pixels it can touch. The renderer builds this list every frame, compares it
// with the last one and calls SDL only for what changed (`Damage`); an equal list costs no draw at all.
// Rectangles are in whole output pixels, so a copy at a texture's own size is a plain blit.
#pragma once

#include <SDL2/SDL_render.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/render/pixel_rect.h"
#include "engine/render/soft_pixels.h"

namespace engine {

struct DrawCommand {
    enum class Kind : unsigned char { Fill, Copy, Triangles };
    Kind kind = Kind::Fill;
    SDL_Texture* texture = nullptr;  // Copy; Triangles when textured
    pixman_image_t* pixels = nullptr;  // the texture's pixels, when a software copy can use them
    bool tinted = false;               // `pixels` carry `color` already
    SDL_Color color{255, 255, 255, 255};  // Fill and Copy (Triangles colour per vertex)
    PixelRect clip;
    PixelRect dst, src;  // Fill: dst; Copy: texture pixels src onto output pixels dst
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Triangles
    PixelRect bounds;  // the output pixels it may change, inside the clip

    // A copy whose source and target sizes differ: SDL resamples it, and a clipped resample may land
    // a pixel off the unclipped one, so such a copy is never cut by a partial redraw.
    bool Resamples() const { return kind == Kind::Copy && (src.w != dst.w || src.h != dst.h); }
};

class CommandList {
public:
    void Clear();
    void Fill(PixelRect dst, SDL_Color color, PixelRect clip);
    void Copy(Picture picture, PixelRect src, PixelRect dst, SDL_Color color, PixelRect clip);
    // Any triangle list (indices into `vertices`); positions in output pixels.
    void Triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                   PixelRect clip);

    void Append(const CommandList& other);
    // The same commands moved by (dx, dy) pixels.
    CommandList Moved(int dx, int dy) const;

    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    // The pixels all commands may change.
    PixelRect Bounds() const;
    // Whether command `i` here draws exactly what command `j` of `other` draws.
    bool Same(size_t i, const CommandList& other, size_t j) const;
    // Appends bytes that are equal for two lists exactly when they draw the same once moved by
    // (dx, dy) pixels.
    void AppendSignature(std::string& out, int dx = 0, int dy = 0) const;
    // Issues command `i` with its clip narrowed to `within`; false when SDL refused it. With a
    // `target` (the pixels SDL's software renderer draws into) fills and plain copies are drawn there
    // directly, after SDL has drawn what it was given before.
    bool Draw(SDL_Renderer* sdl, size_t i, PixelRect within, pixman_image_t* target = nullptr) const;
    // Issues command `i` writing its pixels as they are, alpha included, without blending.
    bool DrawUnblended(SDL_Renderer* sdl, size_t i) const;

private:
    bool Issue(SDL_Renderer* sdl, size_t i, PixelRect within, bool blend, pixman_image_t* target) const;

    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// The output areas whose pixels differ between a frame drawn from `before` and one drawn from
// `after`: at most `maxRects` rects, none cutting through a resampling copy, or one rect covering
// `output` when that is simpler. Empty when the frames are the same.
std::vector<PixelRect> Damage(const CommandList& before, const CommandList& after, PixelRect output,
                              size_t maxRects);

// Pixel edges of a span from `lo` to `hi`: the pixels whose centres it covers, as a triangle fill
// would colour them.
int SnapEdge(float v);

}  // namespace engine
