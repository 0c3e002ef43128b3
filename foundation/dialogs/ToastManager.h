// Short messages that rise from a fixed point, stack upward as new ones arrive and fade by themselves.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "foundation/dialogs/Toast.h"

class ToastManager : public engine::Component {
public:
    COMPONENT_TYPE(ToastManager)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    static ToastManager* GetInstance() { return m_instance.get(); }
    // Shows a toast: `msg` is a text key when `isID`, else shown as it is. Logged when no manager exists.
    static void Show(const std::string& msg, bool isID);

    const std::vector<engine::Ref<Toast>>& List() const { return ToastList; }

    std::string ToastPrefab = "Prefabs/toast";
    engine::Ref<engine::GameObject> m_parent;

private:
    void ShowToast(const std::string& text);
    void ToastMove(float speed);
    static inline engine::Ref<ToastManager> m_instance;
    std::vector<engine::Ref<Toast>> ToastList;
};
