/*
 * Defaults to a white-to-black gradient that replaces the graphic's colour; bound scene data can
 * override both colours but not replaceColor.
 */
#include "foundation/widgets/GradientStyle.h"

#include "engine/data/fields.h"

REGISTER_COMPONENT(GradientStyle);

GradientStyle::GradientStyle() {
    top = engine::Color::white();
    bottom = engine::Color::black();
    replaceColor = true;
}

void GradientStyle::Bind(engine::Fields& f) {
    f.Field("topColor", top);
    f.Field("bottomColor", bottom);
}
