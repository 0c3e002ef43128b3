// Builds object trees from template JSON for Templates. Internal to engine/data.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/resources.h"
#include "engine/data/templates.h"

namespace engine::detail {

// A parsed template file (or scene), shared by every object made from it so Clone can rebuild them.
struct TemplateDoc {
    Json json;
    std::string source;  // "Prefabs/pause", named in messages
};

// Reads and parses a template by resource path; nullptr with "<path>: ..." in `error` on failure.
std::shared_ptr<const TemplateDoc> LoadTemplateDoc(std::string_view path, std::string& error);

// What a clone may change on the new root before it wakes.
struct RootOverride {
    std::optional<std::string> name;
    std::optional<bool> active;
};

// Builds `node` (inside doc) under `parent`, binds and links it, then activates it.
TemplateResult InstantiateNode(const std::shared_ptr<const TemplateDoc>& doc, const Json& node, GameObject* parent,
                               const RootOverride& root = {});
// Builds every node of `nodes` as a root of the active scene, linked as one tree; "" or the error.
std::string InstantiateRoots(const std::shared_ptr<const TemplateDoc>& doc, const Json& nodes);

// The template node a live object was made from; nullopt for objects not made by a template.
struct TemplateOrigin {
    std::shared_ptr<const TemplateDoc> doc;
    const Json* node = nullptr;
};
std::optional<TemplateOrigin> OriginOf(const GameObject* object);

}  // namespace engine::detail
