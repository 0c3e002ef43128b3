// Start-up room: the start sequence and per-frame driver (Main), the splash, the object kept across
// scene loads (dontdestroy) and the connection-lost overlay (WhatCopyUseThis).
//
// The start-up component of the main scene: brings the foundation managers up in a fixed order when it
// is created, and drives the day clock every frame.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class Main : public engine::Component {
public:
    COMPONENT_TYPE(Main)
    void Awake() override;
    void Update() override;

    // Whether the first start-up of this process has run.
    static bool FirstStartupDone() { return firstStartupDone_; }
    // Forgets the first start-up (tests simulate a new process).
    static void ResetProcessState() { firstStartupDone_ = false; }

private:
    static inline bool firstStartupDone_ = false;
    static inline uint64_t storeGeneration_ = 0;
};
