/*
 * Draws the 3D scene as a list of coloured 2D triangles, with no depth buffer: BuildGeometry
 * culls, clips, shades and projects each mesh, then sorts the faces so that nearer ones paint over
 * farther ones. HitObject and PlaceOverlays go through the same ActiveCamera call, which fits the
 * camera to this view's rect, so drawing, picking and labels agree on where a point lies.
 * PlaceOverlays also keeps a map of mirrors, by overlay instance ID, from one frame to the next.
 */
#include "engine/world/world_view.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/world/mesh.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/physics.h"
#include "engine/world/transform3d.h"
#include "engine/world/world_frame.h"
#include "engine/world/world_overlay.h"

namespace engine::world {

REGISTER_COMPONENT(WorldView);

namespace {

// Overlays this far outside the view are not shown.
constexpr float kOverlayMargin = 200;

// One triangle ready to paint. `objectDepth` is the camera depth of its object's origin, the same
// for all faces of that object, while `depth` is that of the face's own farthest corner.
struct Face {
    int queue;
    float objectDepth;
    float depth;
    int count;  // 3, or 4 for a triangle cut by the near plane
    glm::vec2 points[4];
    Color color;
};

// The part of a triangle (in camera space) in front of the near plane: 0, 3 or 4 corners.
int ClipNear(const glm::vec3 (&in)[3], glm::vec3 (&out)[4], float near) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& a = in[i];
        const glm::vec3& b = in[(i + 1) % 3];
        bool aIn = a.z >= near, bIn = b.z >= near;
        if (aIn) out[n++] = a;
        // An edge that crosses the plane adds the crossing point: from z = -1 to z = 3 with near =
        // 1 the factor is 2 / 4, the midpoint. The ends lie on different sides, so the divisor is
        // not zero. One corner in front gives 3 points, two give 4.
        if (aIn != bIn) out[n++] = a + (b - a) * ((near - a.z) / (b.z - a.z));
    }
    return n;
}

Color Shade(Color c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

// A sphere entirely outside the camera's view (camera space; tangents of the half angles).
bool OutsideView(glm::vec3 c, float r, float tanX, float tanY, float near, float far) {
    if (c.z + r < near || c.z - r > far) return true;
    // These factors turn an offset along x or y into the distance from the slanted side plane.
    // With tanX = 0.75, nx is 0.8; a centre at x = 10, z = 8 is (10 - 6) * 0.8 = 3.2 outside, so a
    // radius of 3 is culled and one of 4 is kept. The absolute value covers both sides at once.
    float nx = 1 / std::sqrt(1 + tanX * tanX), ny = 1 / std::sqrt(1 + tanY * tanY);
    return (std::fabs(c.x) - tanX * c.z) * nx > r || (std::fabs(c.y) - tanY * c.z) * ny > r;
}

}  // namespace

void WorldView::Bind(Fields& f) {
    Graphic::Bind(f);
    f.Field("camera", camera);
    f.Field("lightDirection", lightDirection);
    f.Field("ambient", ambient);
    f.Field("eventMask", eventMask);
}

void WorldView::OnEnable() { WorldFrame::Install(); }

// Takes the smallest upright box around the corners, so a rotated view still yields a plain rect.
Rect WorldView::CanvasRect() const {
    auto corners = transform()->GetWorldCorners();
    Vector2 lo = corners[0].xy(), hi = lo;
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A camera that is unset or inactive gives way to the main one. The rect is written on each call
// because several views may share a camera; call this before projecting or casting rays for this
// view.
Camera* WorldView::ActiveCamera() {
    Camera* cam = camera.get();
    if (!cam || !cam->isActiveAndEnabled()) cam = Camera::main();
    if (cam) cam->pixelRect = CanvasRect();
    return cam;
}

void WorldView::BuildGeometry(std::vector<GeometryVertex>& vertices, std::vector<int>& indices) {
    // Reset before the early returns, so a view that draws no scene does not report an old count.
    lastTriangles_ = 0;
    Rect r = CanvasRect();
    if (r.width <= 0 || r.height <= 0) return;
    Camera* cam = ActiveCamera();
    // Without a camera the backdrop is still drawn, in the graphic's own colour.
    Color sky = cam ? cam->backgroundColor : color;
    Color horizon = Color::Lerp(sky, Color::white(), 0.35f);
    auto corner = [&](float x, float y, Color c) {
        vertices.push_back({{x, y}, c});
        return static_cast<int>(vertices.size() - 1);
    };
    int a = corner(r.x, r.y, horizon), b = corner(r.x + r.width, r.y, horizon);
    int c = corner(r.x + r.width, r.y + r.height, sky), d = corner(r.x, r.y + r.height, sky);
    indices.insert(indices.end(), {a, b, c, a, c, d});
    if (!cam) return;

    const glm::mat4 view = cam->worldToCameraMatrix();
    const glm::vec3 eye = cam->cameraPosition();
    const glm::vec3 toLight = -glm::normalize(ToGlm(lightDirection));
    const float near = cam->nearClipPlane, far = cam->farClipPlane, focal = cam->focalLength();
    // Half the rect over the focal length: 800 wide with a focal length of 400 gives a tangent of
    // 1, a 45 degree half angle.
    const float tanX = r.width / 2 / focal, tanY = r.height / 2 / focal;
    std::vector<Face> faces;
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const Mesh3D* mesh = FindMesh(renderer->mesh);
        if (!mesh) continue;
        Transform3D t(renderer->transform());
        glm::mat4 model = t.localToWorldMatrix();
        glm::vec3 scale = glm::abs(t.lossyScale());
        glm::vec3 centre = glm::vec3(view * model[3]);
        // The sphere is centred on the object's origin, and the largest axis scale makes it
        // enclose a mesh stretched unevenly.
        if (OutsideView(centre, mesh->boundingRadius * std::max({scale.x, scale.y, scale.z}), tanX, tanY, near, far))
            continue;
        glm::mat4 toCamera = view * model;
        // World positions serve the facing test and the light; camera positions serve clipping and
        // projection.
        std::vector<glm::vec3> world(mesh->positions.size()), local(mesh->positions.size());
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            world[i] = glm::vec3(model * glm::vec4(mesh->positions[i], 1));
            local[i] = glm::vec3(toCamera * glm::vec4(mesh->positions[i], 1));
        }
        for (size_t f = 0; f < mesh->triangleCount(); ++f) {
            const uint16_t* tri = &mesh->indices[3 * f];
            glm::vec3 normal = glm::cross(world[tri[1]] - world[tri[0]], world[tri[2]] - world[tri[0]]);
            // Only the sign counts here, so the normal is not yet of unit length. A triangle
            // without area has a zero normal and is dropped too, which keeps the normalize below
            // from dividing by zero.
            if (glm::dot(normal, eye - world[tri[0]]) <= 0) continue;  // facing away
            glm::vec3 corners[3] = {local[tri[0]], local[tri[1]], local[tri[2]]};
            glm::vec3 clipped[4];
            int count = ClipNear(corners, clipped, near);
            if (count < 3) continue;
            // Ambient is the floor and the light fills the rest: 0.55 with a cosine of 0.5 gives
            // 0.55 + 0.45 * 0.5 = 0.775.
            float light = ambient + (1 - ambient) * std::max(0.f, glm::dot(glm::normalize(normal), toLight));
            Face face{renderer->queue, centre.z, 0, count, {}, Shade(mesh->tones[f] ? renderer->secondaryColor : renderer->color, light)};
            for (int i = 0; i < count; ++i) {
                face.points[i] = cam->ProjectCameraPoint(clipped[i]);
                face.depth = std::max(face.depth, clipped[i].z);
            }
            faces.push_back(face);
        }
    }
    std::sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) {
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.objectDepth != y.objectDepth) return x.objectDepth > y.objectDepth;
        return x.depth > y.depth;
    });
    vertices.reserve(vertices.size() + faces.size() * 4);
    indices.reserve(indices.size() + faces.size() * 6);
    for (const Face& face : faces) {
        int first = static_cast<int>(vertices.size());
        for (int i = 0; i < face.count; ++i) vertices.push_back({{face.points[i].x, face.points[i].y}, face.color});
        // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3).
        for (int i = 1; i + 1 < face.count; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
    }
    lastTriangles_ = faces.size();
}

// A press that hits no collider, or finds no camera, goes to the view's own object.
GameObject* WorldView::HitObject(Vector2 canvasPos) {
    Camera* cam = ActiveCamera();
    if (!cam) return gameObject();
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(canvasPos), hit, cam->farClipPlane, eventMask)) return gameObject();
    return hit.collider->gameObject();
}

void WorldView::PlaceOverlays() {
    // Each mirror must be marked again below or it is removed at the end. With no camera none is
    // marked, so all of them go.
    for (auto& [id, mirror] : mirrors_) mirror.seen = false;
    Camera* cam = ActiveCamera();
    struct Placed {
        GameObject* object;
        float depth;
    };
    std::vector<Placed> placed;
    if (cam) {
        Rect view = CanvasRect();
        Rect shown{view.x - kOverlayMargin, view.y - kOverlayMargin, view.width + 2 * kOverlayMargin,
                   view.height + 2 * kOverlayMargin};
        for (WorldOverlay* overlay : FindObjectsOfType<WorldOverlay>()) {
            if (!overlay->enabled()) continue;
            Mirror& mirror = mirrors_[overlay->GetInstanceID()];
            mirror.seen = true;
            // Also true when an earlier mirror object no longer exists, so it is built anew.
            if (!mirror.object) {
                mirror.overlay = overlay;
                mirror.object = overlay->CreateMirror(gameObject());
            }
            glm::vec3 s = cam->WorldToScreenPoint(Transform3D(overlay->transform()).position());
            // Out of view the mirror is only switched off; it stays marked as seen and is reused
            // when the overlay returns.
            bool visible = s.z > cam->nearClipPlane && s.z < cam->farClipPlane && shown.Contains({s.x, s.y});
            mirror.object->SetActive(visible);
            if (!visible) continue;
            mirror.object->transform()->SetPosition({s.x, s.y, 0});
            // A focal length of 800 at depth 10 gives 80 canvas units per world unit.
            overlay->UpdateMirror(mirror.object.get(), cam->focalLength() / s.z);
            placed.push_back({mirror.object.get(), s.z});
        }
    }
    for (auto it = mirrors_.begin(); it != mirrors_.end();) {
        if (it->second.seen && it->second.overlay) {
            ++it;
            continue;
        }
        if (GameObject* object = it->second.object.get()) Destroy(object);
        it = mirrors_.erase(it);
    }
    // Moving the mirrors to the end from far to near leaves the nearest one last, on top of the
    // others. The stable sort keeps overlays of equal depth in the order they were found.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& x, const Placed& y) { return x.depth > y.depth; });
    for (const Placed& p : placed) p.object->SetAsLastSibling();
}

}  // namespace engine::world
