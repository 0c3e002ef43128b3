// The main scene loaded headless the way the app starts it: start-up, dialog and toast layers, the
// ad callback receiver and the audio manager. The home hub on the shipped main scene is not part of
// the foundation: a main scene of the foundation's own objects stands in (tests/fixtures/foundation).
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/testing/asset_overlay.h"
#include "engine/testing/harness.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/config/Configs.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/startup/Main.h"

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalEventHandle::ClearAll();
        Main::ResetProcessState();
        AdNetwork::SetAvailable(true);
        AdNetwork::SetPresenter({});
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
        harness.Step(2);
    }
    void TearDown() override {
        AdNetwork::SetAvailable(true);
        GlobalEventHandle::ClearAll();
    }
    engine::testing::Harness harness;
    engine::testing::AssetOverlay assets{engine::testing::AssetOverlay::Fixture("foundation")};
};
