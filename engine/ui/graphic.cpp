/*
 * Holds the logic behind the drawable UI components: it registers them, binds their template
 * fields, lays out root canvases and computes final colours. A Graphic's colour passes through two
 * stages, which do not call each other here: EffectiveColor combines colour, tint and group alpha,
 * and VertexGradient then varies a base colour by height. Image and Text bind the Graphic fields
 * first and add their own.
 */
#include "engine/ui/graphic.h"

#include "engine/data/fields.h"
#include "engine/ui/group_state.h"

namespace engine {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(Text);
REGISTER_COMPONENT(Outline);
REGISTER_COMPONENT(VertexGradient);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(RectMask2D);

void Canvas::Bind(Fields& f) {
    f.Field("overrideSorting", overrideSorting);
    f.Field("sortingOrder", sortingOrder);
    f.Field("referenceResolution", referenceResolution);
}

void Canvas::Awake() {
    if (!isRootCanvas()) return;
    Transform* t = transform();
    // With the pivot at the centre, half the resolution as position puts the lower-left corner at
    // the origin: 720x1280 sits at (360, 640) and spans (0,0) to (720,1280).
    t->anchorMin = t->anchorMax = t->pivot = {0.5f, 0.5f};
    t->sizeDelta = referenceResolution;
    t->SetLocalPosition(Vector3(referenceResolution.x / 2, referenceResolution.y / 2, 0));
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootSortingCanvas() const {
    // Climbs until a canvas overrides sorting or is a root. A canvas that is not a root has an
    // ancestor with a Canvas, so parent() is not null inside the loop.
    const Canvas* c = this;
    while (!c->overrideSorting && !c->isRootCanvas()) c = c->gameObject()->parent()->GetComponentInParent<Canvas>();
    return const_cast<Canvas*>(c);
}

void Graphic::Bind(Fields& f) {
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

Color Graphic::EffectiveColor() const {
    // The group state includes groups on this object itself. Alpha 0.8 with tint alpha 0.5 under a
    // group of alpha 0.5 gives 0.2.
    float groupAlpha = GroupStateOf(gameObject()).alpha;
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

void Image::Bind(Fields& f) {
    Graphic::Bind(f);
    f.Field("sprite", sprite);
    f.Field("imageType", type);  // "type" names the component in a template
    f.Field("fillMethod", fillMethod);
    f.Field("fillOrigin", fillOrigin);
    f.Field("fillAmount", fillAmount);
    f.Field("fillClockwise", fillClockwise);
    f.Field("preserveAspect", preserveAspect);
    f.Field("border", border);
}

Text::Text() = default;
Text::~Text() = default;

void Text::Bind(Fields& f) {
    Graphic::Bind(f);
    f.Field("text", text);
    f.Field("font", font);
    f.Field("fontSize", fontSize);
    f.Field("alignment", alignment);
    f.Field("lineSpacing", lineSpacing);
    f.Field("richText", richText);
    f.Field("wrap", wrap);
}

void Outline::Bind(Fields& f) {
    f.Field("effectColor", effectColor);
    f.Field("effectDistance", effectDistance);
    f.Field("shadowOnly", shadowOnly);
}

void VertexGradient::Bind(Fields& f) {
    f.Field("top", top);
    f.Field("bottom", bottom);
    f.Field("replaceColor", replaceColor);
}

Color VertexGradient::At(float y, float bottomY, float topY) const {
    float height = topY - bottomY;
    // The test avoids dividing by zero. For a rect from 0 to 100, y = 25 gives t = 0.25, a quarter
    // of the way from bottom to top.
    float t = height > 0 ? Mathf::Clamp01((y - bottomY) / height) : 1;
    return Color::Lerp(bottom, top, t);
}

Color VertexGradient::Apply(Color base, float y, float bottomY, float topY) const {
    Color g = At(y, bottomY, topY);
    if (replaceColor) return {g.r, g.g, g.b, g.a * base.a};
    return {base.r * g.r, base.g * g.g, base.b * g.b, base.a * g.a};
}

void CanvasGroup::Bind(Fields& f) {
    f.Field("alpha", alpha);
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
    f.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
