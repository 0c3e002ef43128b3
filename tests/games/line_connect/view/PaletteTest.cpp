// The line colours of game 3 stay apart for players with red-green colour blindness, and stand out on
// the empty cells of both skins: every pair, and every colour against an empty cell, keeps a distance
// in CIELAB (CIE76) as seen with normal vision and with protanopia and deuteranopia simulated
// (Machado, Oliveira and Fernandes 2009, full severity).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/templates.h"
#include "engine/testing/harness.h"
#include "games/line_connect/view/G3Block.h"
#include "games/line_connect/view/G3Line.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Lab = std::array<double, 3>;

// Turns palette entries into numbers that can be compared as an eye would see them. Seen makes the
// channels linear, applies one vision matrix and converts the result to Lab; Distance measures the
// gap between two such points, and the tests hold it against the two limits below. The fixture
// takes the palettes from the shipped templates, so a colour edited there is checked without a
// change here. The identity matrix lets normal vision take the same path as the simulated ones.
constexpr Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// The matrices work on linear RGB. Their rows add up to 1 apart from rounding, so greys stay grey.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const std::pair<const char*, Matrix> kVisions[] = {{"normal", kNormal}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia}};

// Levels use up to this many colours.
constexpr int kLevelColors = 12;
// Smallest allowed Lab distance between two line colours. Twelve colours make 66 pairs, checked
// under three visions.
constexpr double kBetweenColors = 19;
constexpr double kAgainstEmptyCells = 25;

// Undoes the sRGB curve, with its straight piece near black: 0.5 becomes about 0.214. The matrices
// would give wrong results on the encoded values.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab Seen(const engine::Color& color, const Matrix& vision) {
    const double rgb[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
    double lin[3];
    // The matrices have negative weights and some above 1, so results can leave the range: pure
    // blue under protanopia gives red -0.205 and blue 1.052, clamped to 0 and 1.
    for (int i = 0; i < 3; ++i) lin[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2], 0.0, 1.0);
    // x and z are divided by the D65 white point; y needs no division, as its weights add up to 1.
    // White therefore comes out at L 100 with a and b near 0.
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    // The straight piece takes over for small values, where the cube root is too steep. At 0 it
    // gives 16 / 116, which makes black's L exactly 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const engine::Color& a, const engine::Color& b, const Matrix& vision) {
    const Lab p = Seen(a, vision), q = Seen(b, vision);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

std::string Hex(const engine::Color& c) {
    // Room for the hash sign, six digits and the closing null, which fits channels from 0 to 1.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        lines = engine::Templates::Instantiate("Prefabs/G00302")->GetComponent<G3Line>();
        cells = engine::Templates::Instantiate("Prefabs/G00304")->GetComponent<G3Block>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers unchecked.
        ASSERT_NE(lines, nullptr);
        ASSERT_NE(cells, nullptr);
    }
    engine::testing::Harness harness;
    G3Line* lines = nullptr;
    G3Block* cells = nullptr;
};

TEST_F(PaletteTest, EveryLevelColourHasAnEntryInEachPalette) {
    // Entry 0 is an empty cell: no line piece shows there.
    ASSERT_GT(lines->colors.size(), static_cast<size_t>(kLevelColors));
    EXPECT_EQ(lines->colors[0].a, 0.f);
    EXPECT_EQ(cells->colors.size(), lines->colors.size());
    EXPECT_EQ(cells->colors2.size(), lines->colors.size());
}

TEST_F(PaletteTest, LineColoursStayApartForRedGreenColourBlindEyes) {
    for (const auto& [name, vision] : kVisions)
        for (int a = 1; a <= kLevelColors; ++a)
            for (int b = a + 1; b <= kLevelColors; ++b)
                EXPECT_GE(Distance(lines->colors[a], lines->colors[b], vision), kBetweenColors)
                    << name << ": " << Hex(lines->colors[a]) << " and " << Hex(lines->colors[b]);
}

TEST_F(PaletteTest, LineColoursStandOutOnTheEmptyCellsOfBothSkins) {
    // Entry 0 of the two cell palettes is the empty cell of either skin, and the line colours
    // start at 1.
    for (const engine::Color& empty : {cells->colors[0], cells->colors2[0]})
        for (const auto& [name, vision] : kVisions)
            for (int c = 1; c <= kLevelColors; ++c)
                EXPECT_GE(Distance(lines->colors[c], empty, vision), kAgainstEmptyCells)
                    << name << ": " << Hex(lines->colors[c]) << " on " << Hex(empty);
}

}  // namespace
