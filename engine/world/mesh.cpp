/*
 * Generates a fixed set of simple meshes in code and hands them out by name. Each shape function
 * feeds vertices and triangles to a Builder, may let FaceOutward settle the winding, and ends with
 * Finish, which moves the mesh out. Round shapes are stacks of Ring calls joined by Band and
 * closed by Cap. FindMesh builds the whole set on its first call and returns pointers into it.
 */
#include "engine/world/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace engine::world {

namespace {

constexpr int kSides = 12;
constexpr float kTau = 6.28318530718f;

// Collects one mesh. Indices are 16 bits wide, so a shape can hold at most 65536 vertices.
// Triangle adds three indices and one tone together, which is why tones.size() serves as the
// triangle count.
class Builder {
public:
    uint16_t Vertex(glm::vec3 p) {
        mesh_.positions.push_back(p);
        return static_cast<uint16_t>(mesh_.positions.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c, uint8_t tone = 0) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
        mesh_.tones.push_back(tone);
    }
    // a-b-c-d in order round the quad; the outside is where cross(b - a, c - a) points.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint8_t tone = 0) {
        Triangle(a, b, c, tone);
        Triangle(a, c, d, tone);
    }
    // Turns every triangle of a convex shape to face away from its centroid.
    void FaceOutward() {
        glm::vec3 inside(0);
        // The average of the vertices lies inside a convex solid, so it is a valid reference point
        // for every face. A concave shape could have faces turned the wrong way.
        for (glm::vec3 p : mesh_.positions) inside += p / float(mesh_.positions.size());
        for (size_t t = 0; t < mesh_.tones.size(); ++t) {
            uint16_t* tri = &mesh_.indices[3 * t];
            glm::vec3 a = mesh_.positions[tri[0]], b = mesh_.positions[tri[1]], c = mesh_.positions[tri[2]];
            // A negative dot product means the normal points toward the inside; swapping two
            // corners reverses it.
            if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - inside) < 0) std::swap(tri[1], tri[2]);
        }
    }
    Mesh3D Finish() {
        // The radius is measured from the origin, not from the mesh's centre; for the cube it is
        // the corner distance, about 0.866. Call Finish last, since the move empties the builder.
        for (glm::vec3 p : mesh_.positions) mesh_.boundingRadius = std::max(mesh_.boundingRadius, glm::length(p));
        return std::move(mesh_);
    }

private:
    Mesh3D mesh_;
};

Mesh3D Cube() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            // The same corner order serves both sides of an axis, so the faces at -0.5 start out
            // pointing inward: for axis 0 the cross product is (1, 0, 0) on both. FaceOutward
            // flips them. Each face has its own four vertices, 24 in all.
            b.Quad(b.Vertex(n - u - v), b.Vertex(n + u - v), b.Vertex(n + u + v), b.Vertex(n - u + v));
        }
    b.FaceOutward();
    return b.Finish();
}

Mesh3D Sphere() {
    // The golden ratio places the twelve points at the corners of a regular icosahedron.
    const float t = (1 + std::sqrt(5.f)) / 2;
    std::vector<glm::vec3> ico = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    Builder b;
    // Scales a point to radius 0.5. Edge midpoints lie inside the sphere, so without this the
    // split faces would stay flat.
    auto at = [](glm::vec3 p) { return glm::normalize(p) * 0.5f; };
    for (const auto& f : faces) {
        glm::vec3 a = ico[f[0]], c = ico[f[1]], d = ico[f[2]];
        glm::vec3 ac = (a + c) / 2.f, cd = (c + d) / 2.f, da = (d + a) / 2.f;
        // Three corner triangles and the middle one replace each face, giving 20 * 4 = 80
        // triangles, none sharing vertices.
        for (auto [p, q, r] : {std::array{a, ac, da}, std::array{ac, c, cd}, std::array{da, cd, d}, std::array{ac, cd, da}})
            b.Triangle(b.Vertex(at(p)), b.Vertex(at(q)), b.Vertex(at(r)));
    }
    b.FaceOutward();
    return b.Finish();
}

// A ring of kSides points of radius r at height y.
std::vector<uint16_t> Ring(Builder& b, float r, float y) {
    std::vector<uint16_t> ring;
    for (int i = 0; i < kSides; ++i) {
        // The angle starts at +z and turns toward +x: point 0 is (0, y, r) and point 3 of 12 is
        // (r, y, 0).
        float a = kTau * i / kSides;
        ring.push_back(b.Vertex({r * std::sin(a), y, r * std::cos(a)}));
    }
    return ring;
}

void Band(Builder& b, const std::vector<uint16_t>& lower, const std::vector<uint16_t>& upper) {
    for (int i = 0; i < kSides; ++i) {
        // The modulo joins the last side to the first. Both rings must come from Ring, so that
        // equal indices stand at the same angle.
        int j = (i + 1) % kSides;
        b.Quad(lower[i], lower[j], upper[j], upper[i]);
    }
}

// Fans the ring to one tip, which may lie in the ring's plane for a flat end or beyond it for a
// point. The order is the same for upper and lower ends, so lower ones rely on FaceOutward.
void Cap(Builder& b, const std::vector<uint16_t>& ring, glm::vec3 tip) {
    uint16_t t = b.Vertex(tip);
    for (int i = 0; i < kSides; ++i) b.Triangle(ring[i], ring[(i + 1) % kSides], t);
}

Mesh3D Cylinder() {
    Builder b;
    auto bottom = Ring(b, 0.5f, -0.5f), top = Ring(b, 0.5f, 0.5f);
    Band(b, bottom, top);
    Cap(b, bottom, {0, -0.5f, 0});
    Cap(b, top, {0, 0.5f, 0});
    b.FaceOutward();
    return b.Finish();
}

Mesh3D Cone() {
    Builder b;
    auto base = Ring(b, 0.5f, -0.5f);
    Cap(b, base, {0, -0.5f, 0});
    // The same fan with its tip raised to 0.5 forms the sloping side, sharing the base ring's
    // vertices.
    Cap(b, base, {0, 0.5f, 0});
    b.FaceOutward();
    return b.Finish();
}

Mesh3D Capsule() {
    Builder b;
    constexpr int kRings = 3;  // per cap, between the equator and the pole
    std::vector<std::vector<uint16_t>> rings;
    // Counting down makes the rings run from bottom to top, as the Band loop below joins
    // neighbours in the list. For i = 3 the angle is 67.5 degrees, giving a radius of about 0.19
    // at y = -0.96. The poles are left to Cap, since a ring there would shrink to a point.
    for (int i = kRings; i >= 1; --i) {
        float a = (kTau / 4) * i / (kRings + 1);
        rings.push_back(Ring(b, 0.5f * std::cos(a), -0.5f - 0.5f * std::sin(a)));
    }
    rings.push_back(Ring(b, 0.5f, -0.5f));
    rings.push_back(Ring(b, 0.5f, 0.5f));
    for (int i = 1; i <= kRings; ++i) {
        float a = (kTau / 4) * i / (kRings + 1);
        rings.push_back(Ring(b, 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) Band(b, rings[i], rings[i + 1]);
    Cap(b, rings.front(), {0, -1, 0});
    Cap(b, rings.back(), {0, 1, 0});
    b.FaceOutward();
    return b.Finish();
}

Mesh3D Wedge() {
    Builder b;
    // The six corners are shared between faces. The slope climbs from the floor edge at z = -0.5
    // to the top edge at z = 0.5.
    uint16_t p0 = b.Vertex({-0.5f, -0.5f, -0.5f}), p1 = b.Vertex({0.5f, -0.5f, -0.5f});
    uint16_t p2 = b.Vertex({0.5f, -0.5f, 0.5f}), p3 = b.Vertex({-0.5f, -0.5f, 0.5f});
    uint16_t p4 = b.Vertex({0.5f, 0.5f, 0.5f}), p5 = b.Vertex({-0.5f, 0.5f, 0.5f});
    b.Quad(p0, p1, p2, p3);  // floor
    b.Quad(p3, p2, p4, p5);  // back wall
    b.Quad(p0, p5, p4, p1);  // slope
    b.Triangle(p1, p4, p2);  // sides
    b.Triangle(p0, p3, p5);
    b.FaceOutward();
    return b.Finish();
}

Mesh3D Plane() {
    constexpr int kTiles = 10;
    Builder b;
    for (int z = 0; z < kTiles; ++z)
        for (int x = 0; x < kTiles; ++x) {
            float x0 = -0.5f + float(x) / kTiles, x1 = x0 + 1.f / kTiles;
            float z0 = -0.5f + float(z) / kTiles, z1 = z0 + 1.f / kTiles;
            // Alternating 0 and 1 makes a checkerboard; both triangles of a tile get the same
            // tone.
            uint8_t tone = (x + z) % 2;
            // Seen from above (+y), cross(b - a, c - a) must point up: a, then +z, then +x.
            b.Quad(b.Vertex({x0, 0, z0}), b.Vertex({x0, 0, z1}), b.Vertex({x1, 0, z1}), b.Vertex({x1, 0, z0}), tone);
        }
    // FaceOutward would change nothing here: with all points at y = 0 its dot product is zero, so
    // the winding rests on the corner order above.
    return b.Finish();
}

}  // namespace

const Mesh3D* FindMesh(std::string_view name) {
    // Being static, the map is built once and its meshes keep their addresses, so callers may hold
    // the pointer. std::less<> allows a lookup by string_view without making a string. Names must
    // match exactly, case included.
    static const std::map<std::string, Mesh3D, std::less<>> meshes = {
        {"cube", Cube()},       {"sphere", Sphere()}, {"cylinder", Cylinder()}, {"cone", Cone()},
        {"capsule", Capsule()}, {"wedge", Wedge()},   {"plane", Plane()},
    };
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : &it->second;
}

}  // namespace engine::world
