// The connection-lost overlay: one per process, shown while the network is unreachable.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

// Holds the bound overlay objects and a static reference to the instance that claimed it in Awake.
// Callers of whatCopyUseThis() must expect null, since nothing is set before the first Awake.
class WhatCopyUseThis : public engine::Component {
public:
    COMPONENT_TYPE(WhatCopyUseThis)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

    void gotomenu();

    engine::Ref<engine::GameObject> Canvas;
    engine::Ref<engine::GameObject> menubutton;
    engine::Ref<engine::GameObject> reconnectbutton;

    static WhatCopyUseThis* whatCopyUseThis() { return whatCopyUseThis_.get(); }

private:
    static inline engine::Ref<WhatCopyUseThis> whatCopyUseThis_;
};
