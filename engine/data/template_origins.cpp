#include <unordered_map>

#include "engine/data/template_loader.h"
#include "engine/data/template_origins.h"

namespace engine::detail {

namespace {

struct Origin {
    std::shared_ptr<Object*> cell;  // reads null once the object is freed
    TemplateOrigin origin;
};

struct Origins {
    std::unordered_map<uint64_t, Origin> map;
    size_t sweepAt = 256;
};

Origins& Table() {
    static Origins origins;
    return origins;
}

// Entries of freed objects are dropped in batches, so the table stays near the live object count.
void SweepIfLarge(Origins& t) {
    if (t.map.size() < t.sweepAt) return;
    std::erase_if(t.map, [](const auto& entry) { return !*entry.second.cell; });
    t.sweepAt = std::max<size_t>(256, t.map.size() * 2);
}

}  // namespace

void RememberOrigin(const GameObject* object, std::shared_ptr<const TemplateDoc> doc, const Json& node) {
    Origins& t = Table();
    SweepIfLarge(t);
    t.map[object->GetInstanceID()] = Origin{object->AliveCell(), TemplateOrigin{std::move(doc), &node}};
}

std::optional<TemplateOrigin> OriginOf(const GameObject* object) {
    if (!object) return std::nullopt;
    auto& map = Table().map;
    auto it = map.find(object->GetInstanceID());
    if (it == map.end() || *it->second.cell != object) return std::nullopt;
    return it->second.origin;
}

}  // namespace engine::detail
