// Screen templates: JSON trees of objects and components, instantiated by resource path.
//
//   { "name": "pause", "active": true,
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5], "pos": [0,0],
//               "size": [0,0], "scale": [1,1,1], "rot": 0 },   // world objects: "z", "euler": [x,y,z]
//     "components": [ { "type": "Image", "sprite": "Sprites/panel", "color": "#FFFFFFFF" } ],
//     "children": [ { "template": "Prefabs/button", "name": "home", "rect": {...},
//                     "set": { "label/Text.text": "x" } }, ... ] }
//
// A child with "template" instantiates that template in place (its own name/rect/active override the
// template's root). References in fields are paths from the root of the template being loaded.
// Loading fails whole, with a message naming the file and the JSON path, on an unknown component,
// field, method or reference; nothing of a failed load is left in the scene.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/data/resources.h"

namespace engine {

struct TemplateResult {
    GameObject* object = nullptr;  // the new root, or nullptr on failure
    std::string error;             // "Prefabs/pause: components[1].target: no object 'panel/x'"
};

class Templates {
public:
    // Instantiates the template at `path` under `parent` (a root of the active scene when null).
    // Awake/OnEnable run for the whole new tree before this returns, if it is active in hierarchy.
    static TemplateResult TryInstantiate(std::string_view path, GameObject* parent = nullptr);
    // Same from an already-parsed tree, which the new objects keep (pass a temporary or move it in: a
    // copy of a deep tree costs stack); `source` names it in messages.
    static TemplateResult TryInstantiateJson(Json tree, std::string_view source, GameObject* parent = nullptr);
    // Logs the error and returns nullptr on failure.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    // Copies a live object's tree (components re-created from their templates' data). Only objects
    // made from templates can be cloned; returns nullptr (logged) otherwise.
    static GameObject* Clone(GameObject* original, GameObject* parent = nullptr);
    // Instantiates each node of the array `objects` as a root of the active scene, linked as one
    // tree: reference paths start with a root's name ("Canvas/panel"); messages name "objects[i]".
    // Returns "" or the error, in which case none of them is left.
    static std::string TryInstantiateRoots(const Json& objects, std::string_view source);
};

}  // namespace engine
