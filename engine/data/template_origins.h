// Which template node each live object was made from, for Templates::Clone. Internal to engine/data.
#pragma once

#include <memory>

#include "engine/data/template_loader.h"

namespace engine::detail {

void RememberOrigin(const GameObject* object, std::shared_ptr<const TemplateDoc> doc, const Json& node);

}  // namespace engine::detail
