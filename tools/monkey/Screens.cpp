#include "tools/monkey/Screens.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"
#include "home/MainScene.h"

namespace monkey {

std::string ScreenWatch::Name() {
    std::string name = engine::Runtime::Get().ActiveScene().name();
    if (!home_) home_ = engine::FindObjectOfType<MainScene>();
    if (home_) {
        const std::string& page = home_->CurBtnType();
        const int game = GM::GetInstance().GameId();
        name += "/" + (page == "main" && game != 0 ? "game" + std::to_string(game) : page);
    }
    if (DialogManager* dialogs = DialogManager::Instance())
        if (engine::GameObject* top = dialogs->Top()) name += " + " + top->name;
    return name;
}

}  // namespace monkey
