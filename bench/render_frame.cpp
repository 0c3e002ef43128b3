// Frames of a busy screen drawn by the software renderer at 450 x 800: 250 images (plain, sprites,
// 9-patches, fills; some rotated) and 50 labels in several scripts.
// - BusyFrame: the whole screen drawn every frame (as after a window expose).
// - UnchangedBusyFrame: nothing changed, so the cost is deciding not to draw.
// - BusyFrameWithChangingCounters: ten labels show a new number every frame (layout, rasterising
//   and the redraw of their areas).
// - BusyFrameWithPulses: three buttons pulse in scale (a looping attention animation); only their
//   areas are drawn again.
// - Kind/*: the whole-frame cost split by kind of item, one kind per screen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/render/display.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"

namespace {

using namespace engine;

// Picked by i % 7, so the 50 labels use the first text eight times and each other one seven times.
// The tags in the last two bring rich text into the layout.
const char* const kTexts[] = {"Score 12345", "Привет, мир", "你好，世界", "こんにちは", "नमस्ते दुनिया",
                              "Level <color=#FFD000>7</color>", "<b>Gems</b> 250"};

// Scatters elements by their index, the same way in every run. Element 23 lands at (231, 39),
// since 23 * 37 = 851 is 231 past 620 and 23 * 53 = 1219 is 39 past 1180; ending in 3, it is also
// turned by 15 degrees unless `rotate` is false.
GameObject* Place(GameObject* parent, int i, float w, float h, bool rotate = true) {
    GameObject* go = GameObject::Create("e" + std::to_string(i), parent);
    Transform* t = go->transform();
    t->anchorMin = t->anchorMax = t->pivot = {0, 0};
    t->anchoredPosition = {static_cast<float>((i * 37) % 620), static_cast<float>((i * 53) % 1180)};
    t->sizeDelta = {w, h};
    if (rotate && i % 10 == 3) t->localEulerAngles.z = 15;
    return go;
}

GameObject* Root() {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    return root;
}

// The casts wrap at 256, so any index gives a valid colour: 40 gives red 24 (280 - 256), and 400
// gives red 240 and blue 111. Alpha 230 keeps the items slightly see-through, so overlaps have to
// be blended.
Color Tint(int i) { return Color::FromBytes(static_cast<uint8_t>(i * 7), 120, static_cast<uint8_t>(255 - i), 230); }

// The base of the three image builders below. Rotation is off, so a Kind benchmark measures its
// kind without the cost of turned items.
Image* TintedRect(GameObject* root, int i) {
    auto* image = Place(root, i, 100, 100, false)->AddComponent<Image>();
    image->color = Tint(i);
    return image;
}

Image* SpriteImage(GameObject* root, int i) {
    Image* image = TintedRect(root, i);
    image->sprite = "Sprites/test/disc";
    return image;
}

// A border of 16 on each side leaves 68 of the 100 units for the stretched middle.
Image* NinePatch(GameObject* root, int i) {
    Image* image = TintedRect(root, i);
    image->sprite = "Sprites/test/panel";
    image->type = Image::Type::Sliced;
    image->border = {16, 16, 16, 16};
    return image;
}

// An amount of 0.6 fills 216 of the 360 degrees, so part of the rectangle stays empty.
Image* RadialFill(GameObject* root, int i) {
    Image* image = TintedRect(root, i);
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillAmount = 0.6f;
    return image;
}

// Sizes go 24, 28, 32 by i % 3 while texts go by i % 7, so a pair of text and size comes back only
// after 21 labels.
Text* Label(GameObject* root, int i) {
    auto* label = Place(root, i, 240, 50, false)->AddComponent<Text>();
    label->text = kTexts[i % std::size(kTexts)];
    label->fontSize = 24 + (i % 3) * 4;
    return label;
}

// Keeps the labels in creation order, so that a benchmark can change their texts between frames.
struct Screen {
    GameObject* root;
    std::vector<Text*> labels;
};

// By i % 5 the 250 images are 100 plain ones (0 and 4), 50 discs, 50 panels and 50 radial fills.
// Place turns those whose index ends in 3, and for these i % 5 is 3 as well, so the 25 rotated
// images are all radial fills.
Screen BuildScreen() {
    Screen screen{Root(), {}};
    GameObject* root = screen.root;
    for (int i = 0; i < 250; ++i) {
        auto* image = Place(root, i, 100, 100)->AddComponent<Image>();
        image->color = Tint(i);
        switch (i % 5) {
            case 1: image->sprite = "Sprites/test/disc"; break;
            case 2:
                image->sprite = "Sprites/test/panel";
                image->type = Image::Type::Sliced;
                image->border = {16, 16, 16, 16};
                break;
            case 3:
                image->type = Image::Type::Filled;
                image->fillMethod = Image::FillMethod::Radial360;
                image->fillAmount = 0.6f;
                break;
            default: break;
        }
    }
    for (int i = 0; i < 50; ++i) {
        // Indices go on from 250, so labels 3, 13, 23, 33 and 43 are the rotated ones.
        auto* label = Place(root, 250 + i, 240, 50)->AddComponent<Text>();
        label->text = kTexts[i % std::size(kTexts)];
        label->fontSize = 24 + (i % 3) * 4;
        screen.labels.push_back(label);
    }
    return screen;
}

// On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is the peak of the whole
// process and never falls, so a benchmark that runs later also shows the peaks of earlier ones;
// run one alone to get its own figure.
void ReportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<Display> Headless() {
    std::string error;
    auto display = Display::Open({.headless = true, .width = 450, .height = 800}, error);
    if (!display) throw std::runtime_error(error);
    return display;
}

// Draws the screen whole every iteration, after a few frames that fill the caches.
void DrawWhole(benchmark::State& state, Display& display, engine::testing::Harness& harness) {
    harness.Step(1);
    for (int i = 0; i < 3; ++i) display.Render();
    for (auto _ : state) {
        // Without this the renderer would find nothing changed and skip the drawing, which is the
        // case BM_RenderUnchangedBusyFrame measures.
        display.renderer().Invalidate();
        display.Render();
    }
    ReportMemory(state);
}

void BM_RenderBusyFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    auto display = Headless();
    BuildScreen();
    DrawWhole(state, *display, harness);
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

void BM_RenderUnchangedBusyFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    auto display = Headless();
    BuildScreen();
    harness.Step(1);
    for (int i = 0; i < 3; ++i) display->Render();
    // No Invalidate and no harness step here: the screen stays as the three frames before the loop
    // left it.
    for (auto _ : state) display->Render();
    ReportMemory(state);
}
BENCHMARK(BM_RenderUnchangedBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderBusyFrameWithChangingCounters(benchmark::State& state) {
    engine::testing::Harness harness;
    auto display = Headless();
    Screen screen = BuildScreen();
    harness.Step(1);
    display->Render();
    int n = 0;
    for (auto _ : state) {
        // The number goes on across labels and frames: the first frame shows 1 to 10, the second
        // 11 to 20. No label repeats a text, so each one has to be laid out anew every frame.
        for (int i = 0; i < 10; ++i) screen.labels[i]->text = std::to_string(++n);
        display->Render();
    }
    ReportMemory(state);
}
BENCHMARK(BM_RenderBusyFrameWithChangingCounters)->Unit(benchmark::kMillisecond);

void BM_RenderBusyFrameWithPulses(benchmark::State& state) {
    engine::testing::Harness harness;
    auto display = Headless();
    Screen screen = BuildScreen();
    std::vector<Transform*> buttons;
    for (int i = 0; i < 3; ++i) {
        Image* button = NinePatch(screen.root, 400 + i);
        // Replaces the scattered position from Place with a row at x = 100, 300 and 500. The
        // centred pivot lets a button grow and shrink about its middle.
        button->transform()->anchoredPosition = {100.f + i * 200, 150};
        button->transform()->pivot = {0.5f, 0.5f};
        buttons.push_back(button->transform());
    }
    harness.Step(1);
    display->Render();
    int n = 0;
    for (auto _ : state) {
        // The scale swings between 0.92 and 1.08, and one pulse takes about 42 frames (2π / 0.15).
        float scale = 1 + 0.08f * std::sin(++n * 0.15f);
        for (Transform* t : buttons) t->localScale = {scale, scale, 1};
        display->Render();
    }
    ReportMemory(state);
}
BENCHMARK(BM_RenderBusyFrameWithPulses)->Unit(benchmark::kMillisecond);

// One kind of item, `count` of them, drawn whole.
void Kind(benchmark::State& state, int count, const std::function<void(GameObject*, int)>& add) {
    engine::testing::Harness harness;
    auto display = Headless();
    GameObject* root = Root();
    for (int i = 0; i < count; ++i) add(root, i);
    DrawWhole(state, *display, harness);
}

// The builders return the component they made; std::function with a void result accepts them and
// drops it.
void BM_RenderKind_TintedRects(benchmark::State& state) { Kind(state, 250, TintedRect); }
void BM_RenderKind_Sprites(benchmark::State& state) { Kind(state, 250, SpriteImage); }
void BM_RenderKind_NineSlices(benchmark::State& state) { Kind(state, 250, NinePatch); }
void BM_RenderKind_RadialFills(benchmark::State& state) { Kind(state, 250, RadialFill); }
void BM_RenderKind_Labels(benchmark::State& state) { Kind(state, 50, Label); }
void BM_RenderKind_FullWindowBackground(benchmark::State& state) {
    Kind(state, 1, [](GameObject* root, int) {
        Transform* t = GameObject::Create("bg", root)->transform();
        // Anchors on opposite corners tie the image's size to its parent, unlike the fixed sizes
        // that Place gives.
        t->anchorMin = {0, 0};
        t->anchorMax = {1, 1};
        t->gameObject()->AddComponent<Image>()->sprite = "Sprites/bg_home";
    });
}
BENCHMARK(BM_RenderKind_TintedRects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKind_Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKind_NineSlices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKind_RadialFills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKind_Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKind_FullWindowBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
