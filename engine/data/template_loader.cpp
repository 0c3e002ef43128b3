/*
 * Turns template JSON into a tree of game objects in three stages: build, link, activate.
 * InstantiateNode and InstantiateRoots each make a Loader, whose recursive Build creates objects
 * inactive and binds their components while references pile up in links_. Link resolves those once
 * the loader's tree stands, and only then does a root get its real active flag. A node with
 * "template" gets a Loader of its own, linked before the including file's "set" values go on. The
 * first error is kept, later steps test failed(), and the two entry functions destroy what was
 * built.
 */
#include "engine/data/template_loader.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/json_fields.h"
#include "engine/data/registry.h"
#include "engine/data/template_origins.h"

namespace engine::detail {

namespace {

constexpr int kMaxTemplateDepth = 32;
// Objects nested deeper than any screen needs would only exhaust the stack of the recursive build.
constexpr int kMaxObjectDepth = 64;

bool IsRootPath(std::string_view path) { return path.empty() || path == "."; }

// The finder keeps a bare pointer, so it must not outlive `root`; the callers here use it at once.
PathFinder FinderFrom(GameObject* root) {
    return [root](std::string_view path) -> GameObject* { return IsRootPath(path) ? root : root->Find(path); };
}

// The roots of a scene stand as children of one unnamed root: "Canvas/panel" starts at a root's name.
PathFinder FinderAmong(std::vector<GameObject*> roots) {
    // For "Canvas/panel", `first` is "Canvas" and `rest` is "panel". Root names may repeat: when
    // one Canvas has no "panel", the search goes on to the next root of that name. A path to the
    // root itself gives null, since the shared root has no object.
    return [roots = std::move(roots)](std::string_view path) -> GameObject* {
        if (IsRootPath(path)) return nullptr;
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (GameObject* root : roots) {
            if (root->name != first) continue;
            if (rest.empty()) return root;
            if (GameObject* found = root->Find(rest)) return found;
        }
        return nullptr;
    };
}

// Builds the objects of one template file; references inside it resolve against its own root.
class Loader {
public:
    // `depth` counts the objects above this file's root, in the files that include it.
    Loader(std::shared_ptr<const TemplateDoc> doc, std::vector<std::string> chain, int depth = 0)
        : doc_(std::move(doc)), chain_(std::move(chain)), depth_(depth) {}

    // Creates the object of `node` under `parent`, inactive, with its subtree; `active` receives the
    // node's own flag for the caller to apply. Returns what was created even on failure, so the
    // caller can destroy it.
    GameObject* Build(const Json& node, GameObject* parent, const std::string& where, bool& active);
    // Resolves the references and calls read so far.
    void Link(const PathFinder& find);

    bool failed() const { return error_.has_value(); }
    std::string Message() const {
        return doc_->source + ": " + (error_->where.empty() ? "(root)" : error_->where) + ": " + error_->message;
    }

private:
    // Keeps the first error only, so a failure that follows from it can't hide the cause.
    void Fail(std::string where, std::string message) {
        if (!error_) error_ = LoadError{std::move(where), std::move(message)};
    }
    bool CheckKeys(const Json& node, const std::string& where, std::initializer_list<std::string_view> allowed);
    GameObject* BuildNested(const Json& node, GameObject* parent, const std::string& where, bool& active);
    void ApplyPlacement(const Json& node, GameObject* object, const std::string& where, bool& active);
    void ApplyRect(const Json& rect, Transform& t, const std::string& where);
    void AddComponents(const Json& list, GameObject* object, const std::string& where);
    void BindComponent(Component* c, const Json& data, const std::string& where,
                       std::initializer_list<std::string_view> ignored);
    void ApplySet(const Json& set, GameObject* nestedRoot, const std::string& where);

    std::shared_ptr<const TemplateDoc> doc_;
    std::vector<std::string> chain_;  // template paths from the outermost file down to this one
    int depth_;                       // of the object being built, from the outermost root
    std::vector<PendingLink> links_;
    std::optional<LoadError> error_;
};

// Runs before the node's object is created, so a misspelt key fails the load instead of being
// ignored.
bool Loader::CheckKeys(const Json& node, const std::string& where, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : node.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        Fail(where, "unknown key '" + key + "'");
        return false;
    }
    return true;
}

// A null return comes with a recorded error, so without a failure there is an object. `active` is
// written only if the node has that key; the caller must set the default first.
GameObject* Loader::Build(const Json& node, GameObject* parent, const std::string& where, bool& active) {
    if (!node.is_object()) {
        Fail(where, "expected an object");
        return nullptr;
    }
    // depth_ is 0 at the outermost root, so depths 0 to 63 are built and an object at depth 64 is
    // refused.
    if (depth_ >= kMaxObjectDepth) {
        Fail(where, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        return nullptr;
    }
    if (node.contains("template")) return BuildNested(node, parent, where, active);
    if (!CheckKeys(node, where, {"name", "active", "tag", "layer", "rect", "components", "children"})) return nullptr;

    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end() && !json::Read(*it, name)) {
        Fail(JoinPath(where, "name"), "expected a string");
        return nullptr;
    }
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->SetActive(false);  // nothing wakes until the whole tree is bound
    // The address of `node` is stored, so it must lie within the JSON of doc_, which the stored
    // pointer keeps alive.
    RememberOrigin(object, doc_, node);

    ApplyPlacement(node, object, where, active);
    if (auto it = node.find("components"); !failed() && it != node.end()) AddComponents(*it, object, where);
    if (auto it = node.find("children"); !failed() && it != node.end()) {
        if (!it->is_array()) Fail(JoinPath(where, "children"), "expected a list of objects");
        ++depth_;
        // A child gets its own flag at once but can't wake yet, because `object` is still
        // inactive. A child that failed halfway stays under `object` and goes when the root is
        // destroyed.
        for (size_t i = 0; !failed() && i < it->size(); ++i) {
            bool childActive = true;
            GameObject* child = Build((*it)[i], object, IndexPath(where, "children", i), childActive);
            if (child) child->SetActive(childActive);
        }
        --depth_;
    }
    return object;
}

GameObject* Loader::BuildNested(const Json& node, GameObject* parent, const std::string& where, bool& active) {
    // A node with "template" can't add "components" or "children"; it reaches into the nested tree
    // through "set".
    if (!CheckKeys(node, where, {"template", "name", "active", "tag", "layer", "rect", "set"})) return nullptr;
    std::string at = JoinPath(where, "template");
    std::string path;
    if (!json::Read(node["template"], path)) {
        Fail(at, "expected a template path");
        return nullptr;
    }
    // chain_ holds only the files being built around this node. If A includes B and B includes A,
    // the chain {A, B} already has A; two includes of B side by side are fine, as each gets its
    // own copy of the chain.
    if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
        Fail(at, "'" + path + "' includes itself");
        return nullptr;
    }
    // The outermost file counts too: at size 32 an include still passes and makes the chain 33
    // long, and there the next one fails. So 32 includes can be nested.
    if (static_cast<int>(chain_.size()) > kMaxTemplateDepth) {
        Fail(at, "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
        return nullptr;
    }
    std::string error;
    auto doc = LoadTemplateDoc(path, error);
    if (!doc) {
        Fail(at, std::move(error));
        return nullptr;
    }

    auto chain = chain_;
    chain.push_back(path);
    // The nested root takes this node's place in the tree, so depth_ is passed on without adding
    // one.
    Loader inner(doc, std::move(chain), depth_);
    GameObject* object = inner.Build(doc->json, parent, "", active);
    // The nested file's references start at its own root and are resolved here. Those in "set"
    // values are queued in this loader's links_ instead, so they start at the including file's
    // root.
    if (!inner.failed()) inner.Link(FinderFrom(object));
    if (inner.failed()) {
        // The inner message already names its own file and place, so the text leads from the outer
        // file to the inner one.
        Fail(where, inner.Message());
        return object;
    }
    // Replaces the origin that the inner Build recorded for the same object, so a clone starts
    // from this node and gets its overrides too.
    RememberOrigin(object, doc_, node);

    if (auto it = node.find("name"); it != node.end() && !json::Read(*it, object->name)) {
        Fail(JoinPath(where, "name"), "expected a string");
        return object;
    }
    ApplyPlacement(node, object, where, active);
    if (auto it = node.find("set"); !failed() && it != node.end()) ApplySet(*it, object, JoinPath(where, "set"));
    return object;
}

// Writes only the keys that are present. For a nested template this makes them overrides: without
// "active", for example, the flag read from the nested root stands.
void Loader::ApplyPlacement(const Json& node, GameObject* object, const std::string& where, bool& active) {
    if (auto it = node.find("active"); it != node.end() && !json::Read(*it, active))
        return Fail(JoinPath(where, "active"), "expected true or false");
    if (auto it = node.find("tag"); it != node.end() && !json::Read(*it, object->tag))
        return Fail(JoinPath(where, "tag"), "expected a string");
    if (auto it = node.find("layer"); it != node.end() && !json::Read(*it, object->layer))
        return Fail(JoinPath(where, "layer"), "expected an integer");
    if (auto it = node.find("rect"); it != node.end()) ApplyRect(*it, *object->transform(), JoinPath(where, "rect"));
}

// Keys left out keep their values, so {"pos": [10, 0]} on a nested template moves its root but
// keeps its size and anchors. "rot" writes the z angle alone and "euler" all three; if both are
// given, the one visited later sets z.
void Loader::ApplyRect(const Json& rect, Transform& t, const std::string& where) {
    if (!rect.is_object()) return Fail(where, "expected an object");
    for (const auto& [key, v] : rect.items()) {
        std::string at = JoinPath(where, key);
        bool ok = true;
        if (key == "anchorMin") ok = json::Read(v, t.anchorMin);
        else if (key == "anchorMax") ok = json::Read(v, t.anchorMax);
        else if (key == "pivot") ok = json::Read(v, t.pivot);
        else if (key == "pos") ok = json::Read(v, t.anchoredPosition);
        else if (key == "size") ok = json::Read(v, t.sizeDelta);
        else if (key == "rot") ok = json::Read(v, t.localEulerAngles.z);
        else if (key == "euler") ok = json::Read(v, t.localEulerAngles);
        else if (key == "z") ok = json::Read(v, t.localZ);
        else if (key == "scale") {
            ok = json::Read(v, t.localScale);
            // A list of two leaves depth unscaled: [2, 3] gives 2, 3, 1.
            if (ok && v.size() == 2) t.localScale.z = 1;
        } else
            return Fail(where, "unknown key '" + key + "'");
        if (!ok) return Fail(at, key == "rot" || key == "z" ? "expected a number" : "expected a list of numbers");
    }
}

void Loader::AddComponents(const Json& list, GameObject* object, const std::string& where) {
    if (!list.is_array()) return Fail(JoinPath(where, "components"), "expected a list of components");
    for (size_t i = 0; i < list.size() && !failed(); ++i) {
        const Json& data = list[i];
        std::string at = IndexPath(where, "components", i);
        std::string type;
        if (!data.is_object()) return Fail(at, "expected an object");
        if (auto it = data.find("type"); it == data.end() || !json::Read(*it, type))
            return Fail(at, "missing \"type\"");
        bool enabled = true;
        if (auto it = data.find("enabled"); it != data.end() && !json::Read(*it, enabled))
            return Fail(JoinPath(at, "enabled"), "expected true or false");
        auto created = ComponentRegistry::Create(type);
        if (!created) return Fail(at, "unknown component '" + type + "'");
        // Attached first, so Bind runs with the component already on its object. "type" and
        // "enabled" are handled here, hence the ignored list.
        Component* c = object->AddComponent(std::move(created));
        BindComponent(c, data, at, {"type", "enabled"});
        if (!enabled) c->SetEnabled(false);
    }
}

// References can't be resolved during Bind, since the objects they name may not be built yet; they
// wait in links_ for Link.
void Loader::BindComponent(Component* c, const Json& data, const std::string& where,
                           std::initializer_list<std::string_view> ignored) {
    JsonFields fields(data, where, links_, ignored);
    try {
        c->Bind(fields);
    } catch (const std::exception& e) {
        return Fail(where, std::string("binding failed: ") + e.what());
    }
    if (auto error = fields.Finish()) Fail(std::move(error->where), std::move(error->message));
}

// "set": {"label/Text.text": "Home"} writes one field of a component inside the nested template.
void Loader::ApplySet(const Json& set, GameObject* nestedRoot, const std::string& where) {
    if (!set.is_object()) return Fail(where, "expected an object");
    for (const auto& [key, value] : set.items()) {
        std::string at = JoinPath(where, key);
        // Splits at the last '/', then at the first '.' after it, so object names may hold dots:
        // "row.1/Text.text" gives "row.1", "Text" and "text". Without a slash the path is empty
        // and means the nested root.
        auto slash = key.rfind('/');
        std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string typeAndField = slash == std::string::npos ? key : key.substr(slash + 1);
        auto dot = typeAndField.find('.');
        if (dot == std::string::npos) return Fail(at, "expected \"path/Type.field\"");
        std::string type = typeAndField.substr(0, dot);
        std::string field = typeAndField.substr(dot + 1);
        GameObject* target = FinderFrom(nestedRoot)(path);
        if (!target) return Fail(at, "no object '" + path + "'");
        Component* c = FindComponentByType(target, type);
        if (!c) return Fail(at, "'" + path + "' has no " + type);
        // Bind runs again on a component that is already bound, now with this one field, so a Bind
        // that resets absent fields would undo the nested template's values. The location is the
        // key without its field: for "label/Text.text", 15 - 4 - 1 = 10 characters leave
        // "label/Text".
        BindComponent(c, Json::object({{field, value}}), JoinPath(where, key.substr(0, key.size() - field.size() - 1)), {});
        if (failed()) return;
    }
}

// Needs the complete tree, since a reference may name an object built later. Links run in the
// order they were read, up to the first that returns an error text.
void Loader::Link(const PathFinder& find) {
    for (const PendingLink& link : links_) {
        std::string error = link.resolve(find);
        if (!error.empty()) return Fail(link.where, std::move(error));
    }
}

}  // namespace

std::shared_ptr<const TemplateDoc> LoadTemplateDoc(std::string_view path, std::string& error) {
    // The text is loaded only if Locate finds a .json file; failing at either step gives the same
    // message.
    auto file = Resources::Locate(path, {".json"});
    auto text = file ? Resources::LoadText(path) : std::nullopt;
    if (!text) {
        error = std::string(path) + ": template not found";
        return nullptr;
    }
    auto json = Resources::ParseJson(*text, path, error);
    if (!json) return nullptr;
    return std::make_shared<const TemplateDoc>(TemplateDoc{std::move(*json), std::string(path)});
}

// `node` may be any object node inside doc->json, not just its top; reference paths then start at
// the object built from it.
TemplateResult InstantiateNode(const std::shared_ptr<const TemplateDoc>& doc, const Json& node, GameObject* parent,
                               const RootOverride& root) {
    Loader loader(doc, {doc->source});
    bool active = true;
    GameObject* object = loader.Build(node, parent, "", active);
    if (!loader.failed()) {
        // Set before linking and activation, so components wake under the final name.
        if (root.name) object->name = *root.name;
        if (root.active) active = *root.active;
        loader.Link(FinderFrom(object));
    }
    if (loader.failed()) {
        if (object) DestroyImmediate(object);
        return {nullptr, loader.Message()};
    }
    object->SetActive(active);
    return {object, ""};
}

std::string InstantiateRoots(const std::shared_ptr<const TemplateDoc>& doc, const Json& nodes) {
    if (!nodes.is_array()) return doc->source + ": objects: expected a list of objects";
    Loader loader(doc, {doc->source});
    std::vector<GameObject*> roots;
    std::vector<bool> active;
    for (size_t i = 0; i < nodes.size() && !loader.failed(); ++i) {
        bool a = true;
        // A node that fails halfway can still return an object; it is listed too, so that the
        // cleanup below destroys it.
        if (GameObject* object = loader.Build(nodes[i], nullptr, IndexPath("", "objects", i), a)) {
            roots.push_back(object);
            active.push_back(a);
        }
    }
    // One Link for all roots lets a reference in the first reach an object under the last.
    if (!loader.failed()) loader.Link(FinderAmong(roots));
    if (loader.failed()) {
        for (GameObject* object : roots) DestroyImmediate(object);
        return loader.Message();
    }
    // Waits until every root is built and linked, so none wakes while the load can still fail.
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(active[i]);
    return "";
}

}  // namespace engine::detail
