// Small value types shared by every engine facility: vectors, colours, rectangles and a 2D affine matrix.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 Scale(Vector2 o) const { return {x * o.x, y * o.y}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison: results reached by different arithmetic may differ in the last bit, and
    // NaN equals nothing.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t is not clamped: from (0,0) to (10,20), t = 1.5 gives (15,30).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0. The way back
    // is explicit, through xy().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

// Colour with components 0..1.
struct Color {
    // A default Color is opaque white, not clear.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Transparent black, so fading white to it also darkens: halfway is (0.5, 0.5, 0.5, 0.5).
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA given as bytes.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x,y is the minimum corner
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // All edges are inclusive, so two rectangles that touch both contain the points on their
    // shared edge. A negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// Row-major 2D affine transform: [a b tx; c d ty; 0 0 1].
struct Matrix2D {
    // Defaults to identity. The brace initialisers below rely on this field order, with each
    // translation closing its row.
    float a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;
    // Scales first, then rotates, then translates. With t = (5,0), 90 degrees and s = (2,1), the
    // point (1,0) becomes (2,0), then (0,2), then (5,2), up to float rounding.
    static Matrix2D TRS(Vector2 t, float degrees, Vector2 s) {
        float rad = degrees * 3.14159265358979f / 180.f;
        float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, -sn * s.y, t.x, sn * s.x, cs * s.y, t.y};
    }
    // The right operand acts first: (A * B).Apply(p) matches A.Apply(B.Apply(p)) up to rounding,
    // so a parent's matrix goes on the left.
    Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
                c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Matrix2D Inverse() const {
        float det = a * d - b * c;
        // A matrix that flattens an axis, such as scale x = 0, has no inverse; identity is
        // returned and the caller gets no signal.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part. For scale 2 and tx = 6, ia
        // is 0.5 and the new tx is -3, which takes 6 back to 0.
        return {ia, ib, -(ia * tx + ib * ty), ic, id, -(ic * tx + id * ty)};
    }
};

namespace Mathf {
// The lower bound is tested first, and NaN fails both tests and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Under the default rounding mode 0.5 gives 0, while 1.5 and 2.5 both give 2.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // banker's rounding, like the engines we follow
// Rounds towards negative infinity, where a plain cast drops the fraction: -0.5 gives -1, not 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline constexpr float PI = 3.14159265358979f;
}  // namespace Mathf

}  // namespace engine
