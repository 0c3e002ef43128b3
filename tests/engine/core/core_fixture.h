// A fresh runtime per test, a log capture and a probe component that records its lifecycle calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::test {

// Appends "id.Method" to a list owned by the test, so several probes sharing one list show their
// calls in overall order. The list must outlive every probe, because OnDisable and OnDestroy write
// to it too.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* events, std::string id) : events_(events), id_(std::move(id)) {}

    // Optional actions run inside the matching call. Enable, disable and pause are recorded
    // without one.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", {}); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", {}); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume", {}); }
    const char* TypeName() const override { return "Probe"; }

private:
    void Record(const char* what, const std::function<void(Probe&)>& then) {
        // Recorded before the action runs, so the consequences of an action follow their cause in
        // the list, as in "killer.Update" and then "victim.OnDisable".
        events_->push_back(id_ + "." + what);
        if (then) then(*this);
    }
    std::vector<std::string>* events_;
    std::string id_;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before the sink is installed, so messages from clearing older objects do not
        // land in this test's logs.
        Runtime::Get().Reset();
        previousSink_ = Debug::SetSink([this](LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        // Probes record their teardown in events, so they must go while the fixture's members
        // still exist. The sink captures this and has to be replaced before the fixture dies.
        Runtime::Get().Reset();
        Debug::SetSink(previousSink_);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Runtime::Get().Step(1.f / 60.f);
    }
    Probe* AddProbe(GameObject* object, const std::string& id) { return object->AddComponent<Probe>(&events, id); }
    bool Logged(std::string_view fragment) const {
        for (const auto& line : logs)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The recorded events, then forgets them.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::vector<std::string> logs;

private:
    Debug::Sink previousSink_;
};

}  // namespace engine::test
