// A window onto the 3D world inside a canvas: a graphic that draws what its camera sees into its
// own rect, as flat-shaded triangles sorted far to near (renderer queue first, then each object by
// its centre, then each triangle), over the camera's background colour. A pointer press on the view
// reaches the object whose collider the ray through that point hits first, so components there get
// pointer events like any UI object. Labels and bars of the world are placed on it after every frame's
// updates (world_overlay.h).
//
//   {"name": "world", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
//    "components": [{"type": "WorldView", "lightDirection": [-0.4, -1, 0.5]}]}
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/world/camera.h"

namespace engine::world {

class WorldOverlay;

class WorldView : public GeometryGraphic {
public:
    COMPONENT_TYPE(WorldView)
    void Bind(Fields& f) override;
    void OnEnable() override;

    Ref<Camera> camera;  // the main camera when unset
    Vector3 lightDirection{-0.4f, -1, 0.5f};
    float ambient = 0.55f;
    int eventMask = -1;  // layers a pointer can reach

    void BuildGeometry(std::vector<GeometryVertex>& vertices, std::vector<int>& indices) override;
    GameObject* HitObject(Vector2 canvasPos) override;
    // Places the labels and bars of every overlay in view.
    void PlaceOverlays();

    // The camera drawn, with its pixel rect set to this view's rect; nullptr when there is none.
    Camera* ActiveCamera();
    // Triangles drawn by the last BuildGeometry.
    size_t lastTriangleCount() const { return lastTriangles_; }

private:
    struct Mirror {
        Ref<WorldOverlay> overlay;
        Ref<GameObject> object;
        bool seen = false;
    };
    Rect CanvasRect() const;

    std::unordered_map<uint64_t, Mirror> mirrors_;
    size_t lastTriangles_ = 0;
};

}  // namespace engine::world
