/*
 * Counts its Update calls into the player prefs and, at each Awake, notes the stored count beside
 * the count the previous life reached, so that a test can compare the two. The counts are static
 * and outlive the component; the other methods each provoke one event on demand.
 */
#include "tests/monkey/FaultProbe.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Utils.h"

REGISTER_COMPONENT(FaultProbe);
REGISTER_METHOD(FaultProbe, LogAnError);
REGISTER_METHOD(FaultProbe, DestroyADialogBehindTheStack);
REGISTER_METHOD(FaultProbe, Quit);

void FaultProbe::Awake() {
    storedAtStart.push_back(engine::PlayerPrefs::GetInt(kFramesKey, 0));
    // Has to come before the reset below, because frames_ still holds the previous life's count
    // here.
    framesOfLifeBefore.push_back(frames_);
    frames_ = 0;
}

void FaultProbe::Update() { engine::PlayerPrefs::SetInt(kFramesKey, ++frames_); }

void FaultProbe::LogAnError() { engine::Debug::LogError("probe: an error on purpose"); }

void FaultProbe::DestroyADialogBehindTheStack() {
    if (engine::GameObject* dialog = DialogManager::ShowTemplate("Prefabs/mask", false)) engine::Destroy(dialog);
}

void FaultProbe::Quit() { Utils::ExitGame(); }
