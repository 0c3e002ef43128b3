// The drawable UI components and the containers that affect drawing. The renderer and the event
// system read these; they hold data, not drawing code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace engine {

// Root of a UI tree. UI world space is canvas units: a root canvas spans (0,0)-(referenceResolution)
// with y up, its pivot at the centre; the renderer maps that frame to the window. A canvas with a parent canvas and overrideSorting draws its subtree at its own
// sortingOrder among the root canvases (the draw-order override).
class Canvas : public Component {
public:
    COMPONENT_TYPE(Canvas)
    void Bind(Fields& f) override;
    void Awake() override;

    bool overrideSorting = false;
    int sortingOrder = 0;
    // Root canvases scale this resolution to the window (letter-boxed, the app is portrait).
    Vector2 referenceResolution{720, 1280};

    bool isRootCanvas() const;
    // The canvas whose sorting decides where this subtree draws.
    Canvas* rootSortingCanvas() const;
};

// Anything drawn with a colour that can take pointer hits.
class Graphic : public Component {
public:
    void Bind(Fields& f) override;
    Color color = Color::white();
    bool raycastTarget = true;
    // State feedback set by a Selectable (pressed, disabled); multiplied with `color`. Not a template
    // field, so tweens and game code own `color` alone.
    Color tint = Color::white();
    // color * tint, its alpha multiplied by the alphas of enclosing CanvasGroups.
    Color EffectiveColor() const;
    // The object a pointer hit at this canvas point reaches: the graphic's own, unless the graphic
    // shows something with objects of its own (a view of the 3D world).
    virtual GameObject* HitObject(Vector2 /*canvasPos*/) { return gameObject(); }
};

struct GeometryVertex {
    Vector2 position;  // canvas units
    Color color;
};

// A graphic that draws untextured coloured triangles of its own making (a view of the 3D world);
// the renderer asks for them every frame it draws.
class GeometryGraphic : public Graphic {
public:
    virtual void BuildGeometry(std::vector<GeometryVertex>& vertices, std::vector<int>& indices) = 0;
};

class Image : public Graphic {
public:
    COMPONENT_TYPE(Image)
    void Bind(Fields& f) override;

    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    std::string sprite;  // resource path, "Sprites/panel"; empty draws a plain colour rectangle
    Type type = Type::Simple;  // template field "imageType" ("type" names the component)
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // 9-patch border in sprite pixels (left, bottom, right, top) for Sliced.
    std::vector<float> border;

    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
};

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    COMPONENT_TYPE(Text)
    void Bind(Fields& f) override;

    std::string text;
    std::string font = "font/font_common";  // name in assets/fonts.json
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool richText = true;  // <color=#RRGGBB>..</color>, <size=N>..</size>, <b>..</b>
    bool wrap = true;      // wrap at the rect's width; overflow vertically

    Text();
    ~Text() override;
};

// Text outline (Outline) or drop shadow (Shadow) drawn under the text of the same object.
class Outline : public Component {
public:
    COMPONENT_TYPE(Outline)
    void Bind(Fields& f) override;
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool shadowOnly = false;  // true for a drop shadow
};

// Vertical vertex-colour gradient over the graphic's rect: `top` at the top edge, `bottom` at the
// bottom edge, multiplied with the graphic's colour (or replacing its colour, keeping its alpha).
class VertexGradient : public Component {
public:
    COMPONENT_TYPE(VertexGradient)
    void Bind(Fields& f) override;
    Color top = Color::white();
    Color bottom = Color::white();
    bool replaceColor = false;

    // The gradient at height y of a rect spanning bottomY..topY; a rect with no height takes `top`.
    Color At(float y, float bottomY, float topY) const;
    // The colour a vertex of `base` colour gets at that height.
    Color Apply(Color base, float y, float bottomY, float topY) const;
};

// Alpha, interactivity and hit blocking for a subtree.
class CanvasGroup : public Component {
public:
    COMPONENT_TYPE(CanvasGroup)
    void Bind(Fields& f) override;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the drawing and hit tests of its subtree to its rect (scroll views).
class RectMask2D : public Component {
public:
    COMPONENT_TYPE(RectMask2D)
};

}  // namespace engine
