// Labels and bars that hang in the world: each is drawn flat on the screen at the projected place
// of its object, sized by its distance, by the world views that show the object (world_view.h).
// A view makes one UI object for each overlay and keeps it in step; text is plain (no rich-text
// tags) and ignores pointer hits, so it never hides a click on what lies behind it.
//
//   {"type": "WorldText", "text": "Ann", "fontSize": 0.22, "color": "#FFFFFFFF"}
//   {"type": "WorldBar", "value": 0.6, "size": [1, 0.12], "fillColor": "#40C060FF"}
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine::world {

class WorldOverlay : public Component {
public:
    // Makes the UI that shows this overlay under `parent` (a world view's object).
    virtual GameObject* CreateMirror(GameObject* parent) = 0;
    // Brings it up to date; `unitsPerWorldUnit` is canvas units per world unit at the overlay's depth.
    virtual void UpdateMirror(GameObject* mirror, float unitsPerWorldUnit) = 0;
};

class WorldText : public WorldOverlay {
public:
    COMPONENT_TYPE(WorldText)
    void Bind(Fields& f) override;
    GameObject* CreateMirror(GameObject* parent) override;
    void UpdateMirror(GameObject* mirror, float unitsPerWorldUnit) override;

    std::string text;
    Color color = Color::white();
    float fontSize = 0.25f;  // world units
    std::string font = "font/font_common";
    Color outlineColor{0, 0, 0, 0.8f};
};

class WorldBar : public WorldOverlay {
public:
    COMPONENT_TYPE(WorldBar)
    void Bind(Fields& f) override;
    GameObject* CreateMirror(GameObject* parent) override;
    void UpdateMirror(GameObject* mirror, float unitsPerWorldUnit) override;

    float value = 1;  // 0 empty to 1 full
    Vector2 size{1, 0.12f};  // world units
    Color fillColor = Color::FromBytes(64, 192, 96);
    Color backgroundColor{0, 0, 0, 0.6f};
};

}  // namespace engine::world
