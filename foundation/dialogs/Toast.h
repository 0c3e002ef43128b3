// One toast: a background image with a label that fades out by itself.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class Toast : public engine::Component {
public:
    COMPONENT_TYPE(Toast)
    void Bind(engine::Fields& f) override;

    // Shows `str` and starts the fade; `callback` runs when the fade ends, before the toast goes.
    void InitToast(const std::string& str, std::function<void()> callback);
    void FadeOut(std::function<void()> callback);
    // Height of the background, the step between stacked toasts.
    float Height() const;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
};
