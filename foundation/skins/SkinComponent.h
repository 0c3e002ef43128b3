// Skins room: the repaint of skinned objects (SkinComponent).
//
// Repaints its object for the worn skin when it wakes and on every skin change: the text colour, the
// image colour and the image picture, each from a list indexed by skin id - 1. Skinned objects sit on
// every screen, the games' included.
//
//   { "type": "SkinComponent", "m_isSprite": true, "m_sprites": ["Sprites/bg_home", "Sprites/bg_home_2"] }
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

class SkinComponent : public engine::Component {
public:
    COMPONENT_TYPE(SkinComponent)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Repaints for the worn skin. An empty list for a step that is switched on ends the repaint there.
    void Transiform();

    bool m_isFont = false;
    bool m_isColor = false;
    bool m_isSprite = false;
    std::vector<engine::Color> m_colors;
    std::vector<std::string> m_sprites;

private:
    bool subscribed_ = false;
};
