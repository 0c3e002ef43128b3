/*
 * Checks the geometry of filled, sliced and aspect-fitted images straight from the functions that
 * compute it, with no display. The results are judged by area, extent and index count, so most
 * checks don't depend on the order of the vertices.
 */
#include "engine/render/image_mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ImageMesh, FillOfZeroIsEmptyAndFullRadialCoversTheSquare) {
    EXPECT_TRUE(FilledMesh({0, 0, 10, 10}, Image::FillMethod::Radial360, 0, 0, true).indices.empty());
    // A negative amount counts as nothing filled, the same as zero.
    EXPECT_TRUE(FilledMesh({0, 0, 10, 10}, Image::FillMethod::Horizontal, 0, -1, true).indices.empty());
    Mesh full = FilledMesh({0, 0, 10, 10}, Image::FillMethod::Radial360, 3, 1, false);
    float area = 0;
    for (size_t i = 0; i < full.indices.size(); i += 3) {
        Vector2 a = full.vertices[full.indices[i]].position, b = full.vertices[full.indices[i + 1]].position,
                c = full.vertices[full.indices[i + 2]].position;
        // Half the cross product is a triangle's area, and fabs makes the winding irrelevant. A
        // gap would bring the sum below 100 and an overlap above it.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 100, 0.01);
}

TEST(ImageMesh, SlicedBordersShrinkEvenlyInASmallRect) {
    // 40 wide rect, borders of 30 + 30: each side gets 20, and the middle column vanishes.
    Mesh mesh = SlicedMesh({0, 0, 40, 100}, {64, 64}, {30, 10, 30, 10});
    float minX = 1e9f, maxLeftColumn = 0;
    for (const MeshVertex& v : mesh.vertices) {
        minX = std::min(minX, v.position.x);
        // Vertices of the left column are known by their texture position, at most 30 / 64 =
        // 0.46875, since their place in the rect is what is being tested.
        if (v.uv.x <= 30.f / 64 + 1e-4f) maxLeftColumn = std::max(maxLeftColumn, v.position.x);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_NEAR(maxLeftColumn, 20, 1e-4);
    EXPECT_EQ(mesh.indices.size(), 6u * 6u);  // 2 columns x 3 rows
}

TEST(ImageMesh, SlicedWithoutFourBordersIsASimpleQuad) {
    EXPECT_EQ(SlicedMesh({0, 0, 40, 40}, {64, 64}, {}).vertices.size(), 4u);
}

TEST(ImageMesh, PreserveAspectPlacesByPivot) {
    // The square sprite grows to 100 x 100, which leaves 300 spare across. Pivot 1 puts all of it
    // on the left; the tall case below puts half of its 300, 150, underneath.
    Rect r = PreserveAspectRect({0, 0, 400, 100}, {50, 50}, {1, 0.5f});
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(r.width, 100);
    r = PreserveAspectRect({0, 0, 100, 400}, {50, 50}, {0.5f, 0.5f});
    EXPECT_EQ(r.y, 150);
    EXPECT_EQ(r.height, 100);
}

}  // namespace
}  // namespace engine
