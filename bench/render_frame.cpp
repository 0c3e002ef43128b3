// One headless frame of a busy screen: 250 images (plain, sprites, 9-patches, fills; some rotated)
// and 50 labels in several scripts, drawn by the software renderer at 450 x 800.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "engine/core/component.h"
#include "engine/render/display.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"

namespace {

using namespace engine;

const char* const kTexts[] = {"Score 12345", "Привет, мир", "你好，世界", "こんにちは", "नमस्ते दुनिया",
                              "Level <color=#FFD000>7</color>", "<b>Gems</b> 250"};

GameObject* Place(GameObject* parent, int i, float w, float h) {
    GameObject* go = GameObject::Create("e" + std::to_string(i), parent);
    Transform* t = go->transform();
    t->anchorMin = t->anchorMax = t->pivot = {0, 0};
    t->anchoredPosition = {static_cast<float>((i * 37) % 620), static_cast<float>((i * 53) % 1180)};
    t->sizeDelta = {w, h};
    if (i % 10 == 3) t->localEulerAngles.z = 15;
    return go;
}

struct Screen {
    std::vector<Text*> labels;
};

Screen BuildScreen() {
    Screen screen;
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    for (int i = 0; i < 250; ++i) {
        auto* image = Place(root, i, 100, 100)->AddComponent<Image>();
        image->color = Color::FromBytes(static_cast<uint8_t>(i * 7), 120, static_cast<uint8_t>(255 - i), 230);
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
        auto* label = Place(root, 250 + i, 240, 50)->AddComponent<Text>();
        label->text = kTexts[i % std::size(kTexts)];
        label->fontSize = 24 + (i % 3) * 4;
        screen.labels.push_back(label);
    }
    return screen;
}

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

void BM_RenderBusyFrame(benchmark::State& state) {
    testing::Harness harness;
    auto display = Headless();
    BuildScreen();
    harness.Step(1);
    display->Render();  // first frame fills the sprite and text caches
    for (auto _ : state) display->Render();
    ReportMemory(state);
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// As above, with ten counters showing a new number every frame (layout and rasterising each time).
void BM_RenderBusyFrameWithChangingCounters(benchmark::State& state) {
    testing::Harness harness;
    auto display = Headless();
    Screen screen = BuildScreen();
    harness.Step(1);
    display->Render();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) screen.labels[i]->text = std::to_string(++n);
        display->Render();
    }
    ReportMemory(state);
}
BENCHMARK(BM_RenderBusyFrameWithChangingCounters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
