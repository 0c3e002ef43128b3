/*
 * Rebuilds each frame from the collected draw list as commands in output pixels, compares them
 * with the list shown last, and draws the areas that differ. Build works out a canvas mapping and
 * clip per item and passes it to the image, text or geometry builder, which turn it into copies,
 * fills or triangles. The two command lists swap roles after each frame. Commands refer to
 * pictures held by the caches, so eviction runs only after drawing. The frame counter rises once
 * per DrawFrame and dates the cache entries.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/image_mesh.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Ages count DrawFrame calls, not clock time. Laid-out text shares this limit with the text
// textures.
constexpr uint64_t kTextAgeFrames = 600;
// Sprites are big: one not drawn for five seconds (the splash logos, a closed page) is dropped.
constexpr uint64_t kSpriteAgeFrames = 300;
constexpr uint64_t kSweepEveryFrames = 60;
constexpr size_t kMostDamageRects = 8;

// Clamping comes first, so a channel of 1.2 gives 255 instead of wrapping round in the byte.
Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The vertical span of what a mesh draws: where a gradient runs from bottom to top.
Rect VerticalExtent(const Mesh& mesh) {
    // Only y and height carry meaning in the result. As the mesh is measured, a partly filled
    // image runs its gradient over the visible part.
    if (mesh.vertices.empty()) return {};
    float lowest = mesh.vertices.front().position.y, highest = lowest;
    for (const MeshVertex& v : mesh.vertices) {
        lowest = std::min(lowest, v.position.y);
        highest = std::max(highest, v.position.y);
    }
    return {0, lowest, 0, highest - lowest};
}

// The canvas whose reference resolution maps this layer to the window: the top of its canvas chain.
const Canvas* ScalingCanvas(const Canvas* canvas) {
    // The walk goes on to the root without stopping at the first canvas found, so a nested canvas
    // is scaled by its outermost ancestor.
    const Canvas* top = canvas;
    for (const GameObject* o = canvas->gameObject()->parent(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) top = c;
    return top;
}

// Text is rasterised for its on-screen scale in half-octave steps, so a scale tween re-renders a
// label a few times rather than every frame.
float ScaleBucket(float scale) { return std::exp2(std::round(std::log2(scale) * 2) / 2); }

// Unrotated and unflipped: a local rect lands on an output rect.
bool IsUpright(const Matrix2D& m) {
    constexpr float kTilt = 1e-5f;
    // A mirrored graphic has a negative a or d and so goes through the triangle path, since a
    // pixel rect has no way to express a flip.
    return std::fabs(m.b) < kTilt && std::fabs(m.c) < kTilt && m.a > 0 && m.d > 0;
}

// The output pixels of an upright local rect. A span within half a pixel of the texture's size takes
// that size, so the copy is a blit.
PixelRect PixelsOf(Rect local, const Matrix2D& toWorld, const CanvasScaler& scaler, int texW = 0, int texH = 0) {
    Vector2 lo = scaler.CanvasToWindow(toWorld.Apply(local.min()));  // bottom-left on screen
    Vector2 hi = scaler.CanvasToWindow(toWorld.Apply(local.max()));  // top-right
    // Window y runs down while local y runs up, so the local maximum supplies the top edge.
    PixelRect r{SnapEdge(lo.x), SnapEdge(hi.y), 0, 0};
    float w = hi.x - lo.x, h = lo.y - hi.y;
    // A span of 101.3 pixels with a 101-pixel texture becomes 101. Otherwise the size is the
    // difference of two snapped edges, so rects sharing an edge meet without a gap or overlap.
    r.w = texW > 0 && std::fabs(w - texW) < 0.5f ? texW : SnapEdge(hi.x) - r.x;
    r.h = texH > 0 && std::fabs(h - texH) < 0.5f ? texH : SnapEdge(lo.y) - r.y;
    return r;
}

// The texture pixels behind `part` of a texture spread over `whole`.
PixelRect SourceOf(PixelRect part, PixelRect whole, int texW, int texH) {
    if (texW == whole.w && texH == whole.h) return {part.x - whole.x, part.y - whole.y, part.w, part.h};
    double sx = static_cast<double>(texW) / std::max(whole.w, 1), sy = static_cast<double>(texH) / std::max(whole.h, 1);
    // Edges are rounded, not widths, so neighbouring parts take adjoining texture columns. With
    // whole at x 20 and 100 wide, a 50-pixel texture and a part from 40 to 70, sx is 0.5 and the
    // columns are 10 to 25.
    int x0 = static_cast<int>(std::lround((part.x - whole.x) * sx)), x1 = static_cast<int>(std::lround((part.x + part.w - whole.x) * sx));
    int y0 = static_cast<int>(std::lround((part.y - whole.y) * sy)), y1 = static_cast<int>(std::lround((part.y + part.h - whole.y) * sy));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The texture pixels of a uv rect (v down, uvRect.y the top edge).
PixelRect SourceOfUv(Rect uv, int texW, int texH) {
    int x0 = static_cast<int>(std::lround(uv.x * texW)), x1 = static_cast<int>(std::lround((uv.x + uv.width) * texW));
    int y0 = static_cast<int>(std::lround(uv.y * texH)), y1 = static_cast<int>(std::lround((uv.y + uv.height) * texH));
    return {x0, y0, x1 - x0, y1 - y0};
}

// A disabled gradient counts as none, which lets the graphic keep the cheaper copy path.
const VertexGradient* ActiveGradient(const Graphic& g) {
    const VertexGradient* gradient = g.GetComponent<VertexGradient>();
    return gradient && gradient->enabled() ? gradient : nullptr;
}

}  // namespace

// The clip is in output pixels, and Build drops an item whose clip is empty before any builder
// sees it.
struct Renderer::Target {
    CanvasScaler scaler;
    PixelRect clip;
};

// Members are initialised in the order the class declares them. software_ reads the member
// softwareSurface_, since the parameter has been moved from, and the caches take software_ and
// fonts_, so those must stay declared ahead of them.
Renderer::Renderer(SDL_Renderer* sdl, std::function<SDL_Surface*()> softwareSurface)
    : sdl_(sdl),
      softwareSurface_(std::move(softwareSurface)),
      software_(static_cast<bool>(softwareSurface_)),
      sprites_(sdl, software_),
      textTextures_(sdl, fonts_, software_),
      bakes_(sdl) {}

Renderer::~Renderer() = default;

// Dependents go before what they rest on: baked pictures before their source textures, and layouts
// and text textures before the faces they refer to by index. The last frame's commands still name
// the dropped pictures, hence the whole redraw.
void Renderer::ClearCaches() {
    bakes_.Clear();
    layouts_.clear();
    textTextures_.Clear();
    sprites_.Clear();
    fonts_.Reload();
    whole_ = true;
}

bool Renderer::DrawFrame() {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    PixelRect output{0, 0, w, h};
    CommandList& next = frames_[1 - shown_];
    const CommandList& shown = frames_[shown_];
    Build(next, {static_cast<float>(w), static_cast<float>(h)});

    if (whole_ || !(output == output_)) {
        damage_ = {output};
    } else {
        damage_ = Damage(shown, next, output, kMostDamageRects);
        // Without a software surface the old pixels cannot be relied on, so a single changed area
        // widens to the full output.
        if (!software_ && !damage_.empty()) damage_ = {output};
    }
    drawCalls_ = 0;
    // The surface is asked for only when something will be drawn into it; target stays null on a
    // GPU or for an unchanged frame.
    pixman_image_t* target = software_ && !damage_.empty() ? soft::Target(softwareSurface_()) : nullptr;
    for (const PixelRect& area : damage_) {
        clear_.Clear();
        // Black goes under the area first, which wipes the old pixels and also paints the
        // letter-box bars. Every overlapping command is then replayed in list order, since
        // translucent items need what lies beneath them.
        clear_.Fill(area, {0, 0, 0, 255}, area);
        clear_.Draw(sdl_, 0, area, target);
        ++drawCalls_;
        for (size_t i = 0; i < next.size(); ++i) {
            if (!next.commands()[i].bounds.Overlaps(area)) continue;
            next.Draw(sdl_, i, area, target);
            ++drawCalls_;
        }
    }
    if (!damage_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        // SDL may queue draw calls, so the flush makes them run before the target is released and
        // DrawFrame returns.
        SDL_RenderFlush(sdl_);
    }
    soft::Release(target);
    shown_ = 1 - shown_;
    // This reset has to come before EvictUnused, which may set whole_ again for the next frame.
    whole_ = false;
    output_ = output;
    if (frame_ % kSweepEveryFrames == 0) EvictUnused();
    return !damage_.empty();
}

void Renderer::Build(CommandList& out, Vector2 output) {
    out.Clear();
    for (const DrawItem& item : CollectDrawList()) {
        Target target{CanvasScaler::Fit(output, ScalingCanvas(item.canvas)->referenceResolution), {}};
        Rect view = target.scaler.viewport();
        float x0 = view.x, y0 = view.y, x1 = view.x + view.width, y1 = view.y + view.height;
        if (item.clip) {
            Vector2 a = target.scaler.CanvasToWindow(item.clip->min()), b = target.scaler.CanvasToWindow(item.clip->max());
            // The mapping flips y, so either corner of the clip may hold the smaller window
            // coordinate. The result is the overlap of the item's clip and the canvas viewport.
            x0 = std::max(x0, std::min(a.x, b.x));
            x1 = std::min(x1, std::max(a.x, b.x));
            y0 = std::max(y0, std::min(a.y, b.y));
            y1 = std::min(y1, std::max(a.y, b.y));
        }
        target.clip = {Mathf::RoundToInt(x0), Mathf::RoundToInt(y0), 0, 0};
        // The size comes from the rounded edges: 10.4 to 20.6 becomes 10 to 21, a width of 11,
        // where rounding the width itself would give 10.
        target.clip.w = Mathf::RoundToInt(x1) - target.clip.x;
        target.clip.h = Mathf::RoundToInt(y1) - target.clip.y;
        if (target.clip.empty()) continue;
        if (dynamic_cast<const Image*>(item.graphic)) BuildImage(item, target, out);
        else if (dynamic_cast<const Text*>(item.graphic)) BuildText(item, target, out);
        else if (auto* geometry = dynamic_cast<GeometryGraphic*>(item.graphic)) BuildGeometry(*geometry, target, out);
    }
}

void Renderer::BuildGeometry(GeometryGraphic& graphic, const Target& target, CommandList& out) {
    std::vector<GeometryVertex> source;
    std::vector<int> indices;
    graphic.BuildGeometry(source, indices);
    if (indices.empty()) return;
    float alpha = graphic.EffectiveColor().a;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(source.size());
    for (const GeometryVertex& v : source) {
        // These vertices are already in canvas space, so no transform matrix is applied. Of the
        // graphic's effective colour, only alpha is used.
        Vector2 p = target.scaler.CanvasToWindow(v.position);
        vertices.push_back({{p.x, p.y}, ToSdl({v.color.r, v.color.g, v.color.b, v.color.a * alpha}), {0, 0}});
    }
    out.Triangles(nullptr, vertices, indices, target.clip);
}

void Renderer::AddCopy(Picture picture, PixelRect src, PixelRect dst, Color color, const Target& target,
                       CommandList& out, bool bake) {
    SDL_Color c = ToSdl(color);
    // With no picture the rect is a solid colour and src is ignored.
    if (!picture) {
        out.Fill(dst, c, target.clip);
        return;
    }
    // A copy at constant alpha needs no baking: only the colour channels cost a multiply. The command
    // keeps its colour for the copies SDL draws from the untinted texture.
    if (bake && software_ && !(c.r == 255 && c.g == 255 && c.b == 255) && c.a > 0)
        if (Picture tinted = bakes_.Tinted(picture, c, frame_)) picture = tinted;
    out.Copy(picture, src, dst, c, target.clip);
}

void Renderer::AddComposite(const CommandList& part, const Target& target, CommandList& out) {
    if (part.empty()) return;
    if (software_) {
        PixelRect bounds = part.Bounds();
        // The baked picture covers just the part's bounds, so its source starts at 0, 0, and it is
        // copied in white because the colours are already in it. Until there is one, the commands
        // join the frame separately.
        if (Picture baked = bakes_.Composite(part, bounds, frame_)) {
            out.Copy(baked, {0, 0, bounds.w, bounds.h}, bounds, {255, 255, 255, 255}, target.clip);
            return;
        }
    }
    out.Append(part);
}

void Renderer::AddMesh(const Mesh& mesh, SDL_Texture* texture, const Matrix2D& toWorld, const Target& target,
                       Color color, const VertexGradient* gradient, Rect gradientRect, CommandList& out) {
    if (mesh.indices.empty()) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        // The gradient is evaluated at the vertex's local y, before the transform, so it turns
        // along with a rotated graphic.
        Color c = gradient ? gradient->Apply(color, v.position.y, gradientRect.y, gradientRect.y + gradientRect.height)
                           : color;
        Vector2 p = target.scaler.CanvasToWindow(toWorld.Apply(v.position));
        vertices.push_back({{p.x, p.y}, ToSdl(c), {v.uv.x, v.uv.y}});
    }
    out.Triangles(texture, vertices, mesh.indices, target.clip);
}

void Renderer::BuildImage(const DrawItem& item, const Target& target, CommandList& out) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    Color color = image.EffectiveColor();
    if (color.a <= 0) return;
    const Transform& t = *image.transform();
    Rect rect = t.rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    const CanvasScaler& scaler = target.scaler;
    Matrix2D toWorld = t.LocalToWorldMatrix();
    bool upright = IsUpright(toWorld);
    const VertexGradient* gradient = ActiveGradient(image);
    // Horizontal and vertical fills still leave a rectangle and can be copied; the other fill
    // methods need triangles.
    bool radial = image.type == Image::Type::Filled && image.fillMethod != Image::FillMethod::Horizontal &&
                  image.fillMethod != Image::FillMethod::Vertical;

    Vector2 spriteSize;
    if (!image.sprite.empty()) {
        // The size is needed before the texture, because the preserved-aspect rect decides how big
        // the sprite is rasterised. An image whose sprite yields no size draws nothing, not a
        // plain rect.
        auto size = sprites_.Size(image.sprite);
        if (!size) return;
        spriteSize = *size;
        if (image.preserveAspect && (image.type == Image::Type::Simple || image.type == Image::Type::Filled))
            rect = PreserveAspectRect(rect, spriteSize, t.pivot);
    }
    PixelRect whole = upright ? PixelsOf(rect, toWorld, scaler) : PixelRect{};
    bool sliced = image.type == Image::Type::Sliced;

    Picture picture;
    int texW = 0, texH = 0;
    if (!image.sprite.empty()) {
        Vector3 scale = t.lossyScale();
        int w = whole.w, h = whole.h;
        if (sliced) {
            // Borders are in sprite pixels at one canvas unit each: the texture is the sprite at screen scale.
            float onScreen = std::max(std::fabs(scale.x), std::fabs(scale.y)) * scaler.scale;
            w = Mathf::RoundToInt(spriteSize.x * onScreen);
            h = Mathf::RoundToInt(spriteSize.y * onScreen);
        } else if (!upright) {
            // A rotated image has no upright pixel rect, so its own side lengths are scaled: 100
            // by 50 at object scale 2 and canvas scale 1.5 asks for 300 by 150.
            w = Mathf::RoundToInt(rect.width * std::fabs(scale.x) * scaler.scale);
            h = Mathf::RoundToInt(rect.height * std::fabs(scale.y) * scaler.scale);
        }
        auto sprite = sprites_.Get(image.sprite, w, h, frame_);
        if (!sprite) return;
        picture = sprite->picture;
        // The size returned is kept, not the size requested, and the source rects below are
        // computed from it.
        texW = sprite->width;
        texH = sprite->height;
    }

    if (!upright || gradient || radial) {
        Mesh mesh;
        if (image.type == Image::Type::Filled)
            mesh = FilledMesh(rect, image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise);
        else if (sliced && picture)
            mesh = SlicedMesh(rect, spriteSize, image.border);
        else
            mesh = SimpleMesh(rect);
        // part_ is a member reused by every image, so it has to be emptied before it collects this
        // one's commands.
        part_.Clear();
        AddMesh(mesh, picture.texture, toWorld, target, color, gradient, VerticalExtent(mesh), part_);
        AddComposite(part_, target, out);
        return;
    }
    if (image.type == Image::Type::Filled) {
        std::vector<Vector2> polygon = FillPolygon(image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise);
        if (polygon.empty()) return;
        // Horizontal and vertical fills leave a rect of the unit square.
        Vector2 lo = polygon.front(), hi = lo;
        for (Vector2 p : polygon) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        Rect shown{rect.x + lo.x * rect.width, rect.y + lo.y * rect.height, (hi.x - lo.x) * rect.width,
                   (hi.y - lo.y) * rect.height};
        // The source is cut in the same proportion as the destination, so a partial fill reveals
        // the picture instead of squeezing it into the filled area.
        PixelRect dst = PixelsOf(shown, toWorld, scaler);
        AddCopy(picture, picture ? SourceOf(dst, whole, texW, texH) : PixelRect{}, dst, color, target, out);
        return;
    }
    // A border list of another length makes no patches; such an image falls through to the single
    // copy at the end.
    if (sliced && picture && image.border.size() == 4) {
        Mesh mesh = SlicedMesh(rect, spriteSize, image.border);
        part_.Clear();
        for (size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
            // AddQuad's corners: top-left first, bottom-right third.
            const MeshVertex& topLeft = mesh.vertices[q];
            const MeshVertex& bottomRight = mesh.vertices[q + 2];
            Rect piece{topLeft.position.x, bottomRight.position.y, bottomRight.position.x - topLeft.position.x,
                       topLeft.position.y - bottomRight.position.y};
            Rect uv{topLeft.uv.x, topLeft.uv.y, bottomRight.uv.x - topLeft.uv.x, bottomRight.uv.y - topLeft.uv.y};
            // Tinted by colour: a baked tint would be a second source the composite depends on.
            AddCopy(picture, SourceOfUv(uv, texW, texH), PixelsOf(piece, toWorld, scaler), color, target, part_, false);
        }
        AddComposite(part_, target, out);
        return;
    }
    // Simple and plain-colour images end here. Passing whole twice selects the full texture, even
    // when its size differs from the rect's.
    AddCopy(picture, picture ? SourceOf(whole, whole, texW, texH) : PixelRect{}, whole, color, target, out);
}

const TextLayout& Renderer::LayoutFor(const Text& text, const TextLayoutInput& input) {
    CachedLayout& cached = layouts_[text.GetInstanceID()];
    // frame_ is at least 1 by the time anything is built, so a lastUsed of 0 marks an entry just
    // created by the lookup. The returned reference stays valid while other labels are added, and
    // entries are erased only after drawing.
    if (cached.lastUsed == 0 || !(cached.input == input)) {
        cached.input = input;
        cached.layout = LayoutText(fonts_, input);
    }
    cached.lastUsed = frame_;
    return cached.layout;
}

void Renderer::BuildText(const DrawItem& item, const Target& target, CommandList& out) {
    const auto& text = static_cast<const Text&>(*item.graphic);
    if (text.text.empty()) return;
    Color color = text.EffectiveColor();
    if (color.a <= 0) return;
    const CanvasScaler& scaler = target.scaler;
    const Transform& t = *text.transform();
    Rect rect = t.rect();
    Vector3 scale = t.lossyScale();
    float objectScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    // ScaleBucket takes a logarithm, so a scale of zero must not reach it.
    if (objectScale < 1e-3f || scaler.scale <= 0) return;

    // The layout sees the bucketed scale: 1.1 counts as 1 and 1.3 as about 1.41. The true scale is
    // still applied through toWorld, so within a bucket the cached texture is just stretched
    // slightly.
    TextLayoutInput input{text.text,        text.font,      text.fontSize, text.richText, text.wrap,
                          text.lineSpacing, text.alignment, rect.size(),   scaler.scale * ScaleBucket(objectScale)};
    const TextLayout& layout = LayoutFor(text, input);
    Matrix2D toWorld = t.LocalToWorldMatrix();
    bool upright = IsUpright(toWorld);
    const VertexGradient* gradient = ActiveGradient(text);

    // A gradient spans the text as laid out, not the label's box.
    Rect gradientRect = rect;
    if (gradient && !layout.pieces.empty()) {
        float highest = -std::numeric_limits<float>::infinity(), lowest = std::numeric_limits<float>::infinity();
        for (const TextPiece& piece : layout.pieces) {
            // Piece rects are measured down from the top of the box, while local y runs up. With
            // rect.y -20, height 40, piece y 10 and piece height 15, the piece spans 10 down to
            // -5.
            float top = rect.y + rect.height - piece.rect.y;
            highest = std::max(highest, top);
            lowest = std::min(lowest, top - piece.rect.height);
        }
        gradientRect = {rect.x, lowest, rect.width, highest - lowest};
    }

    // Draws the label once, shifted by the offset. With an effect colour, the pieces' own colours
    // and the gradient are ignored, so an outline has one even colour.
    auto addPieces = [&](Vector2 offset, const Color* effectColor) {
        for (const TextPiece& piece : layout.pieces) {
            auto tex = textTextures_.Get(piece.face, piece.pixelSize, piece.style, piece.text, frame_);
            if (!tex.picture) continue;
            float x = rect.x + piece.rect.x + offset.x, top = rect.y + rect.height - piece.rect.y + offset.y;
            // The size comes from the texture, not from the piece's rect, so at the rasterised
            // scale one texel covers one output pixel.
            Rect local{x, top - tex.height / input.pixelsPerUnit, tex.width / input.pixelsPerUnit,
                       tex.height / input.pixelsPerUnit};
            // A piece with its own colour takes only alpha from the label, so it still fades along
            // with the rest.
            Color c = effectColor ? *effectColor
                      : piece.ownColor ? Color{piece.color.r, piece.color.g, piece.color.b, piece.color.a * color.a}
                                       : color;
            const VertexGradient* pieceGradient = effectColor ? nullptr : gradient;
            if (upright && !pieceGradient) {
                AddCopy(tex.picture, {0, 0, tex.width, tex.height},
                        PixelsOf(local, toWorld, scaler, tex.width, tex.height), c, target, out);
            } else {
                Mesh mesh;
                mesh.AddQuad(local, {0, 0, 1, 1});
                AddMesh(mesh, tex.picture.texture, toWorld, target, c, pieceGradient, gradientRect, out);
            }
        }
    };
    // Effects are added ahead of the label itself, so they lie beneath it. A shadow is one shifted
    // copy, an outline four diagonal ones.
    for (const Outline* effect : text.gameObject()->GetComponents<Outline>()) {
        if (!effect->enabled()) continue;
        Color c = effect->effectColor;
        // The effect fades with the label: 0.5 on both gives 0.25.
        c.a *= color.a;
        Vector2 d = effect->effectDistance;
        if (effect->shadowOnly) {
            addPieces(d, &c);
        } else {
            for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
                addPieces(o, &c);
        }
    }
    addPieces({0, 0}, nullptr);
}

void Renderer::Forget() {
    // A baked texture must not outlive its sources; and a freed texture's address may come back for
    // a new one, so the next frame cannot be compared with the last.
    bakes_.Clear();
    whole_ = true;
}

void Renderer::EvictUnused() {
    // The two counts are added, not joined with a logical or, so that both caches are swept even
    // when the first one frees something.
    if (textTextures_.Evict(frame_, kTextAgeFrames) + sprites_.Evict(frame_, kSpriteAgeFrames) > 0) Forget();
    if (bakes_.Evict(frame_, kSpriteAgeFrames) > 0) whole_ = true;
    // A layout last used in frame 10 passes the age limit from frame 611 on, and goes at the next
    // sweep, in frame 660.
    std::erase_if(layouts_, [this](const auto& entry) { return entry.second.lastUsed + kTextAgeFrames < frame_; });
}

}  // namespace engine
