/*
 * Records a frame as a list of commands, works out which pixels differ between two such lists, and
 * issues single commands to SDL or straight into a pixel buffer. Fill, Copy and Triangles drop
 * what cannot be seen and store the bounds each command may touch. Damage matches two lists with
 * Same, collects the bounds of the commands that differ and merges them into a few rects. Draw
 * then replays a command cut to one of those rects. Triangle data sits in two arrays shared by the
 * list, and each command holds its offsets and counts into them.
 */
#include "engine/render/draw_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Past this many changed commands the rects are not worth sorting out: the frame is drawn whole.
constexpr size_t kMostChangesTracked = 64;
// A partial redraw covering more than this share of the output costs about what a whole one does.
constexpr double kWholeFrameShare = 0.6;

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_FRect ToSdlF(const PixelRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Merges overlapping rects, then the pairs whose union grows least until at most `maxRects` remain.
void Coalesce(std::vector<PixelRect>& rects, size_t maxRects) {
    // The search starts over after each merge, because the larger rect may now overlap one that
    // was already passed.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (rects[i].Overlaps(rects[j])) {
                    rects[i] = rects[i].Union(rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
    // A limit of 0 counts as 1, so at least two rects exist here and the starting pair 0 and 1 is
    // valid.
    while (rects.size() > std::max<size_t>(maxRects, 1)) {
        size_t bestI = 0, bestJ = 1;
        long bestGrowth = LONG_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Growth is the area that would be redrawn needlessly. Two 10x10 rects with a gap
                // of 10 between them side by side have a 30x10 union, so 300 - 100 - 100 = 100
                // pixels are wasted.
                long growth = rects[i].Union(rects[j]).area() - rects[i].area() - rects[j].area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        rects[bestI] = rects[bestI].Union(rects[bestJ]);
        rects.erase(rects.begin() + static_cast<long>(bestJ));
        // The new union may overlap other rects. With the current size as the limit, the nested
        // call runs just the overlap pass and does not reach this loop.
        Coalesce(rects, rects.size());
    }
}

// Grows each rect over the resampling copies it would cut, until none is cut.
void TakeInResamplingCopies(std::vector<PixelRect>& rects, const CommandList& after, size_t maxRects) {
    // Growing over one copy can cut into another, and merging can do the same, so the scan repeats
    // until a pass changes nothing. It ends because the rects only get larger, and only to take in
    // bounds from a fixed list.
    for (bool grown = true; grown;) {
        grown = false;
        for (PixelRect& r : rects)
            for (const DrawCommand& c : after.commands())
                if (c.Resamples() && c.bounds.Overlaps(r) && !r.Contains(c.bounds)) {
                    r = r.Union(c.bounds);
                    grown = true;
                }
        if (grown) Coalesce(rects, maxRects);
    }
}

}  // namespace

// Pixel i has its centre at i + 0.5, so the first centre at or past v belongs to pixel ceil(v -
// 0.5). An edge at 10.5 gives 10 and one at 10.6 gives 11. Used for both ends of a span, with the
// end exclusive, it lets two spans that share an edge meet without a gap or an overlap.
int SnapEdge(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

void CommandList::Clear() {
    // Clearing a vector keeps its capacity, so refilling the list for the next frame need not
    // allocate again.
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void CommandList::Fill(PixelRect dst, SDL_Color color, PixelRect clip) {
    PixelRect bounds = dst.Intersect(clip);
    if (bounds.empty() || color.a == 0) return;
    // dst is stored uncut beside the clipped bounds. For a Copy this matters more: trimming dst
    // without src would change the scale of the picture.
    commands_.push_back({.kind = DrawCommand::Kind::Fill, .color = color, .clip = clip, .dst = dst, .bounds = bounds});
}

void CommandList::Copy(Picture picture, PixelRect src, PixelRect dst, SDL_Color color, PixelRect clip) {
    PixelRect bounds = dst.Intersect(clip);
    if (!picture || bounds.empty() || src.empty() || color.a == 0) return;
    commands_.push_back({.kind = DrawCommand::Kind::Copy, .texture = picture.texture, .pixels = picture.pixels,
                         .tinted = picture.tinted, .color = color, .clip = clip, .dst = dst, .src = src, .bounds = bounds});
}

void CommandList::Triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                            PixelRect clip) {
    if (vertices.empty() || indices.size() < 3) return;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    // One pixel of margin: edge pixels are decided by their centres, never further out.
    PixelRect reach{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    reach.w = static_cast<int>(std::ceil(x1)) + 1 - reach.x;
    reach.h = static_cast<int>(std::ceil(y1)) + 1 - reach.y;
    PixelRect bounds = reach.Intersect(clip);
    if (bounds.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.texture = texture;
    c.clip = clip;
    c.bounds = bounds;
    // The indices are stored as given, relative to this command's first vertex. That is why Append
    // can shift the offsets alone and Same can compare indices across lists.
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = static_cast<int>(vertices.size());
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = static_cast<int>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    commands_.push_back(c);
}

bool CommandList::Same(size_t i, const CommandList& other, size_t j) const {
    const DrawCommand& a = commands_[i];
    const DrawCommand& b = other.commands_[j];
    // Textures and pixels are compared by pointer, not by content, so a picture repainted in place
    // still compares equal here.
    if (a.kind != b.kind || a.texture != b.texture || a.pixels != b.pixels || a.tinted != b.tinted ||
        !(a.clip == b.clip) || !(a.bounds == b.bounds))
        return false;
    switch (a.kind) {
        case DrawCommand::Kind::Fill: return a.dst == b.dst && SameColor(a.color, b.color);
        case DrawCommand::Kind::Copy: return a.dst == b.dst && a.src == b.src && SameColor(a.color, b.color);
        case DrawCommand::Kind::Triangles:
            if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
            // Floats are compared exactly: a vertex that moved by a fraction of a pixel counts as
            // a change.
            for (int k = 0; k < a.vertexCount; ++k)
                if (!SameVertex(vertices_[a.firstVertex + k], other.vertices_[b.firstVertex + k])) return false;
            return std::memcmp(&indices_[a.firstIndex], &other.indices_[b.firstIndex],
                               sizeof(int) * static_cast<size_t>(a.indexCount)) == 0;
    }
    return false;
}

void CommandList::Append(const CommandList& other) {
    int vertexBase = static_cast<int>(vertices_.size()), indexBase = static_cast<int>(indices_.size());
    for (DrawCommand c : other.commands_) {
        c.firstVertex += vertexBase;
        c.firstIndex += indexBase;
        commands_.push_back(c);
    }
    // The offsets above were taken from the array sizes before this insertion, so they point at
    // where the other list's data lands.
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    indices_.insert(indices_.end(), other.indices_.begin(), other.indices_.end());
}

CommandList CommandList::Moved(int dx, int dy) const {
    CommandList out = *this;
    auto move = [&](PixelRect& r) {
        r.x += dx;
        r.y += dy;
    };
    // src stays put, since it is measured in texture pixels and not in output pixels.
    for (DrawCommand& c : out.commands_) {
        move(c.clip);
        move(c.dst);
        move(c.bounds);
    }
    for (SDL_Vertex& v : out.vertices_) {
        v.position.x += static_cast<float>(dx);
        v.position.y += static_cast<float>(dy);
    }
    return out;
}

PixelRect CommandList::Bounds() const {
    PixelRect all;
    for (const DrawCommand& c : commands_) all = all.Union(c.bounds);
    return all;
}

void CommandList::AppendSignature(std::string& out, int dx, int dy) const {
    // Values are written one by one because copying whole structs would include padding bytes,
    // which can differ between equal commands. The offsets into the shared arrays are left out, as
    // they depend on what else the list holds; the counts go in before the data they describe.
    // Pointers are part of the bytes, so a signature means something only while those pictures
    // exist.
    auto put = [&](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    auto putRect = [&](const PixelRect& r) {
        put(r.x + dx);
        put(r.y + dy);
        put(r.w);
        put(r.h);
    };
    for (const DrawCommand& c : commands_) {
        put(c.kind);
        put(c.texture);
        put(c.pixels);
        put(c.tinted);
        put(c.color.r);
        put(c.color.g);
        put(c.color.b);
        put(c.color.a);
        putRect(c.clip);
        putRect(c.dst);
        put(c.src.x);
        put(c.src.y);
        put(c.src.w);
        put(c.src.h);
        put(c.vertexCount);
        put(c.indexCount);
        for (int k = 0; k < c.vertexCount; ++k) {
            const SDL_Vertex& v = vertices_[c.firstVertex + k];
            put(v.position.x + static_cast<float>(dx));
            put(v.position.y + static_cast<float>(dy));
            put(v.color.r);
            put(v.color.g);
            put(v.color.b);
            put(v.color.a);
            put(v.tex_coord.x);
            put(v.tex_coord.y);
        }
        for (int k = 0; k < c.indexCount; ++k) put(indices_[c.firstIndex + k]);
    }
}

bool CommandList::Draw(SDL_Renderer* sdl, size_t i, PixelRect within, pixman_image_t* target) const {
    return Issue(sdl, i, within, true, target);
}

bool CommandList::DrawUnblended(SDL_Renderer* sdl, size_t i) const {
    return Issue(sdl, i, commands_[i].clip, false, nullptr);
}

bool CommandList::Issue(SDL_Renderer* sdl, size_t i, PixelRect within, bool blend, pixman_image_t* target) const {
    const DrawCommand& c = commands_[i];
    PixelRect area = c.clip.Intersect(within);
    // Nothing to draw counts as success, so false is left for calls SDL refused.
    if (area.empty()) return true;
    bool white = c.color.r == 255 && c.color.g == 255 && c.color.b == 255;
    // The direct blit takes an alpha but no colour, so a coloured copy qualifies only when its
    // pixels were tinted beforehand. Copies that change size stay with SDL.
    bool direct = target && blend &&
                  (c.kind == DrawCommand::Kind::Fill ||
                   (c.kind == DrawCommand::Kind::Copy && c.pixels && (white || c.tinted) && !c.Resamples()));
    if (direct) {
        // Earlier commands may still sit in SDL's queue; drawn later, they would cover what is
        // written here directly.
        SDL_RenderFlush(sdl);
        if (c.kind == DrawCommand::Kind::Fill) soft::Fill(target, c.color, c.dst, area);
        else soft::Blit(target, c.pixels, c.src, c.dst, c.tinted ? 255 : c.color.a, area);
        return true;
    }
    if (c.kind == DrawCommand::Kind::Copy && !c.texture) return true;  // pixels only: drawn above when it can be
    SDL_Rect clip = ToSdl(area);
    SDL_RenderSetClipRect(sdl, &clip);
    // An opaque fill needs no blending, and unblended it is a plain store.
    bool blendFill = blend && !(c.kind == DrawCommand::Kind::Fill && c.color.a == 255);
    SDL_SetRenderDrawBlendMode(sdl, blendFill ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_BlendMode textureMode = SDL_BLENDMODE_BLEND;
    if (c.texture && !blend) {
        // The blend mode belongs to the texture, which other commands may share, so it is saved
        // here and put back after the draw.
        SDL_GetTextureBlendMode(c.texture, &textureMode);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    }
    bool ok = false;
    switch (c.kind) {
        case DrawCommand::Kind::Fill: {
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_FRect dst = ToSdlF(c.dst);
            ok = SDL_RenderFillRectF(sdl, &dst) == 0;
            break;
        }
        case DrawCommand::Kind::Copy: {
            // Colour and alpha mod also stay on the texture, so they are set for each copy, white
            // included.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_Rect src = ToSdl(c.src);
            SDL_FRect dst = ToSdlF(c.dst);
            ok = SDL_RenderCopyF(sdl, c.texture, &src, &dst) == 0;
            break;
        }
        case DrawCommand::Kind::Triangles:
            ok = SDL_RenderGeometry(sdl, c.texture, &vertices_[c.firstVertex], c.vertexCount, &indices_[c.firstIndex],
                                    c.indexCount) == 0;
            break;
    }
    if (c.texture && !blend) SDL_SetTextureBlendMode(c.texture, textureMode);
    return ok;
}

std::vector<PixelRect> Damage(const CommandList& before, const CommandList& after, PixelRect output,
                              size_t maxRects) {
    size_t n = before.size(), m = after.size();
    size_t prefix = 0;
    while (prefix < n && prefix < m && after.Same(prefix, before, prefix)) ++prefix;
    // The suffix may not reach into the prefix, or one command would be matched twice. From A to A
    // A, the prefix is 1, the suffix is held at 0, and the second A is reported as added.
    size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && after.Same(m - 1 - suffix, before, n - 1 - suffix)) ++suffix;
    // From A B C to A X B C, the prefix is 1 and the suffix 2, leaving nothing in the middle
    // before and X after, so just the area of X is redrawn.
    size_t midBefore = n - prefix - suffix, midAfter = m - prefix - suffix;
    if (midBefore == 0 && midAfter == 0) return {};

    std::vector<PixelRect> rects;
    auto add = [&](const PixelRect& r) {
        if (!r.empty()) rects.push_back(r);
    };
    if (midBefore == midAfter) {
        // The same number of commands: an animation changed some of them in place. Pixels away from
        // the changed ones meet the same commands in the same order in both frames.
        for (size_t k = prefix; k < prefix + midAfter && rects.size() <= 2 * kMostChangesTracked; ++k)
            if (!after.Same(k, before, k)) {
                // The old place has to be redrawn as well as the new one, or a moved picture would
                // leave its former image behind.
                add(before.commands()[k].bounds);
                add(after.commands()[k].bounds);
            }
    } else {
        for (size_t k = prefix; k < prefix + midBefore; ++k) add(before.commands()[k].bounds);
        for (size_t k = prefix; k < prefix + midAfter; ++k) add(after.commands()[k].bounds);
    }
    if (rects.empty()) return {};
    // A changed command adds up to two rects, hence twice the limit. The loop above stops once it
    // passes this count, so the list may be incomplete and only the whole output is a correct
    // answer.
    if (rects.size() > 2 * kMostChangesTracked) return {output};
    for (PixelRect& r : rects) r = r.Intersect(output);
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    if (rects.empty()) return {};
    Coalesce(rects, maxRects);
    TakeInResamplingCopies(rects, after, maxRects);
    long area = 0;
    for (const PixelRect& r : rects) area += r.area();
    // On a 450x800 output, 360000 pixels, partial redraws are given up above 216000.
    if (area > kWholeFrameShare * static_cast<double>(output.area())) return {output};
    return rects;
}

}  // namespace engine
