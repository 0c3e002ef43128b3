// The faults the run's checks must catch, on buttons of the fixture scene tests/fixtures/monkey, and
// what each start of the app found in the store.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class FaultProbe : public engine::Component {
public:
    COMPONENT_TYPE(FaultProbe)
    void Awake() override;
    void Update() override;

    void LogAnError();
    void DestroyADialogBehindTheStack();
    void Quit();

    static constexpr const char* kFramesKey = "probe_frames";
    // For each start, the frame count the store held, and how many frames the life before it ran.
    static inline std::vector<int> storedAtStart;
    static inline std::vector<int> framesOfLifeBefore;

private:
    static inline int frames_ = 0;
};
