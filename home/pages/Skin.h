// The skin page: every skin with its mark (owned, worn or locked); a tap wears an owned skin or
// offers a locked one for gems.
#pragma once

#include <string>
#include <vector>

#include "home/pages/HomePage.h"

class Skin : public HomePage {
public:
    COMPONENT_TYPE(Skin)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;

    static constexpr int kOwned = 0;
    static constexpr int kLocked = 1;
    static constexpr int kLent = 2;

    void InitUI();
    // A tap on skin `id` (from 1).
    void OnClickSkin(int id);

    // One entry per skin in skin-id order, each with a child image "img_status".
    std::vector<engine::Ref<engine::GameObject>> m_items;
    // Marks: owned, worn, locked.
    std::vector<std::string> m_sprites;
    std::string m_prefab_buy = "Prefabs/skinBuy";

private:
    void OpenBuyDialog(int id);
};
