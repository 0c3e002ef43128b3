/*
 * Registers the component and its Login method by name, while Login has an empty body and starting
 * only logs.
 */
#include "accounts/signin/AppleManager.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"

REGISTER_COMPONENT(AppleManager);
REGISTER_METHOD(AppleManager, Login);

void AppleManager::Bind(engine::Fields& f) { f.Field("AppleUserIdKey", AppleUserIdKey); }

void AppleManager::Start() {
    if (!PlatformSupportsSignInWithApple()) engine::Debug::Log("doesnot support platform");
}

void AppleManager::Login() {}
