/*
 * Builds and refreshes the UI objects that stand for world labels and bars. CreateMirror sets up
 * what stays fixed, and UpdateMirror copies the component's current fields onto the mirror and
 * sizes it for its depth. The two share no pointers: UpdateMirror finds the parts again by
 * component type or child name, so a change to the structure made in one must be matched in the
 * other.
 */
#include "engine/world/world_overlay.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/ui/graphic.h"

namespace engine::world {

REGISTER_COMPONENT(WorldText);
REGISTER_COMPONENT(WorldBar);

namespace {

// Labels are laid out at this size and scaled, so a label sliding in depth is not re-laid out.
constexpr int kLabelFontSize = 32;
constexpr Vector2 kLabelBox{900, 48};

template <class G>
G* AddGraphic(GameObject* object) {
    G* g = object->AddComponent<G>();
    g->raycastTarget = false;
    return g;
}

}  // namespace

void WorldText::Bind(Fields& f) {
    f.Field("text", text);
    f.Field("color", color);
    f.Field("fontSize", fontSize);
    f.Field("font", font);
    f.Field("outlineColor", outlineColor);
}

GameObject* WorldText::CreateMirror(GameObject* parent) {
    GameObject* label = GameObject::Create(gameObject()->name + " (label)", parent);
    label->transform()->sizeDelta = kLabelBox;
    Text* t = AddGraphic<Text>(label);
    t->richText = false;
    t->wrap = false;
    t->fontSize = kLabelFontSize;
    Outline* outline = label->AddComponent<Outline>();
    outline->effectDistance = {2, -2};
    return label;
}

void WorldText::UpdateMirror(GameObject* mirror, float unitsPerWorldUnit) {
    Text* t = mirror->GetComponent<Text>();
    if (!t) return;
    t->text = text;
    t->font = font;
    t->color = color;
    if (Outline* outline = mirror->GetComponent<Outline>()) outline->effectColor = outlineColor;
    // With fontSize 0.25 and 64 canvas units per world unit the text should be 16 units high, so
    // the scale is 16 / 32 = 0.5. The lower bound keeps a negative size from flipping the label.
    float scale = std::max(0.f, fontSize * unitsPerWorldUnit / kLabelFontSize);
    mirror->transform()->localScale = {scale, scale, 1};
}

void WorldBar::Bind(Fields& f) {
    f.Field("value", value);
    f.Field("size", size);
    f.Field("fillColor", fillColor);
    f.Field("backgroundColor", backgroundColor);
}

GameObject* WorldBar::CreateMirror(GameObject* parent) {
    GameObject* bar = GameObject::Create(gameObject()->name + " (bar)", parent);
    AddGraphic<Image>(bar);
    GameObject* fill = GameObject::Create("fill", bar);
    // Anchored to all four corners, the fill follows the bar's size, so UpdateMirror resizes the
    // root alone.
    fill->transform()->anchorMin = {0, 0};
    fill->transform()->anchorMax = {1, 1};
    Image* image = AddGraphic<Image>(fill);
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    return bar;
}

void WorldBar::UpdateMirror(GameObject* mirror, float unitsPerWorldUnit) {
    mirror->transform()->sizeDelta = size * unitsPerWorldUnit;
    if (Image* back = mirror->GetComponent<Image>()) back->color = backgroundColor;
    // The name must match the one given in CreateMirror; without such a child the background is
    // still updated.
    if (GameObject* fill = mirror->Find("fill"))
        if (Image* image = fill->GetComponent<Image>()) {
            image->color = fillColor;
            image->SetFillAmount(value);
        }
}

}  // namespace engine::world
