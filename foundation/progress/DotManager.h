// The red dots on the home screen's achievement and task buttons, lit while something is claimable.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/data/registry.h"

class DotManager : public engine::Component {
public:
    COMPONENT_TYPE(DotManager)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The home screen's dot manager, or nullptr when none exists.
    static DotManager* GetInstance() { return m_instance.get(); }

    void Check();
    void CheckAchiev();
    void CheckTask();

    engine::Ref<engine::GameObject> m_achievDot;
    engine::Ref<engine::GameObject> m_taskDot;

private:
    static inline engine::Ref<DotManager> m_instance;
};
