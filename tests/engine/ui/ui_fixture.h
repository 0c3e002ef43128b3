// A root canvas of 720 x 1280 canvas units and helpers to place boxes on it and drive the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/testing/boxes.h"
#include "engine/testing/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui_test {

// Records every pointer event it gets as "object:Event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is borrowed, not owned, and must outlive the recorder. Several recorders can share
    // one, which then shows the order of events across objects.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(const PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Add("Down"); }
    void OnPointerUp(const PointerEventData&) override { Add("Up"); }
    void OnPointerClick(const PointerEventData&) override { Add("Click"); }
    void OnBeginDrag(const PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(const PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Add("EndDrag"); }

private:
    // Uses the owner's name, so a press on an object called ok adds ok:Down.
    void Add(const char* what) { log_->push_back(name() + ":" + what); }
    std::vector<std::string>* log_;
};

class UiTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the harness exists when the
    // first object is created.
    UiTest() {
        root = GameObject::Create("canvas");
        canvas = root->AddComponent<Canvas>();
    }

    // Objects go before the members of derived fixtures that their callbacks write to.
    void TearDown() override { Runtime::Get().Reset(); }

    // Coordinates are canvas units with y up: a box at 0, 0 of height 200 has its top edge at y
    // 200.
    static GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        return engine::testing::Box(name, parent, x, y, w, h);
    }
    static Image* ImageBox(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        return Box(name, parent, x, y, w, h)->AddComponent<Image>();
    }

    // Process runs right after the pointer change, so the handlers have been called when the
    // helper returns and a test needs no frame in between.
    void Down(Vector2 p) { es.PointerDown(p); es.Process(); }
    void Move(Vector2 p) { es.PointerMove(p); es.Process(); }
    void Up(Vector2 p) { es.PointerUp(p); es.Process(); }
    // Press and release share one point with no Move between them, so the gesture has no drag
    // distance.
    void Click(Vector2 p) {
        Down(p);
        Up(p);
    }

    engine::testing::Harness harness;
    EventSystem& es = EventSystem::Get();
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    // TearDown drops the objects before this is destroyed, so recorders may write here up to their
    // end.
    std::vector<std::string> log;
};

}  // namespace engine::ui_test
