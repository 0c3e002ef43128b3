// The buy dialog of a locked skin: its picture and price; buying unlocks it for gems.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class SkinUnLock : public engine::Component {
public:
    COMPONENT_TYPE(SkinUnLock)
    void Bind(engine::Fields& f) override;

    using UnlockAction = std::function<void(int skinID)>;

    void Load(int skinID);
    // Unlocks the offered skin for its price. The unlock is stored before the gems are spent, and only
    // a skin still locked is charged, so a purchase never takes gems without leaving the skin owned.
    void OnClickBuy();
    void OnClickClose();
    void SetOnUnlockSuccess(UnlockAction callfunc) { OnUnlockSuccess = std::move(callfunc); }
    int SkinID() const { return m_skinID; }

    // Pictures and prices in gems by skin id - 1.
    std::vector<std::string> m_skins;
    engine::Ref<engine::Image> m_skinIcon;
    engine::Ref<engine::Text> m_skinPrice;
    std::vector<int> prices{0, 100};
    UnlockAction OnUnlockSuccess;

private:
    bool Offered(size_t count) const { return m_skinID >= 1 && static_cast<size_t>(m_skinID) <= count; }
    void Done();
    int m_skinID = 1;
};
