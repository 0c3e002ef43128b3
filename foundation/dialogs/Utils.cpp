/*
 * Opens the pause dialog through the dialog manager and routes the back key. BackListener cuts key
 * releases down to one per frame and hands them to AndroidBack, where an open dialog takes
 * precedence over the page's own action.
 */
#include "foundation/dialogs/Utils.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/data/templates.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Pause.h"

Pause* Utils::ShowPause(int score, Action homeCallFunc, Action refreshCallFunc, Action continueCallFunc) {
    DialogManager* dialogs = DialogManager::Instance();
    engine::GameObject* object = engine::Templates::Instantiate("Prefabs/pause", dialogs ? dialogs->gameObject() : nullptr);
    Pause* pause = object ? object->GetComponent<Pause>() : nullptr;
    // The object is created before this check, so a missing manager or Pause component means
    // destroying it again.
    if (!pause || !dialogs) {
        engine::Debug::LogError("pause dialog cannot be shown");
        if (object) engine::Destroy(object);
        return nullptr;
    }
    pause->OnClickHomeHandle = std::move(homeCallFunc);
    pause->OnClickRefreshHandle = std::move(refreshCallFunc);
    pause->OnClickContinueHandle = std::move(continueCallFunc);
    pause->SetScore(score);
    dialogs->show(object, false);
    return pause;
}

void Utils::BackListener(const engine::GameObject* activty, const Action& action) {
    if (!activty || !activty->activeInHierarchy()) return;
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    // Frame numbers start again with a fresh runtime.
    static const bool hooked = (engine::Runtime::Get().AddResetHook([] { handledBackFrame_ = -1; }), true);
    (void)hooked;
    // Several pages may call in one frame. The first active one records the frame number and the
    // rest return, so one release cannot close a dialog and also run a page's action.
    if (handledBackFrame_ == engine::Time::frameCount) return;
    handledBackFrame_ = engine::Time::frameCount;
    AndroidBack(action);
}

void Utils::AndroidBack(const Action& action) {
    DialogManager* dialogs = DialogManager::Instance();
    if (dialogs && dialogs->IsShow()) {
        // A dialog that ignores back still swallows the key, so the action beneath it does not
        // run.
        if (!dialogs->isIgnoreBack()) dialogs->Close();
        return;
    }
    if (action) action();
}

void Utils::ExitGame() { engine::Application::Quit(); }
