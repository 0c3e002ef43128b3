// A vertical two-colour gradient painted over a text or image, replacing its colour.
#pragma once

#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class GradientStyle : public engine::VertexGradient {
public:
    COMPONENT_TYPE(GradientStyle)
    GradientStyle();
    void Bind(engine::Fields& f) override;
};
