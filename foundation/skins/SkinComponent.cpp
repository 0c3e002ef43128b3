#include "foundation/skins/SkinComponent.h"

#include "engine/data/fields.h"
#include "engine/ui/graphic.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"

REGISTER_COMPONENT(SkinComponent);

namespace {
// The entry for the worn skin; a skin id the list has no entry for (a stored id out of range) takes
// the first skin's.
template <class T>
const T& ForSkin(const std::vector<T>& list, int skinID) {
    size_t index = skinID >= 1 && static_cast<size_t>(skinID) <= list.size() ? static_cast<size_t>(skinID - 1) : 0;
    return list[index];
}
}  // namespace

void SkinComponent::Bind(engine::Fields& f) {
    f.Field("m_isFont", m_isFont);
    f.Field("m_isColor", m_isColor);
    f.Field("m_isSprite", m_isSprite);
    f.Field("m_colors", m_colors);
    f.Field("m_sprites", m_sprites);
}

// On waking rather than on the first frame, so a new object is never drawn in the other skin.
void SkinComponent::Awake() {
    Transiform();
    GlobalEventHandle::DoTransiformSkin += {this, &SkinComponent::Transiform};
    subscribed_ = true;
}

void SkinComponent::OnDestroy() {
    if (subscribed_) GlobalEventHandle::DoTransiformSkin -= {this, &SkinComponent::Transiform};
    subscribed_ = false;
}

void SkinComponent::Transiform() {
    int skin = GM::GetInstance().SkinID();
    if (m_isFont) {
        if (m_colors.empty()) return;
        if (auto* text = GetComponent<engine::Text>()) text->color = ForSkin(m_colors, skin);
    }
    if (m_isColor) {
        if (m_colors.empty()) return;
        if (auto* image = GetComponent<engine::Image>()) image->color = ForSkin(m_colors, skin);
    }
    if (m_isSprite) {
        if (m_sprites.empty()) return;
        if (auto* image = GetComponent<engine::Image>()) image->sprite = ForSkin(m_sprites, skin);
    }
}
