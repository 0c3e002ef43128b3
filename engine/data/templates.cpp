/*
 * Public entry points that wrap JSON in a shared TemplateDoc and hand it to the loader. The Try
 * functions return the error text, while Instantiate and Clone log it and return null.
 */
#include "engine/data/templates.h"

#include "engine/core/log.h"
#include "engine/data/template_loader.h"

namespace engine {

TemplateResult Templates::TryInstantiate(std::string_view path, GameObject* parent) {
    std::string error;
    auto doc = detail::LoadTemplateDoc(path, error);
    if (!doc) return {nullptr, std::move(error)};
    return detail::InstantiateNode(doc, doc->json, parent);
}

TemplateResult Templates::TryInstantiateJson(Json tree, std::string_view source, GameObject* parent) {
    auto doc = std::make_shared<const detail::TemplateDoc>(detail::TemplateDoc{std::move(tree), std::string(source)});
    // Passes the node inside `doc`, not the caller's tree, because the origins of the new objects
    // keep addresses into it.
    return detail::InstantiateNode(doc, doc->json, parent);
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
    TemplateResult result = TryInstantiate(path, parent);
    if (!result.object) Debug::LogError(result.error);
    return result.object;
}

GameObject* Templates::Clone(GameObject* original, GameObject* parent) {
    auto origin = detail::OriginOf(original);
    if (!origin) {
        Debug::LogError("Templates: cannot clone '" + (original ? original->name : std::string("null")) +
                        "': not made from a template");
        return nullptr;
    }
    // Only the name and active flag come from the live object; the rest is rebuilt from template
    // data, so other changes made since loading are not copied. A null `parent` makes the clone a
    // root, not a sibling.
    TemplateResult result =
        detail::InstantiateNode(origin->doc, *origin->node, parent, {original->name, original->activeSelf()});
    if (!result.object) Debug::LogError(result.error);
    return result.object;
}

std::string Templates::TryInstantiateRoots(const Json& objects, std::string_view source) {
    auto doc = std::make_shared<const detail::TemplateDoc>(detail::TemplateDoc{objects, std::string(source)});
    return detail::InstantiateRoots(doc, doc->json);
}

}  // namespace engine
