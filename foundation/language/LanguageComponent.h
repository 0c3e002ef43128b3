// A label that shows one text key in the current language and follows every language change.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class LanguageComponent : public engine::Component {
public:
    COMPONENT_TYPE(LanguageComponent)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    void Set();
    void SetText(const std::string& id);
    void TransformLanuage() { Set(); }

    engine::Ref<engine::Text> m_text;
    std::string m_id = "TXT_NO_10001";
    std::string m_suffix;
    float m_linespace_ru = 0;
    float m_linespace_en = 0;
    float m_linespace_default = 0.5f;

private:
    bool subscribed_ = false;
};
