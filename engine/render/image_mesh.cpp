/*
 * Builds vertices and triangle indices for an image's rect, with positions y up and v running
 * down. Fills go through three stages: FillPolygon describes the visible part inside the unit
 * square, RadialPolygon supplies its points for the angular methods, and AddUnitFan maps them onto
 * the rect as a triangle fan. Simple and sliced images skip the unit square and append quads
 * directly. The functions share no state, so they can be called in any order.
 */
#include "engine/render/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Serves both as a length in the unit square and as an angle in degrees.
constexpr float kEpsilon = 1e-4f;

// fmod keeps the sign of its input, so a negative remainder is moved up by a turn: -90 becomes
// 270.
float Normalize360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    return d < 0 ? d + 360.f : d;
}

// Where a ray from `c` (inside or on the unit square) at `degrees` leaves the square.
Vector2 RayExit(Vector2 c, float degrees) {
    float rad = degrees * Mathf::PI / 180.f;
    Vector2 d{std::cos(rad), std::sin(rad)};
    float t = 1e9f;
    auto consider = [&](float candidate) {
        // A candidate near zero means the start already lies on that side, so it is not an exit.
        // The nearest remaining side wins: from (0.5, 0.5) at 0 degrees, t is 0.5 and the exit is
        // (1, 0.5).
        if (candidate > kEpsilon && candidate < t) t = candidate;
    };
    if (std::fabs(d.x) > kEpsilon) consider(((d.x > 0 ? 1.f : 0.f) - c.x) / d.x);
    if (std::fabs(d.y) > kEpsilon) consider(((d.y > 0 ? 1.f : 0.f) - c.y) / d.y);
    Vector2 p = c + d * t;
    return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

struct RadialSetup {
    Vector2 centre;
    float lo, range;  // degrees: the fill sweeps [lo, lo + range]
};

RadialSetup Radial(Image::FillMethod method, int origin) {
    // Keeps the table index within 0 to 3, whatever the origin: 5 selects entry 1.
    origin &= 3;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static constexpr RadialSetup kCorners[] = {
                {{0, 0}, 0, 90}, {{0, 1}, -90, 90}, {{1, 1}, 180, 90}, {{1, 0}, 90, 90}};
            return kCorners[origin];
        }
        case Image::FillMethod::Radial180: {
            static constexpr RadialSetup kEdges[] = {
                {{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 180}, {{0.5f, 1}, 180, 180}, {{1, 0.5f}, 90, 180}};
            return kEdges[origin];
        }
        default: {
            static constexpr float kStarts[] = {-90, 0, 90, 180};
            return {{0.5f, 0.5f}, kStarts[origin], 360};
        }
    }
}

// The points are the centre, the start ray's exit, the corners passed on the way and the end ray's
// exit. For a full-circle fill with origin 2, amount 0.25 and clockwise, start is 450 and end 360;
// only corner (1, 1) lies between, giving (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
std::vector<Vector2> RadialPolygon(const RadialSetup& s, float amount, bool clockwise) {
    float sweep = amount * s.range;
    float start = clockwise ? s.lo + s.range : s.lo;
    float end = clockwise ? start - sweep : start + sweep;
    std::vector<std::pair<float, Vector2>> corners;
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        // A corner that is itself the centre has no direction to measure.
        if (Vector2::Distance(corner, s.centre) < kEpsilon) continue;
        float angle = std::atan2(corner.y - s.centre.y, corner.x - s.centre.x) * 180.f / Mathf::PI;
        float rel = Normalize360(clockwise ? start - angle : angle - start);
        // Corners on the start or end ray are left out because RayExit already yields those
        // points.
        if (rel > kEpsilon && rel < sweep - kEpsilon) corners.push_back({rel, corner});
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Vector2> points{s.centre, RayExit(s.centre, start)};
    for (auto& [rel, corner] : corners) points.push_back(corner);
    points.push_back(RayExit(s.centre, end));
    return points;
}

}  // namespace

void Mesh::AddQuad(Rect pos, Rect uvRect) {
    // Indices are offset by the vertices already present, so one mesh can hold several quads.
    int base = static_cast<int>(vertices.size());
    float u0 = uvRect.x, u1 = uvRect.x + uvRect.width, vTop = uvRect.y, vBottom = uvRect.y + uvRect.height;
    vertices.push_back({{pos.x, pos.y + pos.height}, {u0, vTop}});
    vertices.push_back({{pos.x + pos.width, pos.y + pos.height}, {u1, vTop}});
    vertices.push_back({{pos.x + pos.width, pos.y}, {u1, vBottom}});
    vertices.push_back({{pos.x, pos.y}, {u0, vBottom}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddUnitFan(const std::vector<Vector2>& unitPoints, Rect rect) {
    // An empty polygon, as from a fill amount of 0, leaves the mesh without triangles.
    if (unitPoints.size() < 3) return;
    int base = static_cast<int>(vertices.size());
    for (Vector2 p : unitPoints)
        vertices.push_back({{rect.x + p.x * rect.width, rect.y + p.y * rect.height}, {p.x, 1 - p.y}});
    // Each triangle shares the first point: four points give (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(unitPoints.size()); ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

Mesh SimpleMesh(Rect rect) {
    Mesh mesh;
    mesh.AddQuad(rect, {0, 0, 1, 1});
    return mesh;
}

std::vector<Vector2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return {};
    switch (method) {
        case Image::FillMethod::Horizontal: {
            // The origin's lowest bit picks the side the fill grows from. With amount 0.25, an odd
            // origin shows x from 0.75 to 1, an even one 0 to 0.25.
            float x0 = (origin & 1) ? 1 - amount : 0;
            return {{x0, 0}, {x0 + amount, 0}, {x0 + amount, 1}, {x0, 1}};
        }
        case Image::FillMethod::Vertical: {
            float y0 = (origin & 1) ? 1 - amount : 0;
            return {{0, y0}, {1, y0}, {1, y0 + amount}, {0, y0 + amount}};
        }
        default:
            return RadialPolygon(Radial(method, origin), amount, clockwise);
    }
}

Mesh FilledMesh(Rect rect, Image::FillMethod method, int origin, float amount, bool clockwise) {
    Mesh mesh;
    mesh.AddUnitFan(FillPolygon(method, origin, amount, clockwise), rect);
    return mesh;
}

Mesh SlicedMesh(Rect rect, Vector2 spriteSize, const std::vector<float>& border) {
    if (border.size() != 4 || spriteSize.x <= 0 || spriteSize.y <= 0) return SimpleMesh(rect);
    float left = std::max(border[0], 0.f), bottom = std::max(border[1], 0.f);
    float right = std::max(border[2], 0.f), top = std::max(border[3], 0.f);
    // The uv borders are taken before any shrinking below, so a squeezed patch still shows its
    // full strip of the sprite.
    float uLeft = left / spriteSize.x, uRight = 1 - right / spriteSize.x;
    float vTop = top / spriteSize.y, vBottom = 1 - bottom / spriteSize.y;
    // Borders of 20 and 20 in a width of 30 give k = 0.75 and 15 each; the middle column then has
    // no width and is skipped in the loop.
    if (left + right > rect.width && left + right > 0) {
        float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    const float us[] = {0, uLeft, uRight, 1};
    const float vs[] = {1, vBottom, vTop, 0};  // bottom to top
    Mesh mesh;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect pos{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (pos.width <= 0 || pos.height <= 0) continue;
            mesh.AddQuad(pos, {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]});
        }
    }
    return mesh;
}

Rect PreserveAspectRect(Rect rect, Vector2 spriteSize, Vector2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float spriteRatio = spriteSize.x / spriteSize.y;
    // A rect wider than the sprite loses width, otherwise height. A 200 by 100 rect with a square
    // sprite becomes 100 wide, and pivot.x 0.5 moves it right by 50.
    if (rect.width / rect.height > spriteRatio) {
        float w = rect.height * spriteRatio;
        rect.x += (rect.width - w) * pivot.x;
        rect.width = w;
    } else {
        float h = rect.width / spriteRatio;
        rect.y += (rect.height - h) * pivot.y;
        rect.height = h;
    }
    return rect;
}

}  // namespace engine
