#include "accounts/signin/calllogin.h"

#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/GetVipLevel.h"
#include "engine/core/log.h"
#include "engine/data/store.h"

REGISTER_COMPONENT(calllogin);

void calllogin::Start() {
    std::string kind = engine::PlayerPrefs::GetString("LoggedType");
    if (kind == "Facebook") {
        StartCoroutine(FacebookWhenReady());
    } else if (kind == "Guest") {
        if (GetVipLevel* guest = engine::FindObjectOfType<GetVipLevel>()) guest->Login();
        else engine::Debug::Log("no guest sign-in in this scene");
    }
}

engine::Routine calllogin::FacebookWhenReady() {
    FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
    if (!social) {
        engine::Debug::Log("no social sign-in in this scene");
        co_return;
    }
    engine::Ref<FacebookManager> handle(social);
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
    engine::WaitUntil started([handle] { return !handle || handle->InitFinished(); });
    co_await started;
    if (handle) handle->FBLogin();
}
