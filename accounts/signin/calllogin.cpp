#include "accounts/signin/calllogin.h"

#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/SignInSteps.h"
#include "engine/core/log.h"
#include "engine/data/store.h"

REGISTER_COMPONENT(calllogin);

void calllogin::Start() {
    // The social layer may still be starting here; the guest sign-in needs nothing.
    if (engine::PlayerPrefs::GetString("LoggedType") == "Facebook") StartCoroutine(FacebookWhenReady());
    else signin::SignInAgain();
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
