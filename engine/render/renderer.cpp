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

constexpr uint64_t kCacheAgeFrames = 600;
constexpr uint64_t kSweepEveryFrames = 60;

Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f)); }

// The vertical span of what a mesh draws: where a gradient runs from bottom to top.
Rect VerticalExtent(const Mesh& mesh) {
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
    const Canvas* top = canvas;
    for (const GameObject* o = canvas->gameObject()->parent(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) top = c;
    return top;
}

// Text is rasterised for its on-screen scale in half-octave steps, so a scale tween re-renders a
// label a few times rather than every frame.
float ScaleBucket(float scale) { return std::exp2(std::round(std::log2(scale) * 2) / 2); }

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), sprites_(sdl), textTextures_(sdl, fonts_) {}

Renderer::~Renderer() = default;

void Renderer::ClearCaches() {
    layouts_.clear();
    textTextures_.Clear();
    sprites_.Clear();
    fonts_.Reload();
}

void Renderer::DrawFrame() {
    ++frame_;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    Vector2 output{static_cast<float>(w), static_cast<float>(h)};
    for (const DrawItem& item : CollectDrawList()) {
        CanvasScaler scaler = CanvasScaler::Fit(output, ScalingCanvas(item.canvas)->referenceResolution);
        if (!ApplyClip(item, scaler)) continue;
        if (dynamic_cast<const Image*>(item.graphic)) DrawImage(item, scaler);
        else if (dynamic_cast<const Text*>(item.graphic)) DrawText(item, scaler);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (frame_ % kSweepEveryFrames == 0) EvictUnused();
}

bool Renderer::ApplyClip(const DrawItem& item, const CanvasScaler& scaler) {
    Rect view = scaler.viewport();
    float x0 = view.x, y0 = view.y, x1 = view.x + view.width, y1 = view.y + view.height;
    if (item.clip) {
        Vector2 a = scaler.CanvasToWindow(item.clip->min()), b = scaler.CanvasToWindow(item.clip->max());
        x0 = std::max(x0, std::min(a.x, b.x));
        x1 = std::min(x1, std::max(a.x, b.x));
        y0 = std::max(y0, std::min(a.y, b.y));
        y1 = std::min(y1, std::max(a.y, b.y));
    }
    SDL_Rect clip{Mathf::RoundToInt(x0), Mathf::RoundToInt(y0), 0, 0};
    clip.w = Mathf::RoundToInt(x1) - clip.x;
    clip.h = Mathf::RoundToInt(y1) - clip.y;
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_RenderSetClipRect(sdl_, &clip);
    return true;
}

void Renderer::Submit(const Mesh& mesh, SDL_Texture* texture, const Matrix2D& toWorld, const CanvasScaler& scaler,
                      Color color, const VertexGradient* gradient, Rect gradientRect) {
    if (mesh.indices.empty()) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        Color c = gradient ? gradient->Apply(color, v.position.y, gradientRect.y, gradientRect.y + gradientRect.height)
                           : color;
        Vector2 p = scaler.CanvasToWindow(toWorld.Apply(v.position));
        vertices.push_back({{p.x, p.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, {v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(sdl_, texture, vertices.data(), static_cast<int>(vertices.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
}

void Renderer::DrawImage(const DrawItem& item, const CanvasScaler& scaler) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    Color color = image.EffectiveColor();
    if (color.a <= 0) return;
    const Transform& t = *image.transform();
    Rect rect = t.rect();
    if (rect.width <= 0 || rect.height <= 0) return;

    SDL_Texture* texture = nullptr;
    Vector2 spriteSize;
    if (!image.sprite.empty()) {
        Vector3 scale = t.lossyScale();
        float onScreen = std::max(std::fabs(scale.x), std::fabs(scale.y)) * scaler.scale;
        bool native = image.type == Image::Type::Sliced;
        auto size = sprites_.Size(image.sprite);
        if (!size) return;
        float pixels = onScreen * (native ? std::max(size->x, size->y) : std::max(rect.width, rect.height));
        auto sprite = sprites_.Get(image.sprite, pixels);
        if (!sprite) return;
        texture = sprite->texture;
        spriteSize = sprite->size;
    }

    if (image.preserveAspect && texture && (image.type == Image::Type::Simple || image.type == Image::Type::Filled))
        rect = PreserveAspectRect(rect, spriteSize, t.pivot);
    Mesh mesh;
    switch (image.type) {
        case Image::Type::Filled:
            mesh = FilledMesh(rect, image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise);
            break;
        case Image::Type::Sliced:
            mesh = texture ? SlicedMesh(rect, spriteSize, image.border) : SimpleMesh(rect);
            break;
        default:
            mesh = SimpleMesh(rect);
            break;
    }
    const VertexGradient* gradient = image.GetComponent<VertexGradient>();
    if (gradient && !gradient->enabled()) gradient = nullptr;
    Submit(mesh, texture, t.LocalToWorldMatrix(), scaler, color, gradient, VerticalExtent(mesh));
}

const TextLayout& Renderer::LayoutFor(const Text& text, const TextLayoutInput& input) {
    CachedLayout& cached = layouts_[text.GetInstanceID()];
    if (cached.lastUsed == 0 || !(cached.input == input)) {
        cached.input = input;
        cached.layout = LayoutText(fonts_, input);
    }
    cached.lastUsed = frame_;
    return cached.layout;
}

void Renderer::DrawText(const DrawItem& item, const CanvasScaler& scaler) {
    const auto& text = static_cast<const Text&>(*item.graphic);
    if (text.text.empty()) return;
    Color color = text.EffectiveColor();
    if (color.a <= 0) return;
    const Transform& t = *text.transform();
    Rect rect = t.rect();
    Vector3 scale = t.lossyScale();
    float objectScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (objectScale < 1e-3f || scaler.scale <= 0) return;

    TextLayoutInput input{text.text,        text.font,      text.fontSize, text.richText, text.wrap,
                          text.lineSpacing, text.alignment, rect.size(),   scaler.scale * ScaleBucket(objectScale)};
    const TextLayout& layout = LayoutFor(text, input);
    Matrix2D toWorld = t.LocalToWorldMatrix();
    const VertexGradient* gradient = text.GetComponent<VertexGradient>();
    if (gradient && !gradient->enabled()) gradient = nullptr;

    // A gradient spans the text as laid out, not the label's box.
    Rect gradientRect = rect;
    if (gradient && !layout.pieces.empty()) {
        float highest = -std::numeric_limits<float>::infinity(), lowest = std::numeric_limits<float>::infinity();
        for (const TextPiece& piece : layout.pieces) {
            float top = rect.y + rect.height - piece.rect.y;
            highest = std::max(highest, top);
            lowest = std::min(lowest, top - piece.rect.height);
        }
        gradientRect = {rect.x, lowest, rect.width, highest - lowest};
    }

    auto drawPieces = [&](Vector2 offset, const Color* effectColor) {
        for (const TextPiece& piece : layout.pieces) {
            auto tex = textTextures_.Get(piece.face, piece.pixelSize, piece.style, piece.text, frame_);
            if (!tex.texture) continue;
            float x = rect.x + piece.rect.x + offset.x, top = rect.y + rect.height - piece.rect.y + offset.y;
            float w = tex.width / input.pixelsPerUnit, h = tex.height / input.pixelsPerUnit;
            Mesh mesh;
            mesh.AddQuad({x, top - h, w, h}, {0, 0, 1, 1});
            Color c = effectColor ? *effectColor
                      : piece.ownColor ? Color{piece.color.r, piece.color.g, piece.color.b, piece.color.a * color.a}
                                       : color;
            Submit(mesh, tex.texture, toWorld, scaler, c, effectColor ? nullptr : gradient, gradientRect);
        }
    };
    for (const Outline* effect : text.gameObject()->GetComponents<Outline>()) {
        if (!effect->enabled()) continue;
        Color c = effect->effectColor;
        c.a *= color.a;
        Vector2 d = effect->effectDistance;
        if (effect->shadowOnly) {
            drawPieces(d, &c);
        } else {
            for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
                drawPieces(o, &c);
        }
    }
    drawPieces({0, 0}, nullptr);
}

void Renderer::EvictUnused() {
    textTextures_.Evict(frame_, kCacheAgeFrames);
    std::erase_if(layouts_, [this](const auto& entry) { return entry.second.lastUsed + kCacheAgeFrames < frame_; });
}

}  // namespace engine
